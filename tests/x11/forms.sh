#!/usr/bin/env bash
# Opens the rules and the solution windows from the board in a real X server
# with a window manager (Xvfb and DESKTOP_WM, openbox by default), as a person would.
#   forms.sh EXECUTABLE    (FIRST_COLOUR: the first-colour tool)
set -euo pipefail
exe=$(readlink -f "$1")
FIRST_COLOUR=${FIRST_COLOUR:-$(dirname "$exe")/tests/first-colour}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"

start_desktop
start_game "$exe"

board=$(find_window Rivanelle) || fail "no board window"
# The rules window is placed from the board's frame: let the board settle first.
expect_centred_board "$board"

step "the rules window opens centred on the board and closes with its exit icon"
click "$board" "$help_icon"
rules=$(find_window Aide) || fail "the question mark did not open the rules window"
read -r bleft btop bwidth bheight < <(frame "$board")
expect_over_board "$rules" "$bleft" "$btop" "$bwidth" "$bheight" "rules window"
shoot "$rules" "$work/rules.png"
holds_still "$rules" "$work/rules.png" "the rules window, idle"
shoot "$board" "$work/board-idle.png"
holds_still "$board" "$work/board-idle.png" "the board under the rules window"
click "$rules" 24,265
expect_eventually "rules window closed" gone Aide

step "the solution window animates, closes with its exit icon and reopens on the win"
click "$board" "$help_icon"
rules=$(find_window Aide) || fail "the rules window did not reopen"
click "$rules" "$solution_button"
solution=$(find_window Solution) || fail "the button did not open the solution window"
# The board's blue strip, as drawn in the animation's first picture.
expect_eventually "the animation starts on the first picture" painted "$solution" 353,122 0000ff
shoot "$solution" "$work/first.png"
expect_eventually "the animation moves on" animated "$solution" "$work/first.png"
click "$solution" 79,73
expect_eventually "solution window closed" gone Solution
visible_window Aide >/dev/null || fail "closing the solution window closed the rules window too"
# The same strip, green in the win picture, which the animation shows first
# when the window opens again.
# A compositing window manager shows the new window black until it is drawn.
watch_first_colour "$solution"
click "$rules" "$solution_button"
solution=$(find_window Solution) || fail "the solution window did not reopen"
expect_eventually "no first picture: $(cat "$work/first-colour")" eval '[ "$(wc -l <"$work/first-colour")" = 2 ]'
[ "$(tail -n 1 "$work/first-colour")" = 00ff00 ] ||
    fail "the solution did not reopen on the win picture: it showed $(tail -n 1 "$work/first-colour") first"

step "closing the board with both other windows open ends the program"
close_board_and_expect_exit "$board"
echo "PASS"
