#!/usr/bin/env bash
# The three windows on screens scaled to 125, 150, 175 and 200 %, in a real X
# server with a window manager (Xvfb and DESKTOP_WM, openbox by default): each
# is exactly its own size times the scale, as Qt rounds it, so none shows
# scroll bars or is cut off.
#   scales.sh EXECUTABLE
set -euo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"

# A length times the scale, rounded half up, as Qt scales sizes.
scaled() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%d", n * s + 0.5 }'; }

size_of() {
    local w h
    read -r _ _ w h < <(client_area "$1")
    echo "${w}x$h"
}

# expect_size WINDOW WIDTH HEIGHT WHAT: the client area comes to rest at that
# size times the scale.
expect_size() {
    local want
    want="$(scaled "$2" "$scale")x$(scaled "$3" "$scale")"
    eventually sized "$1" "$want" || fail "at $scale the $4 is $(size_of "$1"), not $want"
}

sized() { [ "$(size_of "$1")" = "$2" ]; }

near_centre() {
    local x y w h dx dy
    read -r x y w h < <(frame "$1")
    dx=$((x - (desktop_width - w) / 2)) dy=$((y - (desktop_height - h) / 2))
    ((dx * dx <= 4 && dy * dy <= 4))
}

# Room for the solution window at 200 %, its frame included.
start_desktop 1920x1200

for scale in 1.25 1.5 1.75 2; do
    step "scale $scale: the board, the rules and the solution at their size"
    game_env=(QT_SCALE_FACTOR=$scale)
    start_game "$exe"
    board=$(find_window Rivanelle) || fail "no board window at $scale"
    # Centred to within one of the program's own pixels: a frame of an odd
    # number of screen pixels is a fraction of them.
    eventually near_centre "$board" || fail "at $scale the board is at $(frame "$board"), not centred"
    expect_size "$board" "${width[Form1]}" "${height[Form1]}" board
    click "$board" "$(scaled "${help_icon%,*}" "$scale"),$(scaled "${help_icon#*,}" "$scale")"
    rules=$(find_window Aide) || fail "the question mark did not open the rules window at $scale"
    expect_size "$rules" "${width[Form2]}" "${height[Form2]}" "rules window"
    click "$rules" "$(scaled "${solution_button%,*}" "$scale"),$(scaled "${solution_button#*,}" "$scale")"
    solution=$(find_window Solution) || fail "the button did not open the solution window at $scale"
    expect_size "$solution" "${width[Form3]}" "${height[Form3]}" "solution window"
    close_board_and_expect_exit "$board"
done
echo "PASS"
