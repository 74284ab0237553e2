#!/usr/bin/env bash
# What the game costs while nobody plays, and how long closing it takes, seen
# from outside in its own X server with no window manager:
#   idle.sh XWATCH EXECUTABLE   (the Linux game, or rivanelle.exe under Wine)
# For each window, the wake-ups (the process's threads going
# to sleep and woken again: voluntary context switches, which Linux counts for
# Wine's threads as for any) and the repaints (the X server's DAMAGE notices
# on the game's windows) per minute, over BENCH_IDLE seconds (20); then the
# time from a window manager's request to close the board to the board gone
# and to the process ended, over BENCH_CLOSES rounds (5). With BENCH_BARE, the
# bare Qt window's idle figures too, the floor. Figures only.
# A Windows build runs in the Wine prefix WINE_PREFIX, whose server the
# caller keeps running.
set -euo pipefail
xwatch=$(readlink -f "$1")
exe=$(readlink -f "$2")
seconds=${BENCH_IDLE:-20}
closes=${BENCH_CLOSES:-5}
export DESKTOP_WM=none
# The suites' helpers: a private X server, the game started and found, clicks.
here=$(cd "$(dirname "$0")/../tests/x11" && pwd)
source "$here/x11.sh" "$exe"

wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }

# rate LABEL: wake-ups and repaints per minute while nothing happens.
rate() {
    local process windows before after repaints
    # Under Wine too the game's own process: wine runs the exe in itself.
    process=$game
    read -r -a windows < <(xdotool search --class "^$game_class\$" 2>/dev/null | paste -sd ' ')
    # What the last click set off settles first.
    sleep 1
    before=$(wakeups "$process")
    repaints=$("$xwatch" damage $((seconds * 1000)) "${windows[@]}")
    after=$(wakeups "$process")
    printf '  %-46s %10.1f %10.1f\n' "$1" "$(awk -v n=$((after - before)) -v s="$seconds" 'BEGIN { print n * 60 / s }')" \
        "$(awk -v n="$repaints" -v s="$seconds" 'BEGIN { print n * 60 / s }')"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }

start_desktop
label="$(basename "$exe") (Linux, X11)"
[[ $exe == *.exe ]] && label="$(basename "$exe") under Wine"
{
    echo "== $label: per minute over $seconds s, no window manager"
    printf '  %-46s %10s %10s\n' "" "wake-ups" "repaints"
    start_game "$exe"
    board=$(find_window Rivanelle) || fail "no board window"
    rate "board, idle"
    click "$board" 27,19
    rules=$(find_window Aide) || fail "the question mark did not open the rules window"
    rate "rules window open"
    click "$rules" 63,301
    solution=$(find_window Solution) || fail "the button did not open the solution window"
    rate "solution window, animating"
    click "$solution" 79,73
    expect_eventually "the solution window did not close" gone Solution
    rate "rules window, the animation closed"
    click "$rules" 24,265
    expect_eventually "the rules window did not close" gone Aide
    rate "board, the rules and the solution closed"
    "$xwatch" close "$board" >/dev/null
    await_exit "closing the board"

    # The floor: a bare Qt window built with the same Qt, idle. What the
    # process shows beyond it is the game's own.
    if [ -n "${BENCH_BARE:-}" ]; then
        game_window_class=$game_class
        game_class=$(basename "$BENCH_BARE")
        [[ $BENCH_BARE == *.exe ]] || game_class=${game_class%.*}
        start_game "$(readlink -f "$BENCH_BARE")" --stay
        expect_eventually "no bare Qt window" eval 'xdotool search --class "^$game_class\$" >/dev/null'
        rate "bare Qt window, idle (the floor)"
        kill "$game" 2>/dev/null || true
        await_exit "ending the bare window"
        game_class=$game_window_class
    fi

    gone_ms=() ended_ms=()
    for _ in $(seq "$closes"); do
        start_game "$exe"
        board=$(find_window Rivanelle) || fail "no board window"
        asked=$(date +%s%N)
        gone_ms+=("$("$xwatch" close "$board")")
        await_exit "closing the board"
        ended_ms+=($((($(date +%s%N) - asked) / 1000000)))
    done
    echo "  closing the board, median of $closes: gone after $(printf '%s\n' "${gone_ms[@]}" | median) ms," \
        "the process ended after $(printf '%s\n' "${ended_ms[@]}" | median) ms"
}
