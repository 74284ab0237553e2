#!/usr/bin/env bash
# The game in a Wayland session, started as a desktop starts it: WAYLAND_DISPLAY,
# DISPLAY (Xwayland) and XDG_SESSION_TYPE=wayland set, QT_QPA_PLATFORM not.
# It then runs on Xwayland, where the compositor honours where it puts its
# windows. WAYLAND_SESSION names the compositor:
#   kwin_wayland  KDE's, headless (--virtual)
#   mutter        GNOME's, headless
#   weston        on an Xvfb; it places every window itself: only the basics
# With WAYLAND_SCALE (kwin_wayland only), the output is scaled and X11 programs
# scale themselves, as Plasma's display settings set it up: the compositor's
# "[Xwayland] Scale" and the X resource Xft.dpi. Positions and sizes are then
# checked in the compositor's own pixels, the X server's divided by the scale.
#   wayland.sh EXECUTABLE
set -euo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"
session=${WAYLAND_SESSION:-kwin_wayland}
scale=${WAYLAND_SCALE:-1}
game_platform=
[ "$scale" = 1 ] || [ "$session" = kwin_wayland ] || fail "WAYLAND_SCALE is for kwin_wayland only"

# Starts the compositor with Xwayland; sets WAYLAND_DISPLAY, DISPLAY and
# XAUTHORITY as its session has them.
start_session() {
    local socket=rivanelle-$$
    desktop_width=1280 desktop_height=1024
    # Made at boot on a desktop, by the first X server elsewhere; the
    # compositors' Xwayland will not start without it.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    # The session's first program writes its environment, then holds the session open.
    cat >"$work/session.sh" <<END
#!/bin/sh
echo \$\$ >"$work/session.pid"
env | grep -E '^(DISPLAY|WAYLAND_DISPLAY|XAUTHORITY)=' >"$work/session.part" && mv "$work/session.part" "$work/session.env"
exec sleep 100000
END
    chmod +x "$work/session.sh"
    case $session in
        kwin_wayland)
            start_bus || fail "$why"
            # A copy: the installed one carries file capabilities some sandboxes refuse at exec.
            mkdir -p "$work/bin"
            cp /usr/bin/kwin_wayland "$work/bin/kwin_wayland"
            # Its own settings, not the user's.
            mkdir -p "$work/config"
            local scaling=()
            if [ "$scale" != 1 ]; then
                printf '[Xwayland]\nScale=%s\n' "$scale" >"$work/config/kwinrc"
                scaling=(--scale "$scale")
            fi
            XDG_CONFIG_HOME=$work/config "$work/bin/kwin_wayland" --virtual --xwayland --width 1280 --height 1024 \
                "${scaling[@]}" --socket "$socket" --exit-with-session="$work/session.sh" >"$work/compositor.log" 2>&1 &
            ;;
        mutter)
            start_bus || fail "$why"
            mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display "$socket" \
                -- "$work/session.sh" >"$work/compositor.log" 2>&1 &
            ;;
        weston)
            DESKTOP_WM=none
            wm=none
            start_desktop
            weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 --xwayland \
                --socket="$socket" --log="$work/compositor.log" >/dev/null 2>&1 &
            ;;
        *) fail "unknown Wayland session: $session" ;;
    esac
    pids+=($!)
    compositor=$!
    if [ "$session" = weston ]; then
        # weston starts no program; its log names the Xwayland display.
        eventually grep -q 'xserver listening on display' "$work/compositor.log" ||
            fail "weston did not start: $(tail -n 5 "$work/compositor.log")"
        echo "WAYLAND_DISPLAY=$socket" >"$work/session.env"
        echo "DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/compositor.log" | head -n 1)" \
            >>"$work/session.env"
    else
        eventually test -s "$work/session.env" || fail "$session did not start: $(tail -n 5 "$work/compositor.log")"
        pids+=($(cat "$work/session.pid"))
    fi
    unset XAUTHORITY
    while IFS='=' read -r name value; do export "$name=$value"; done <"$work/session.env"
    export XDG_SESSION_TYPE=wayland
    eventually server_answers || fail "no Xwayland on $DISPLAY"
    if [ "$scale" != 1 ]; then
        local root_width
        root_width=$(xwininfo -root | sed -n 's/.*Width: *//p')
        if [ "$root_width" != "$(native 1280)" ]; then
            echo "SKIP: this KWin does not scale Xwayland by its kwinrc (the root is $root_width wide)"
            exit 77
        fi
        echo "Xft.dpi: $(native 96)" | xrdb -merge
    fi
    echo "$session: Wayland $WAYLAND_DISPLAY, Xwayland $DISPLAY, scale $scale"
}

# A length in the compositor's pixels, in the X server's.
native() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s + 0.5 }'; }

