#!/bin/sh
# build-giflib.sh PREFIX
# Builds giflib for 64-bit Windows into PREFIX (lib/libgif.a, include/), from
# Debian's own source of the host's giflib, with its own Makefile: the tests
# that write animations need it, and it has no Windows build in Debian.
set -eu
prefix=${1:?usage: build-giflib.sh PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
version=$(dpkg-query -W -f='${source:Version}' libgif-dev)
work=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-giflib-win64.XXXXXX")
trap 'rm -rf "$work"' EXIT
sh "$here/apt-source.sh" giflib "$version" "$work"
src=$(find "$work" -maxdepth 1 -type d -name 'giflib-*' | head -n 1)
[ -d "$src" ] || { echo "no giflib source unpacked in $work" >&2; exit 1; }
make -s -C "$src" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar libgif.a
mkdir -p "$prefix/lib" "$prefix/include"
cp "$src/libgif.a" "$prefix/lib/"
cp "$src/gif_lib.h" "$prefix/include/"
cp "$src/COPYING" "$prefix/COPYING"
