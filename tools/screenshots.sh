#!/usr/bin/env bash
# Makes the README's pictures of the three windows from the real program,
# run in its own X server with a window manager and driven as a player would.
#   screenshots.sh EXECUTABLE OUTDIR
# Writes OUTDIR/board.png (the start of a game), OUTDIR/rules.png and
# OUTDIR/solution.png (its first picture). Needs what tests/x11 needs.
set -euo pipefail
[ $# -eq 2 ] || { sed -n '2,7p' "$0"; exit 2; }
exe=$(readlink -f "$1")
out=$(mkdir -p "$2" && cd "$2" && pwd)
source "$(cd "$(dirname "$0")/.." && pwd)/tests/x11/x11.sh"

# Opaque 8-bit RGB without timestamps, so a picture that did not change
# leaves the repository untouched.
capture() {
    shoot "$1" "$work/$2"
    convert "$work/$2" -strip -define png:exclude-chunks=date,time "PNG24:$out/$2"
    echo "wrote $out/$2"
}

start_desktop
start_game "$exe"
board=$(find_window Rivanelle) || fail "no board window"
expect_centred_board "$board"
expect_board "LLLL blue"
# Keep the pointer off the pictures.
xdotool mousemove 0 0
capture "$board" board.png

click "$board" 27,19
rules=$(find_window Aide) || fail "no rules window"
xdotool mousemove 0 0
expect_eventually "rules window painted" painted "$rules" 5,5 000080
capture "$rules" rules.png

click "$rules" 63,301
solution=$(find_window Solution) || fail "no solution window"
xdotool mousemove 0 0
# The board's blue strip in the animation's first picture.
expect_eventually "solution window painted" painted "$solution" 353,122 0000ff
capture "$solution" solution.png
