# Helpers for driving the game in its own X server; sourced by the suites here.
# Needs xvfb, a window manager, dbus, xdotool, wmctrl, x11-utils,
# x11-xserver-utils and imagemagick. Every wait is a
# bounded poll for a window or a state, never a fixed pause taken as proof.

work=$(mktemp -d)
pids=()
game=
# Further options for the X server, set by a suite before start_desktop.
xvfb_options=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "== $*"; }

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "$PWD/x11-failure.png" 2>/dev/null && echo "screen saved in $PWD/x11-failure.png" >&2
    fi
    [ -s "$work/game.log" ] && sed 's/^/game: /' "$work/game.log" >&2
    exit 1
}

# Runs "$@" until it succeeds. The bound only ends a check that has failed:
# on a machine busy with other work, what is awaited may take many seconds.
eventually() {
    for _ in $(seq 600); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

expect_eventually() {
    local what=$1
    shift
    eventually "$@" || fail "$what"
}

# The window manager of the suites: openbox unless DESKTOP_WM names another
# (openbox, xfwm4, kwin_x11, mutter, icewm, fluxbox, or none).
wm=${DESKTOP_WM:-openbox}

# A fresh X server on a free display, a private D-Bus session bus and the
# window manager managing it. Now and then, on a loaded machine, a window
# manager cannot open a display that has just answered; a new server on
# another display is then tried, three times at most.
#   start_desktop [WIDTHxHEIGHT [MONITORS]]: with MONITORS, the screen is split
#   into that many monitors side by side.
start_desktop() {
    local size=${1:-1280x1024}
    desktop_width=${size%x*} desktop_height=${size#*x} monitors=${2:-1}
    local attempt
    for attempt in 1 2 3; do
        try_desktop && return 0
        echo "desktop attempt $attempt failed: $why" >&2
        kill "$wm_pid" "$bus_pid" "$xvfb_pid" 2>/dev/null || true
    done
    fail "no desktop: $why"
}

try_desktop() {
    why= wm_pid= bus_pid= xvfb_pid=
    # Not the number of a server started before.
    : >"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 ${desktop_width}x${desktop_height}x24 -nolisten tcp "${xvfb_options[@]}" \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=($xvfb_pid)
    eventually test -s "$work/display" || { why="Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
    export DISPLAY=:$(head -n 1 "$work/display")
    desktop_display=$DISPLAY
    # The number may come before the server answers.
    eventually server_answers || { why="Xvfb does not answer on $DISPLAY"; return 1; }
    [ "$monitors" = 1 ] || split_monitors || { why="xrandr could not declare $monitors monitors"; return 1; }
    start_bus || return 1
    [ "$wm" = none ] && return 0
    start_wm || return 1
    eventually wm_running || { why="$wm did not start: $(tail -n 5 "$work/wm.log")"; return 1; }
}

# Monitors side by side, each as high as the screen. The first takes the
# screen's output, which retires the automatic monitor; it goes last, since the
# others cannot be added once it has. -noreset keeps them when xrandr leaves.
split_monitors() {
    local width=$((desktop_width / monitors)) i
    for ((i = monitors - 1; i >= 0; i--)); do
        xrandr --setmonitor "monitor$i" "$width/$((width / 4))x$desktop_height/$((desktop_height / 4))+$((i * width))+0" \
            "$([ "$i" = 0 ] && echo screen || echo none)" >/dev/null 2>&1 || return 1
    done
}

# The desktops want a session bus; a private one, ended with the suite (a bus
# left behind would hold the suite's output open).
start_bus() {
    mkdir -p -m 700 "$work/runtime" "$work/home"
    export XDG_RUNTIME_DIR=$work/runtime
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" ||
        { why="no session bus"; return 1; }
    bus_pid=$(cat "$work/bus.pid")
    pids+=($bus_pid)
    export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
}

start_wm() {
    local command
    case $wm in
        openbox) command=(openbox --sm-disable) ;;
        xfwm4) command=(xfwm4 --compositor=off) ;;
        kwin_x11) command=(kwin_x11 --replace) ;;
        mutter) command=(mutter --x11 --replace) ;;
        icewm) command=(icewm) ;;
        # No wallpaper: its first run would open a message over the game.
        fluxbox)
            mkdir -p "$work/home/.fluxbox"
            echo 'background: none' >"$work/home/.fluxbox/overlay"
            echo "session.styleOverlay: $work/home/.fluxbox/overlay" >"$work/home/.fluxbox/init"
            command=(fluxbox -rc "$work/home/.fluxbox/init") ;;
        *) fail "unknown window manager: $wm" ;;
    esac
    # Its settings go to a home of its own, not to the user's.
    HOME=$work/home "${command[@]}" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    pids+=($wm_pid)
}

