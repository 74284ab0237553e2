#!/bin/sh
# Remake the installer's pictures from the game's own drawings:
#   win64/installer-welcome.bmp  164 x 314, the first and last pages' left side
#   win64/installer-header.bmp   150 x 57, the other pages' header
# The icon and the figures on their white tiles, on the bank's maroon and the
# river's teal, as on the board. 24-bit BMP, which the installer's pages read.
# Run it again after rendering the pictures, and commit what it writes.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
pictures="$here/pictures"
. "$here/tools/needs.sh"
needs make-installer-art convert:imagemagick

bank='#800000'
river='#008080'
# No time stamps or colour profile: the same pictures make the same files.
bmp() { convert "$@" -strip -type TrueColor "BMP3:$out"; }

out="$here/win64/installer-welcome.bmp"
bmp -size 164x314 "xc:$bank" \
    "$pictures/icons/64.png" -geometry +50+18 -composite \
    "$pictures/chou.jpg" -geometry +46+110 -composite \
    "$pictures/chevre1.jpg" -geometry +32+166 -composite \
    "$pictures/loup1.jpg" -geometry +40+246 -composite

out="$here/win64/installer-header.bmp"
bmp -size 150x57 "xc:$river" \
    "$pictures/icons/48.png" -geometry +6+4 -composite \
    \( "$pictures/loup3.jpg" -resize 70x47 \) -geometry +78+5 -composite
identify "$here"/win64/installer-*.bmp
