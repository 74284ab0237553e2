#!/usr/bin/env bash
# Plays the game on the board in a real X server with a window manager (Xvfb
# and DESKTOP_WM, openbox by default), as a person would: xdotool moves the pointer, clicks and
# types; screenshots of the window show the outcome.
#   board.sh EXECUTABLE
set -euo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"

start_desktop
start_game "$exe"

board=$(find_window Rivanelle) || fail "no board window"
for other in Aide Solution; do
    ! visible_window "$other" || fail "the $other window is open at start"
done

step "the board is centred on the desktop, frame included"
expect_centred_board "$board"
expect_board "LLLL blue"

step "a loss: the cabbage crosses first and the wolf eats the goat"
click "$board" "${at[chou1]}"
expect_board "RLLR black"
yellow_text "$board" || fail "no message after a loss"
# Vincent may always cross, but not once the game is over.
click_changes_nothing "$board" "${at[Vincent3]}" "a click after a loss"
expect_board "RLLR black"

step "replay by key"
eventually bring_forward "$board" || fail "the board did not come forward"
xdotool key r
expect_board "LLLL blue"

step "the seven-trip win"
banks=LLLL
for picture in "${solution_clicks[@]}"; do
    click "$board" "${at[$picture]}"
    banks=$(crossed "$banks" "$picture")
    expect_board "$banks $([ "$banks" = RRRR ] && echo lime || echo blue)"
    # The wolf, left behind on the first trip, cannot cross without Vincent.
    if [ "$banks" = RLRL ]; then
        click_changes_nothing "$board" "${at[loup1]}" "a refused click"
    fi
done
red_banner "$board" || fail "no banner after the win"
click_changes_nothing "$board" "${at[Vincent3]}" "a click after the win"

step "replay by mouse"
click "$board" 86,19
expect_board "LLLL blue"

step "closing the board ends the program"
close_board_and_expect_exit "$board"
echo "PASS"
