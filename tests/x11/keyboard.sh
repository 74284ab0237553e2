#!/usr/bin/env bash
# Plays the game from the keyboard alone in a real X server with a window
# manager, once with a French (AZERTY) keyboard and once with a US (QWERTY)
# one. xdotool presses physical keys (X key codes), so each layout turns
# them into its own letters, as it would under a player's fingers.
#   keyboard.sh EXECUTABLE    (FIRST_COLOUR: the first-colour tool)
set -euo pipefail
exe=$(readlink -f "$1")
FIRST_COLOUR=${FIRST_COLOUR:-$(dirname "$exe")/tests/first-colour}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"

# Key codes of the letters' physical keys (evdev), named by their place on a
# QWERTY keyboard; F1 and Escape are the same on every layout. A one-digit code
# would be read as a digit's name.
declare -A keycode=([C]=54 [H]=43 [L]=46 [V]=55 [R]=27 [S]=39 [A]=38 [F1]=F1 [Escape]=Escape)
# The keys' names in the keyboard description: bottom row, third and fourth;
# home row, first, sixth and ninth.
declare -A keyname=([C]=AB03 [V]=AB04 [A]=AC01 [H]=AC06 [L]=AC09)

# This Xvfb refuses keymap changes once running (setxkbmap and xmodmap have no
# effect), so the layout is the one the server compiles at start: its rules
# point every keyboard at the layout's own keycodes and symbols.
use_layout() {
    local layout=$1 keycodes=$2 dir="$work/xkb-$1"
    mkdir -p "$dir/rules"
    for part in keycodes types compat symbols geometry; do ln -sfn "/usr/share/X11/xkb/$part" "$dir/$part"; done
    printf '! model layout = keycodes types compat symbols geometry\n  * * = %s complete complete pc+%s+inet(evdev) pc(pc105)\n' \
        "$keycodes" "$layout" >"$dir/rules/evdev"
    # A key held a moment repeats many times.
    xvfb_options=(-xkbdir "$dir" -ardelay 100 -arinterval 20)
}

# The first symbol the server's keyboard gives a key, e.g. "q" for AC01 in French.
symbol_at() {
    xkbcomp -xkb "$DISPLAY" - 2>/dev/null |
        awk -v key="<$1>" '$1 == "key" && $2 == key { found = 1 }
            found && /symbols\[Group1\]/ { sub(/.*\[ */, ""); sub(/[ ,\]].*/, ""); print; exit }'
}

# Where each key went and why, printed if a step fails.
game_env=(RIVANELLE_TRACE_ACTIVATION=1)

# X's keyboard focus is in a window of the game that is on screen.
x_focus_in_game() {
    local id
    id=$(xdotool getwindowfocus 2>/dev/null) &&
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "\"$game_class\"" &&
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'
}

press() { xdotool key "${keycode[$1]}"; }

# Holds a key down for half a second, as long as a player might, while the
# server repeats it some twenty times.
hold() {
    xdotool keydown "${keycode[$1]}"
    sleep 0.5
    xdotool keyup "${keycode[$1]}"
}

# The trip counter's digits, cut from the board.
counter() { shoot "$board" "$work/board.png" && convert "$work/board.png" -crop 15x13+32+320 +repage "$1"; }

same_counter() { counter "$work/counter-now.png" && compare -metric AE "$1" "$work/counter-now.png" null: 2>/dev/null; }

# The key of a picture's figure: V, L, C and H.
key_of() { case ${1%[13]} in Vincent) echo V ;; loup) echo L ;; chevre) echo C ;; chou) echo H ;; esac; }

# Keys typed at once, as fast as the X server takes them.
type_at_once() {
    local codes=() key
    for key in "$@"; do codes+=("${keycode[$key]}"); done
    xdotool key --delay 0 "${codes[@]}"
}

