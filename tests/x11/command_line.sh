#!/usr/bin/env bash
# The game reads no command line: Qt's own options change nothing, while the
# environment variables Qt reads still apply. Checked on the real windows in a
# real X server with a window manager (Xvfb and DESKTOP_WM, openbox by default).
#   command_line.sh EXECUTABLE
set -euo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"

# Client area "WIDTHxHEIGHT" of a window, its frame left out.
client_size() {
    local w h
    read -r _ _ w h < <(client_area "$1")
    echo "${w}x$h"
}

# Wide enough for the board at scale 2: KWin, mutter and icewm fit a larger
# window to the screen.
start_desktop 1600x1024

step "Qt's options are ignored"
# Honoured, each would show: no window on this display, another caption,
# size and place, a red button, a mirrored board.
printf '* { background-color: #ff0000; color: #ff0000; }\n' >"$work/red.qss"
start_game "$exe" -platform offscreen -title Bidule -geometry 300x200+10+10 -qwindowtitle Bidule \
    -qwindowgeometry 300x200+10+10 -stylesheet "$work/red.qss" -reverse -style windows
board=$(find_window Rivanelle) || fail "no board window named Rivanelle on this display"
[ "$(title_of "$board")" = Rivanelle ] || fail "caption \"$(title_of "$board")\""
[ "$(client_size "$board")" = "${width[Form1]}x${height[Form1]}" ] || fail "client area $(client_size "$board")"
expect_centred_board "$board"
expect_board "LLLL blue"
[ "$(count_colour "$board" 75x25+49+7 ff0000)" = 0 ] || fail "the style sheet turned the button red"
[ "$(xprop -id "$board" WM_CLASS)" = 'WM_CLASS(STRING) = "rivanelle", "rivanelle"' ] ||
    fail "$(xprop -id "$board" WM_CLASS): the program's name is not the executable's"
close_board_and_expect_exit "$board"

step "the environment still applies"
game_env=(QT_SCALE_FACTOR=2)
start_game "$exe"
board=$(find_window Rivanelle) || fail "no board window"
[ "$(client_size "$board")" = 1406x696 ] || fail "client area $(client_size "$board") at scale 2"
close_board_and_expect_exit "$board"
echo "PASS"
