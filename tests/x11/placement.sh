#!/usr/bin/env bash
# Where the three windows open, started again and again in a real X server
# with a window manager (DESKTOP_WM, openbox by default): a placement that
# depends on timing fails in one run of several.
#   placement.sh EXECUTABLE [RUNS]
# With MONITORS=2 the 2560 x 1024 screen is two monitors side by side, and the
# centring holds over both together.
set -euo pipefail
exe=$(readlink -f "$1")
runs=${2:-${PLACEMENT_RUNS:-4}}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"

if [ "${MONITORS:-1}" = 2 ]; then
    start_desktop 2560x1024 2
    [ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || fail "xrandr did not declare two monitors"
else
    start_desktop
fi
echo "under $wm, $runs runs"

for run in $(seq "$runs"); do
    step "run $run: the board opens centred on the desktop and in the task bar"
    start_game "$exe"
    board=$(find_window Rivanelle) || fail "no board window"
    expect_centred_board "$board"
    ! has_state "$board" _NET_WM_STATE_SKIP_TASKBAR || fail "the board is kept out of the task bar"

    if [ "$run" = "$runs" ]; then
        step "run $run: the player moves the board first"
        before=$(frame "$board")
        xdotool windowmove "$board" 40 30
        expect_eventually "the board did not move" eval '[ "$(frame "$board")" != "$before" ]'
    fi
    board_at=$(frame "$board")

    step "run $run: the rules window opens centred on the board, out of the task bar"
    click "$board" "$help_icon"
    rules=$(find_window Aide) || fail "the question mark did not open the rules window"
    read -r bleft btop bwidth bheight <<<"$board_at"
    expect_over_board "$rules" "$bleft" "$btop" "$bwidth" "$bheight" "rules window"
    for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
        has_state "$rules" $state || fail "the rules window lacks $state"
    done
    rules_at=$(frame "$rules")

    step "run $run: the solution window opens centred on the desktop"
    click "$rules" "$solution_button"
    solution=$(find_window Solution) || fail "the button did not open the solution window"
    read -r _ _ swidth sheight < <(frame "$solution")
    expect_frame "$solution" $(( (desktop_width - swidth) / 2 )) $(( (desktop_height - sheight) / 2 )) "solution window"
    solution_at=$(frame "$solution")

    if [ "$run" = "$runs" ]; then
        step "run $run: shown again, both keep their places though the board moved"
        click "$solution" 79,73
        expect_eventually "solution window closed" gone Solution
        click "$rules" 24,265
        expect_eventually "rules window closed" gone Aide
        xdotool windowmove "$board" 300 200
        expect_eventually "the board did not move" eval '[ "$(frame "$board")" != "$board_at" ]'
        click "$board" "$help_icon"
        rules=$(find_window Aide) || fail "the rules window did not reopen"
        expect_eventually "the rules window moved: $(frame "$rules"), was $rules_at" eval '[ "$(frame "$rules")" = "$rules_at" ]'
        click "$rules" "$solution_button"
        solution=$(find_window Solution) || fail "the solution window did not reopen"
        expect_eventually "the solution window moved: $(frame "$solution"), was $solution_at" \
            eval '[ "$(frame "$solution")" = "$solution_at" ]'
    fi

    step "run $run: closing the board ends the program"
    close_board_and_expect_exit "$board"
done

step "a board moved to the screen's corner gets its rules window whole on the screen"
start_game "$exe"
board=$(find_window Rivanelle) || fail "no board window"
expect_centred_board "$board"
centred=$(frame "$board")
# KWin and mutter keep the board whole on the screen, the others let it go.
xdotool windowmove "$board" $((desktop_width - 280)) $((desktop_height - 174))
expect_eventually "the board did not move" eval '[ "$(frame "$board")" != "$centred" ]'
read -r bleft btop bwidth bheight < <(frame "$board")
click "$board" "$help_icon"
rules=$(find_window Aide) || fail "the question mark did not open the rules window"
expect_over_board "$rules" "$bleft" "$btop" "$bwidth" "$bheight" "rules window by the corner"
read -r rleft rtop rwidth rheight < <(frame "$rules")
((rleft + rwidth <= desktop_width && rtop + rheight <= desktop_height)) || fail "the rules window is off the screen"
close_board_and_expect_exit "$board"

step "a display that goes away ends the program, with the rules window open"
start_game "$exe"
board=$(find_window Rivanelle) || fail "no board window"
click "$board" "$help_icon"
find_window Aide >/dev/null || fail "the question mark did not open the rules window"
kill "$xvfb_pid"
await_exit "the program still runs after its display went away"
echo "PASS"
