#!/usr/bin/env bash
# The game in English in a real X server with a window manager: the keys
# follow the names shown (G the goat, C the cabbage, W the wolf, V Vincent,
# R "Replay", S "See the solution") and the windows carry English titles.
#   english.sh EXECUTABLE
set -euo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
GAME_LANGUAGE=en
source "$here/x11.sh"

start_desktop
start_game "$exe"

board=$(find_window Rivanelle) || fail "no board window"
expect_board "LLLL blue"
eventually bring_forward "$board" || fail "the board did not come forward"

step "the French letters name nobody"
xdotool key h l
xdotool key g
expect_board "RLRL blue"

step "the seven trips by the English keys"
xdotool key v w g c v g
expect_board "RRRR lime"
red_banner "$board" || fail "no banner after the win"
xdotool key r
expect_board "LLLL blue"

step "the rules and the solution, by their English titles"
xdotool key F1
rules=$(find_window Help) || fail "F1 did not open the rules window, titled Help"
xdotool key s
find_window Solution >/dev/null || fail "S did not open the solution window"
xdotool key Escape
expect_eventually "the solution window closed" gone Solution
xdotool key Escape
expect_eventually "the rules window closed" gone Help
: "$rules"

step "closing the board ends the program"
close_board_and_expect_exit "$board"
echo "PASS"
