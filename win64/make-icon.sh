#!/bin/sh
# Remake win64/rivanelle.ico, the icon Windows shows for the game's exe, its
# shortcuts, its installer and its Add/Remove Programs entry, from the icons
# tools/render-pictures.sh renders. Run it again after rendering them.
# With --check it only says whether the committed .ico is up to date.
#
# Windows draws 16 px icons in title bars, lists and the small taskbar: that
# size is the 32 px icon halved (exact 2x2 averages, the same at any
# ImageMagick version). Every entry is 32-bit BGRA, the 256 px one stored as
# PNG as Windows expects; the others as bitmaps, which every reader knows.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
icons="$here/pictures/icons"
ico="$here/win64/rivanelle.ico"

. "$here/tools/needs.sh"
needs make-icon icotool:icoutils convert:imagemagick

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

png32() {
    convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$tmp/$size.png"
}
size=16 && png32 "$icons/32.png" -filter Box -resize 16x16
for size in 32 48 64 128 256; do
    png32 "$icons/$size.png"
done
(cd "$tmp" && icotool --create --bit-depth=32 --output=new.ico \
    16.png 32.png 48.png 64.png 128.png --raw=256.png)

# The pixels and the directory, not the bytes: the PNG entry's compression
# changes with the zlib that ImageMagick uses.
pixels() {
    mkdir "$tmp/$2"
    icotool --list "$1"
    icotool --extract --output="$tmp/$2" "$1"
    for png in "$tmp/$2"/*.png; do
        convert "$png" rgba:- | sha256sum
    done
}
if [ "${1:-}" = --check ]; then
    if [ -f "$ico" ] && [ "$(pixels "$tmp/new.ico" new)" = "$(pixels "$ico" old)" ]; then
        echo "make-icon: win64/rivanelle.ico is up to date"
        exit 0
    fi
    echo "make-icon: win64/rivanelle.ico differs from pictures/icons; run win64/make-icon.sh" >&2
    exit 1
fi
mv "$tmp/new.ico" "$ico"
icotool --list "$ico"