server_answers() { xprop -root >/dev/null 2>&1; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_game EXECUTABLE [ARGUMENT...]; "${game_env[@]}" (VAR=VALUE ...) adds
# to its environment.
game_env=()
# The platform the game is given; empty, it chooses its own.
game_platform=xcb
# The class of the game's windows, which tells them from any other's.
game_class=rivanelle
# A Windows build runs under Wine, in the Wine prefix WINE_PREFIX (or
# WINEPREFIX, where an installer put it), and names
# its windows after its file. Its wineserver, which serves the suite's display,
# ends with the suite.
if [[ ${1:-} == *.exe ]]; then
    game_platform= game_class=rivanelle.exe
    wine_prefix=${WINE_PREFIX:-${WINEPREFIX:?a Windows build needs WINE_PREFIX}}
    # Made before the clock of any window starts.
    sh "$(dirname "${BASH_SOURCE[0]}")/../../win64/wine-run.sh" "$wine_prefix"
    trap 'WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null; cleanup' EXIT
    # What Windows reports of the game's windows, where the suite has the
    # program that asks (WINDOW_PROBE): under Wine, the X window manager knows
    # neither the frame Windows centres nor which window without a title bar
    # has the keyboard.
    windows_probe=${WINDOW_PROBE:-}
    windows_probe() { WINEPREFIX=$wine_prefix WINEDEBUG=-all wine "$windows_probe" "$@" | tr -d '\r'; }
fi
# The language the game is played in, whatever the machine's own: French
# unless GAME_LANGUAGE says otherwise (a code of po/LINGUAS).
game_language=${GAME_LANGUAGE:-fr}
language_env() {
    if [[ ${1:-} != *.exe ]]; then
        echo "LANGUAGE=$game_language"
        return
    fi
    # Wine gives Windows' interface language from the locale, which must exist.
    local locale
    case $game_language in
    en) locale=en_GB ;;
    *) locale=${game_language}_$(tr '[:lower:]' '[:upper:]' <<<"$game_language") ;;
    esac
    [ -d "$work/locale/$locale.UTF-8" ] ||
        { mkdir -p "$work/locale" && localedef -i "$locale" -f UTF-8 "$work/locale/$locale.UTF-8" >/dev/null 2>&1; } ||
        fail "localedef cannot make the locale $locale.UTF-8"
    echo "LOCPATH=$work/locale LC_ALL=$locale.UTF-8"
}
start_game() {
    local language
    # shellcheck disable=SC2207
    language=($(language_env "$1"))
    if [[ $1 == *.exe ]]; then
        set -- sh "$here/../../win64/wine-run.sh" "$wine_prefix" "$@"
    fi
    # LeakSanitizer's stop-the-world tracer now and then crashes at exit while
    # the X and D-Bus threads wind down; leaks are checked by the offscreen suites.
    local asan=${ASAN_OPTIONS:-}
    [ -n "$asan" ] && asan="$asan:detect_leaks=0"
    env -u QT_SCALE_FACTOR -u QT_QPA_PLATFORM ${asan:+ASAN_OPTIONS=$asan} ${game_platform:+QT_QPA_PLATFORM=$game_platform} \
        "${language[@]}" "${game_env[@]}" "$@" \
        >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
}

