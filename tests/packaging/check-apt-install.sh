#!/usr/bin/env bash
# Installs the package built in BUILD_DIR into this system with apt-get, as a
# user would, then plays a game with the installed program in a real X server
# and checks its manual page is found. The package is removed again afterwards
# unless it was installed before.
#   check-apt-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sudo=$([ "$(id -u)" -eq 0 ] || echo sudo)
fail() { echo "FAIL: $*" >&2; exit 1; }

debs=("$build"/rivanelle_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $build, found: ${debs[*]}"
deb=${debs[0]}

if dpkg-query -W -f='${Status}' rivanelle 2>/dev/null | grep -q 'install ok installed'; then
    echo "rivanelle was installed before: it stays installed afterwards"
else
    trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq rivanelle >/dev/null' EXIT
fi
echo "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" || fail "apt-get install"
[ "$(dpkg-query -W -f='${Version}' rivanelle)" = "$(dpkg-deb -f "$deb" Version)" ] || fail "installed version"
[ "$(man -L fr -w rivanelle 2>/dev/null)" = /usr/share/man/man6/rivanelle.6.gz ] || fail "man does not find rivanelle(6)"
[ "$(man -L en -w rivanelle 2>/dev/null)" = /usr/share/man/en/man6/rivanelle.6.gz ] || fail "man -L en does not find the English rivanelle(6)"

BOARD_LAYOUT=$build/tests/board-layout bash "$here/../x11/board.sh" /usr/games/rivanelle || fail "the installed game does not play"
echo "installed package OK"
