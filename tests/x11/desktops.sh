#!/usr/bin/env bash
# Every real-window suite under each window manager in turn, then the Wayland
# sessions; prints what passed where and fails if anything did.
#   desktops.sh EXECUTABLE
set -uo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
wms=${DESKTOPS:-openbox xfwm4 kwin_x11 mutter icewm fluxbox}
logs=$(mktemp -d)
results=()
failed=0

run() {
    local name=$1
    shift
    local start=$SECONDS status=0
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    if [ "$status" = 0 ]; then
        results+=("$name: pass ($((SECONDS - start)) s)")
    elif [ "$status" = 77 ]; then
        results+=("$name: skipped, $(grep -m 1 '^SKIP' "$logs/$name.log")")
    else
        results+=("$name: FAIL ($((SECONDS - start)) s), $(grep -m 1 '^FAIL' "$logs/$name.log")")
        sed 's/^/    /' "$logs/$name.log" | tail -n 20
        failed=1
    fi
    echo "${results[-1]}"
}

for wm in $wms; do
    for suite in board forms placement scales keyboard command_line; do
        run "$suite under $wm" env DESKTOP_WM="$wm" bash "$here/$suite.sh" "$exe"
    done
    run "two monitors under $wm" env DESKTOP_WM="$wm" MONITORS=2 bash "$here/placement.sh" "$exe" 2
done
if [ -f "$here/wayland.sh" ]; then
    for session in kwin_wayland mutter weston; do
        run "Wayland session $session" env WAYLAND_SESSION="$session" bash "$here/wayland.sh" "$exe"
    done
    run "Wayland session kwin_wayland at 200 %" env WAYLAND_SESSION=kwin_wayland WAYLAND_SCALE=2 bash "$here/wayland.sh" "$exe"
fi

echo
printf '%s\n' "${results[@]}"
rm -rf "$logs"
exit $failed