# Waits for the game to end and sets $status to its exit status (not in a
# subshell: only this shell can wait for the game).
await_exit() {
    if ! eventually game_ended; then
        # Where it hangs, if gdb is there to tell.
        { command -v gdb >/dev/null && gdb -p "$game" -batch -ex 'thread apply all bt' >&2 2>/dev/null; } || true
        fail "$1"
    fi
    status=0
    wait "$game" || status=$?
}

game_ended() { ! kill -0 "$game" 2>/dev/null; }

# expect_clean_exit WHAT: the game ends after WHAT, with status 0.
expect_clean_exit() {
    await_exit "the program is still running after $1"
    [ "$status" = 0 ] || fail "the program ended with status $status after $1"
}

# Closing the board with its close box ends the game, with status 0.
close_board_and_expect_exit() {
    close_board "$1"
    expect_clean_exit "its board was closed"
}

# The game's own window of that caption: mutter 48 draws frames as windows of
# another program that carry the same caption.
visible_window() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "\"$game_class\"" && { echo "$id"; return 0; }
    done
    return 1
}

gone() { ! visible_window "$1" >/dev/null; }

# The window of that caption, once the screen shows it. A compositing window
# manager (mutter) shows a mapped window, and lets clicks reach it, only once
# the window and its frame have drawn: a click before that is lost.
find_window() {
    local id
    for _ in $(seq 600); do
        id=$(visible_window "$1") && on_screen "$id" && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# The screen shows the window's own picture where the window is, but for a few
# pixels (a tooltip, say). Not judged on a Wayland session's Xwayland, whose
# root window shows nothing.
on_screen() {
    [ "$DISPLAY" = "${desktop_display:-}" ] || return 0
    local x y w h differ
    read -r x y w h < <(client_area "$1") && [ -n "$h" ] || return 1
    import -window "$1" "$work/own.png" 2>/dev/null &&
        import -window root -crop "${w}x$h+$x+$y" +repage "$work/screen.png" 2>/dev/null || return 1
    differ=$(compare -metric AE "$work/own.png" "$work/screen.png" null: 2>&1 >/dev/null) || true
    [[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -lt $((w * h / 10)) ]
}

# left top width height of a window's own area on the screen.
client_area() {
    local info
    info=$(xwininfo -id "$1") || return 1
    sed -n 's/.*Absolute upper-left X: *//p; s/.*Absolute upper-left Y: *//p; s/.*Width: *//p; s/.*Height: *//p' <<<"$info" |
        paste -sd ' '
}

# The caption a window manager shows for a window.
title_of() { xprop -id "$1" _NET_WM_NAME | sed -n 's/.*= "\(.*\)"$/\1/p'; }

# left top width height of a window's outer rectangle, its frame included.
# Under Wine, the one Windows reports: Wine sizes it with its own title bar, as
# it does not learn the X window manager's frame.
frame() {
    local x y w h extents l=0 r=0 t=0 b=0
    if [ -n "${windows_probe:-}" ]; then
        windows_probe frame "$(title_of "$1")"
        return
    fi
    read -r x y w h < <(client_area "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
    [ -n "$extents" ] && read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

frame_at() {
    local left top _
    read -r left top _ < <(frame "$1")
    [ "$left $top" = "$2 $3" ]
}

# expect_frame WINDOW LEFT TOP WHAT: the window's frame comes to rest there.
expect_frame() {
    eventually frame_at "$1" "$2" "$3" ||
        fail "$4: frame should be at $2,$3, is at $(frame "$1" | cut -d' ' -f1,2 | tr ' ' ,)"
}

# expect_centred_board WINDOW: the board's frame comes to rest centred on the
# desktop, measured with its real outer size.
expect_centred_board() {
    local width height
    read -r _ _ width height < <(frame "$1")
    expect_frame "$1" $(( (desktop_width - width) / 2 )) $(( (desktop_height - height) / 2 )) board
}

# expect_over_board WINDOW LEFT TOP WIDTH HEIGHT WHAT: the window's frame comes
# to rest centred on that rectangle (the board's frame), measured with its real
# outer size, then moved the least to lie whole on the monitor that holds most
# of the rectangle (the monitors stand side by side).
expect_over_board() {
    local width height count=${monitors:-1} i lo hi held most=-1 x y
    local wide=$((desktop_width / count)) left=0 right=$desktop_width
    read -r _ _ width height < <(frame "$1")
    for ((i = 0; i < count; i++)); do
        lo=$((i * wide)) hi=$(((i + 1) * wide))
        held=$(( ($2 + $4 < hi ? $2 + $4 : hi) - ($2 > lo ? $2 : lo) ))
        if ((held > most)); then most=$held left=$lo right=$hi; fi
    done
    x=$(( $2 + ($4 - width) / 2 )) y=$(( $3 + ($5 - height) / 2 ))
    x=$(( x > right - width ? right - width : x )) y=$(( y > desktop_height - height ? desktop_height - height : y ))
    x=$(( x < left ? left : x )) y=$(( y < 0 ? 0 : y ))
    expect_frame "$1" "$x" "$y" "$6"
}

# The window's _NET_WM_STATE names that state.
has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "\b$2\b"; }

# Closes the board as the close box or the task bar's Close does: through the
# window manager (Alt+F4 is a binding of some window managers only).
close_board() { wmctrl -i -c "$1"; }

# Brings a window forward as a task bar does.
bring_forward() {
    xdotool windowactivate "$1" 2>/dev/null
    active_window "$1" || { sleep 0.1; active_window "$1"; }
}

active_window() {
    if [ -n "${windows_probe:-}" ]; then
        [ "$(windows_probe active)" = "$(title_of "$1")" ]
        return
    fi
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# A left click at a window's client coordinates "x,y".
click() { xdotool mousemove --window "$1" "${2%,*}" "${2#*,}" click 1; }

shoot() { import -window "$1" "$2"; }

# Lower-case hex colours of an image's pixels at "x,y" ...
pixels() {
    local file=$1 format=""
    shift
    for point in "$@"; do format+="%[hex:p{$point}] "; done
    convert "$file" -depth 8 -format "$format" info: | tr 'A-F' 'a-f' | sed 's/ $//'
}

# crossed BANKS PICTURE: the banks "VWGC" (Vincent, the wolf, the goat, the
# cabbage) once that picture is clicked: its figure and Vincent cross.
crossed() {
    local banks=$1 side index
    case ${2%[13]} in Vincent) index=0 ;; loup) index=1 ;; chevre) index=2 ;; chou) index=3 ;; esac
    side=$([ "${2: -1}" = 1 ] && echo R || echo L)
    banks=$side${banks:1}
    echo "${banks:0:index}$side${banks:index+1}"
}