play_layout() {
    local layout=$1 letter_a=$2
    step "$layout keyboard"
    start_desktop
    [ "$(symbol_at "${keyname[A]}")" = "$letter_a" ] ||
        fail "the $layout layout is not in effect: the key left of S gives $(symbol_at "${keyname[A]}")"
    for key in C H L V; do
        [ "$(symbol_at "${keyname[$key]}")" = "${key,,}" ] || fail "$key is elsewhere on the $layout keyboard"
    done
    start_game "$exe"
    board=$(find_window Rivanelle) || fail "no board window"
    expect_centred_board "$board"
    eventually bring_forward "$board" || fail "the board did not come forward"
    expect_board "LLLL blue"

    # The rules window opened for the first time takes the keyboard only once
    # painted: keys typed before act in it all the same.
    if [ "$layout" = fr ]; then
        step "$layout: F1 and S at once open the rules, then the solution; Escape twice at once closes both"
        type_at_once F1 S
        solution=$(find_window Solution) || fail "S typed with F1 did not open the solution window"
        expect_eventually "the solution window is active" active_window "$solution"
        if [ -n "${wine_prefix:-}" ]; then
            # Wine moves X's keyboard focus only when the window manager
            # offers it: between the solution's unmapping and that offer X
            # has no window of ours to send keys to, and drops them (Windows
            # itself hands the keyboard on at once). The second Escape comes
            # as soon as X has a window of ours again, when Wine may still
            # have made the board the active one.
            press Escape
            expect_eventually "Escape closed the solution window" gone Solution
            expect_eventually "X gave no window of the game the keyboard" x_focus_in_game
            press Escape
        else
            # 12 ms apart, the quickest a finger goes: within one millisecond X
            # tells a key pressed twice from a held key's repeat by nothing.
            xdotool key --delay 12 Escape Escape
            expect_eventually "Escape closed the solution window" gone Solution
        fi
        expect_eventually "the second Escape typed at once did not close the rules window" gone Aide
    else
        step "$layout: F1 and Escape at once open the rules and close them"
        type_at_once F1 Escape
        press C
        # The goat's key reaches the board once the rules are gone.
        expect_board "RLRL blue"
        gone Aide || fail "Escape typed with F1 left the rules window open"
        press R
    fi
    expect_eventually "the rules window closed" gone Aide
    expect_eventually "the board is active again" active_window "$board"
    expect_board "LLLL blue"

    if [ "$layout" = us ]; then
        step "$layout: S and Escape at once open the solution and close it again"
        press F1
        rules=$(find_window Aide) || fail "F1 did not open the rules window"
        expect_eventually "the rules window is active" active_window "$rules"
        type_at_once S Escape
        # The solution window has been shown once it exists.
        expect_eventually "S typed with Escape did not open the solution window" \
            eval 'solution=$(xdotool search --name "^Solution\$" | head -n 1) && [ -n "$solution" ]'
        expect_eventually "Escape typed with S did not close the solution window" gone Solution
        visible_window Aide >/dev/null || fail "Escape typed with S closed the rules window"
        # Closed by Escape, the solution opens again on the win picture: shown
        # by the button, its first picture is green where it was blue.
        watch_first_colour "$solution"
        click "$rules" "$solution_button"
        expect_eventually "the solution window did not open again" eval '[ "$(wc -l <"$work/first-colour")" = 2 ]'
        [ "$(tail -n 1 "$work/first-colour")" = 00ff00 ] ||
            fail "Escape typed with S did not close the solution as its key does: it opened again on $(tail -n 1 "$work/first-colour")"
        solution=$(find_window Solution) || fail "the solution window is not on screen"
        click "$solution" 79,73
        expect_eventually "the solution window did not close" gone Solution
        click "$rules" 24,265
        expect_eventually "the rules window did not close" gone Aide
        eventually bring_forward "$board" || fail "the board did not come forward"
    fi

    step "$layout: a refused key, the rules and the solution opened and closed by keys"
    press C
    expect_board "RLRL blue"
    press L
    press A
    press F1
    rules=$(find_window Aide) || fail "F1 did not open the rules window"
    expect_eventually "the rules window is active" active_window "$rules"
    press S
    solution=$(find_window Solution) || fail "S did not open the solution window"
    expect_eventually "the solution window is active" active_window "$solution"
    press Escape
    expect_eventually "Escape closed the solution window" gone Solution
    visible_window Aide >/dev/null || fail "Escape in the solution closed the rules window too"
    expect_eventually "the rules window is active again" active_window "$rules"
    press Escape
    expect_eventually "Escape closed the rules window" gone Aide
    expect_eventually "the board is active again" active_window "$board"
    expect_board "RLRL blue"

    step "$layout: a held key acts once"
    press R
    expect_board "LLLL blue"
    press C
    press V
    expect_board "LLRL blue"
    counter "$work/two-trips.png"
    press R
    expect_board "LLLL blue"
    press C
    expect_board "RLRL blue"
    # Each repeat acted on would take Vincent across and back again.
    hold V
    all_handled
    expect_board "LLRL blue"
    eventually same_counter "$work/two-trips.png" || fail "holding V made more than one trip"

    step "$layout: replay by R, then the seven-trip win from the keyboard"
    press R
    expect_board "LLLL blue"
    banks=LLLL
    for picture in "${solution_clicks[@]}"; do
        press "$(key_of "$picture")"
        banks=$(crossed "$banks" "$picture")
        expect_board "$banks $([ "$banks" = RRRR ] && echo lime || echo blue)"
    done
    red_banner "$board" || fail "no banner after the win"
    # After the win the figures' keys do nothing.
    press V
    press C
    all_handled
    expect_board "RRRR lime"

    close_board_and_expect_exit "$board"
    kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
}

use_layout fr 'evdev+aliases(azerty)'
play_layout fr q
use_layout us 'evdev+aliases(qwerty)'
play_layout us a
echo "PASS"