# The X server's lengths in the compositor's pixels; a fraction stays one, and
# then matches no expected position.
logical() { awk -v s="$scale" '{ for (i = 1; i <= NF; i++) printf "%s%g", (i > 1 ? " " : ""), $i / s; print "" }'; }

if [ "$session" = kwin_wayland ]; then
    eval "extents_$(declare -f frame)"
    # The frame as KWin 5 draws it: the window it frames the client in, a child
    # of the root. KWin 5.27 reports the extents of a scaled Xwayland in its own
    # pixels, not the X server's. KWin 6 draws its frames outside the X
    # server (the window it puts the client in is the client's size): its
    # extents then.
    frame() {
        local top=$1 parent root x y w h
        root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
        while parent=$(xwininfo -children -id "$top" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
            [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; do
            top=$parent
        done
        read -r x y w h < <(client_area "$top")
        if [ "$(client_area "$1")" = "$x $y $w $h" ]; then
            extents_frame "$1" | logical
            return
        fi
        echo "$x $y $w $h" | logical
    }
    click() { xdotool mousemove --window "$1" "$(native "${2%,*}")" "$(native "${2#*,}")" click 1; }
fi

# The windows of the session as KWin sees them, one per line:
# caption|x,y,width,height|skipTaskbar|skipSwitcher|x11 or wayland (KWin 5)
kwin_scripts=0
# Runs a KWin script whose out(text) lines it prints.
kwin_script() {
    kwin_scripts=$((kwin_scripts + 1))
    local tag="rivanelle-$kwin_scripts"
    {
        echo "function out(text) { print(\"$tag|\" + text); }"
        # KWin 6 renamed the list.
        echo 'var clients = workspace.windowList ? workspace.windowList() : workspace.clientList();'
        echo "$1"
        echo 'out("end");'
    } >"$work/$tag.js"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        string:"$work/$tag.js" string:"$tag" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
    eventually grep -q "$tag|end" "$work/compositor.log" || return 1
    sed -n "s/^js: $tag|//p" "$work/compositor.log" | grep -v '^end$'
}

kwin_windows() {
    kwin_script '
for (var i = 0; i < clients.length; ++i) {
    var c = clients[i], g = c.frameGeometry;
    out(c.caption + "|" + g.x + "," + g.y + "," + g.width + "," + g.height + "|" + c.skipTaskbar
        + "|" + c.skipSwitcher + "|" + (c.windowId > 0 ? "x11" : "wayland"));
}'
}

# Closes the windows of that caption through KWin, as their close box does.
kwin_close() {
    kwin_script "
for (var i = 0; i < clients.length; ++i)
    if (clients[i].caption == \"$1\") { clients[i].closeWindow(); out(\"closed\"); }" | grep -q closed
}

# The last of our windows in the compositor's stacking order: the one in front.
in_front() {
    local id front=
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,//g'); do
        case $((id)) in "$board" | "$rules" | "$solution") front=$((id)) ;; esac
    done
    [ "$front" = "$1" ]
}

# The board closed through the compositor ends the game with status 0.
close_and_check_exit() {
    if [ "$session" = weston ]; then
        click_until game_ended close_by_button "$board" || true
    else
        close_board "$board"
    fi
    await_exit "the program is still running after its board was closed"
    [ "$status" = 0 ] || fail "the program ended with status $status"
}

# A board KWin lists that is not on Xwayland.
native_board() {
    kwin_windows >"$work/windows" && grep -q '^Rivanelle|' "$work/windows" && ! visible_window Rivanelle >/dev/null
}

# weston's window manager knows no request to close a window: a click on the
# close button at the right end of its title bar, as a person would.
close_by_button() {
    local frame_id cx cy cw fx fy
    frame_id=$(xwininfo -children -id "$1" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    read -r cx cy cw _ < <(client_area "$1")
    read -r fx fy _ < <(client_area "$frame_id")
    xdotool mousemove --window "$frame_id" $((cx - fx + cw - 10)) $((cy - fy - 13)) click 1
}

# Now and then, on a loaded machine, weston's frame lets a click on a window
# that has only just shown go by: once under the sanitizers, the game sat idle,
# never told its board was closed. So the click is aimed anew, from where the
# window is then, until it has done its work; at most once a second, so that
# weston never reads two of them as a double click, which its close button
# ignores.
#   click_until DONE ACTION...: DONE is a command that tells the work is done.
click_until() {
    local done=$1
    shift
    for _ in $(seq 60); do
        "$@" 2>/dev/null || true
        for _ in $(seq 10); do
            $done >/dev/null && return 0
            sleep 0.1
        done
    done
    return 1
}

start_session
board= rules= solution=

step "$session: started as a desktop starts it, the game runs on Xwayland"
start_game "$exe"
board=$(find_window Rivanelle) || fail "no board window on Xwayland"
[ "$(title_of "$board")" = Rivanelle ] || fail "board caption \"$(title_of "$board")\""

if [ "$session" = weston ]; then
    step "weston: closing the board ends the program"
    close_and_check_exit
    step "weston: the rules and the solution window open, with their captions"
    start_game "$exe"
    board=$(find_window Rivanelle) || fail "no board window on Xwayland"
    click_until "visible_window Aide" click "$board" "$help_icon" || fail "the question mark did not open the rules window"
    rules=$(find_window Aide)
    click_until "visible_window Solution" click "$rules" "$solution_button" || fail "the button did not open the solution window"
    solution=$(find_window Solution)
    [ "$(title_of "$solution")" = Solution ] || fail "solution caption \"$(title_of "$solution")\""
    echo "PASS"
    exit 0
fi

step "$session: the board is centred, with a title bar"
expect_centred_board "$board"
read -r _ _ extents_top _ < <(xprop -id "$board" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "${extents_top:-0}" -gt 0 ] || fail "the board has no title bar"
if [ "$session" = kwin_wayland ]; then
    # The frame measured here is the one KWin shows.
    kwin_windows >"$work/windows"
    grep -q "^Rivanelle|$(frame "$board" | tr ' ' ,)|" "$work/windows" ||
        fail "KWin shows the board at $(grep '^Rivanelle|' "$work/windows" | cut -d'|' -f2), not at $(frame "$board" | tr ' ' ,)"
fi

step "$session: the rules window opens centred on the board, out of the task bar"
click "$board" "$help_icon"
rules=$(find_window Aide) || fail "the question mark did not open the rules window"
read -r bleft btop bwidth bheight < <(frame "$board")
expect_over_board "$rules" "$bleft" "$btop" "$bwidth" "$bheight" "rules window"
has_state "$rules" _NET_WM_STATE_SKIP_TASKBAR || fail "the rules window is in the task bar"
if [ "$session" = kwin_wayland ]; then
    kwin_windows >"$work/windows"
    grep -q '^Aide|.*|true|true|' "$work/windows" || fail "KWin lists the rules window: $(grep '^Aide' "$work/windows")"
    grep -q '^Rivanelle|.*|false|false|' "$work/windows" || fail "KWin lists the board: $(grep '^Rivanelle' "$work/windows")"
fi

step "$session: the question mark brings the rules window forward"
eventually bring_forward "$board" || fail "the board did not come forward"
expect_eventually "the board is not in front" in_front "$board"
click "$board" "$help_icon"
expect_eventually "the rules window did not come forward" in_front "$rules"
expect_eventually "the rules window is not active" active_window "$rules"

step "$session: \"Voir la solution\" brings the solution window forward"
click "$rules" "$solution_button"
solution=$(find_window Solution) || fail "the button did not open the solution window"
[ "$(title_of "$solution")" = Solution ] || fail "solution caption \"$(title_of "$solution")\""
read -r _ _ swidth sheight < <(frame "$solution")
expect_frame "$solution" $(( (desktop_width - swidth) / 2 )) $(( (desktop_height - sheight) / 2 )) "solution window"
eventually bring_forward "$rules" || fail "the rules window did not come forward"
expect_eventually "the rules window is not in front" in_front "$rules"
click "$rules" "$solution_button"
expect_eventually "the solution window did not come forward" in_front "$solution"
expect_eventually "the solution window is not active" active_window "$solution"

step "$session: closing the board with both others open ends the program"
close_and_check_exit

step "$session: a board the player has moved gets the rules window over it"
start_game "$exe"
board=$(find_window Rivanelle) || fail "no board window on Xwayland"
expect_centred_board "$board"
rules= solution=
xdotool windowmove "$board" "$(native 60)" "$(native 50)"
expect_eventually "the board did not move" eval '! frame_at "$board" $(( (desktop_width - bwidth) / 2 )) $(( (desktop_height - bheight) / 2 ))'
read -r bleft btop bwidth bheight < <(frame "$board")
click "$board" "$help_icon"
rules=$(find_window Aide) || fail "the question mark did not open the rules window"
expect_over_board "$rules" "$bleft" "$btop" "$bwidth" "$bheight" "rules window over the moved board"
close_and_check_exit

if [ "$session" = kwin_wayland ]; then
    step "$session: a platform the user names wins"
    game_platform=wayland
    start_game "$exe"
    expect_eventually "no native Wayland board" native_board
    ! visible_window Rivanelle >/dev/null || fail "the board opened on Xwayland though the user asked for Wayland"
    step "$session: on Wayland too, closing the board ends the program"
    kwin_close Rivanelle || fail "KWin found no board to close"
    await_exit "the program is still running after its Wayland board was closed"
    [ "$status" = 0 ] || fail "the program ended with status $status"
fi
echo "PASS"