# Where each figure is clicked, by picture name (the middle of its picture),
# where the question mark and the rules' button are, each window's client
# size, and the crossings of the solution as the pictures clicked in turn:
# from the game's own layout, by a tool built beside it.
declare -A at=() width=() height=()
solution_clicks=()
board_layout=${BOARD_LAYOUT:-$(dirname "$exe")/tests/board-layout}
[ -x "$board_layout" ] || { echo "no $board_layout: build the tests" >&2; exit 1; }
source <("$board_layout")
[ "${#solution_clicks[@]}" -gt 0 ] && [ "${#at[@]}" = 8 ] && [ "${#width[@]}" = 3 ] || { echo "no layout from $board_layout" >&2; exit 1; }

# The board as seen: the bank of Vincent, the wolf, the goat and the cabbage
# (L or R), then the colour of the strip above the river, e.g. "RLRL blue".
board_state() {
    shoot "$1" "$work/board.png"
    local colours banks="" strip
    read -r -a colours < <(pixels "$work/board.png" "${at[Vincent1]}" "${at[Vincent3]}" \
        "${at[loup1]}" "${at[loup3]}" "${at[chevre1]}" "${at[chevre3]}" "${at[chou1]}" "${at[chou3]}" 350,60)
    for i in 0 2 4 6; do
        # An empty place shows the bank (maroon) or the river (teal).
        local left=${colours[i]} right=${colours[i + 1]}
        if ! empty_place "$left" && empty_place "$right"; then banks+=L
        elif empty_place "$left" && ! empty_place "$right"; then banks+=R
        else banks+=?
        fi
    done
    case ${colours[8]} in
        0000ff) strip=blue ;; 000000) strip=black ;; 00ff00) strip=lime ;; *) strip=${colours[8]} ;;
    esac
    echo "$banks $strip"
}

