#!/bin/sh
# Regenerate every picture in pictures/ from the SVG drawings in pictures/src/.
# Figures become JPEG on white, icons become opaque PNG; each also gets an @2x twin.
# Left-facing figures are the right-facing drawings mirrored, so only one source is kept.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
src="$here/pictures/src"
out="$here/pictures"

. "$here/tools/needs.sh"
needs render-pictures rsvg-convert:librsvg2-bin convert:imagemagick

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# svg width height -> $tmp/raster.png
raster() {
    rsvg-convert -w "$2" -h "$3" -o "$tmp/raster.png" "$src/$1"
}

# figure SVG W H OUT [flop]: JPEG on white, 4:4:4 so thin outlines keep their colour.
figure() {
    svg=$1; w=$2; h=$3; name=$4; flop=${5:-}
    for scale in 1 2; do
        suffix=""
        [ "$scale" = 2 ] && suffix="@2x"
        raster "$svg" $((w * scale)) $((h * scale))
        # shellcheck disable=SC2086
        convert "$tmp/raster.png" $flop -background white -alpha remove -alpha off \
            -strip -quality 92 -sampling-factor 1x1 "$out/$name$suffix.jpg"
    done
}

# icon SVG SIZE BACKGROUND OUTFILE: opaque 8-bit RGB PNG without timestamps.
icon() {
    raster "$1" "$2" "$2"
    convert "$tmp/raster.png" -background "$3" -alpha remove -alpha off -strip \
        -define png:exclude-chunks=date,time "PNG24:$4"
}

figure chou.svg     72  40 chou
figure chevre.svg   99  64 chevre1
figure chevre.svg   99  64 chevre3 -flop
figure loup.svg     84  63 loup1
figure loup.svg     84  63 loup3 -flop
figure vincent.svg  66 106 vincent1
figure vincent.svg  66 106 vincent3 -flop

for pair in aide:'#c0c0c0' fleche:'#0000ff' sortie:'#c0c0c0'; do
    name=${pair%%:*}; bg=${pair#*:}
    icon "$name.svg" 32 "$bg" "$out/$name.png"
    icon "$name.svg" 64 "$bg" "$out/$name@2x.png"
done

appbg='#2a5bd7'
icon chevre-tete.svg 32 "$appbg" "$out/mainicon.png"
icon chevre-tete.svg 64 "$appbg" "$out/mainicon@2x.png"
mkdir -p "$out/icons"
cp "$src/chevre-tete.svg" "$out/icons/rivanelle.svg"
for size in 32 48 64 128 256; do
    icon chevre-tete.svg "$size" "$appbg" "$out/icons/$size.png"
done

echo "render-pictures: done"