empty_place() { [ "$1" = 800000 ] || [ "$1" = 008080 ]; }

# For a check that nothing changed: waits until the game has handled every
# event sent to it so far. The board's F1 opens the rules window and Escape
# closes it, each once the game has got through everything before it.
all_handled() {
    xdotool key F1
    expect_eventually "F1 opened the rules window" visible_window Aide
    xdotool key Escape
    expect_eventually "Escape closed the rules window" gone Aide
}

board_is() { [ "$(board_state "$1")" = "$2" ]; }

expect_board() {
    eventually board_is "$board" "$1" || fail "board should be \"$1\", is \"$(board_state "$board")\""
}

# How many pixels of a colour lie in a rectangle "WxH+X+Y" of a window.
count_colour() {
    shoot "$1" "$work/count.png"
    convert "$work/count.png" -crop "$2" +repage -depth 8 txt:- | grep -ci "#$3"
}

yellow_text() { [ "$(count_colour "$1" 600x30+51+290 ffff00)" -gt 50 ]; }
red_banner() { [ "$(count_colour "$1" 126x29+288+159 ff0000)" -gt 50 ]; }

# The window shows that colour at x,y: it has been painted.
painted() { shoot "$1" "$work/painted.png" && [ "$(pixels "$work/painted.png" "$2")" = "$3" ]; }

shows() { shoot "$1" "$work/still.png" && compare -metric AE "$2" "$work/still.png" null: >/dev/null 2>&1; }

# holds_still WINDOW PICTURE WHAT: the window comes to show PICTURE, to the
# pixel (a part uncovered a moment ago is painted again first), then keeps
# showing it in screenshot after screenshot over a second and a half: nothing
# in it moves while nobody plays (Windows' style, for one, can animate a
# button for ever). The pointer waits in the screen's corner, where it shows
# no tooltip.
holds_still() {
    local end differ
    xdotool mousemove 0 0
    eventually shows "$1" "$2" || fail "$3: the window changed"
    end=$(($(date +%s%N) + 1500000000))
    while :; do
        shoot "$1" "$work/still.png"
        differ=$(compare -metric AE "$2" "$work/still.png" null: 2>&1) ||
            fail "$3: the window changed ($differ pixels differ)"
        [ "$(date +%s%N)" -lt "$end" ] || return 0
    done
}

# click_changes_nothing WINDOW X,Y WHAT: a click there leaves the window as it was.
click_changes_nothing() {
    xdotool mousemove 0 0
    shoot "$1" "$work/before-click.png"
    click "$1" "$2"
    all_handled
    holds_still "$1" "$work/before-click.png" "$3"
}

# watch_first_colour WINDOW: from now on, the colour WINDOW first shows where
# the strip above the river is, in $work/first-colour once it has shown one.
watch_first_colour() {
    "$FIRST_COLOUR" "$1" 353 122 000000 >"$work/first-colour" 2>&1 &
    pids+=($!)
    expect_eventually "first-colour did not start: $(cat "$work/first-colour")" grep -q ready "$work/first-colour"
}

animated() {
    shoot "$1" "$work/now.png"
    ! compare -metric AE "$2" "$work/now.png" null: 2>/dev/null
}
