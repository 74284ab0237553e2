#!/usr/bin/env bash
# Installs the build into a scratch root and checks what a desktop needs to
# list the game: the validators' verdicts, names that agree, icons at size.
#   check-install.sh BUILD_DIR
set -euo pipefail
build=$1
id=io.github.rivanelle.Rivanelle
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
share=$root/usr/share

[ -x "$root/usr/games/rivanelle" ] || fail "no executable in /usr/games"

desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry $id.desktop"
[ -f "$metainfo" ] || fail "no metainfo $id.metainfo.xml"

echo "desktop-file-validate:"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
echo "appstreamcli validate:"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = /usr/games/rivanelle ] || fail "Exec is not the installed program: $(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "Icon is not the application id"
[ "$(entry Name)" = Rivanelle ] || fail "Name"
entry Comment | grep -q 'chèvre' || fail "Comment is not the French one"
entry Categories | grep -q '\bGame;.*\bLogicGame;' || fail "Categories lack Game and LogicGame"

grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q '<binary>rivanelle</binary>' "$metainfo" || fail "metainfo provides"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo licence"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo screenshot"

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "no ${size} px icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "${size} px icon is $(png_size "$icon")"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
[ -f "$share/doc/rivanelle/copyright" ] || fail "no copyright file"
gzip -t "$share/doc/rivanelle/changelog.gz" || fail "no changelog"

# The manual page: its one-line summary, and nothing groff warns about.
page=$share/man/man6/rivanelle.6.gz
[ -f "$page" ] || fail "no manual page"
[ "$(LC_ALL=C.UTF-8 lexgrog "$page")" = "$page: \"rivanelle - jeu du loup, de la chèvre et du chou\"" ] ||
    fail "manual page summary: $(lexgrog "$page")"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns on the manual page: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for part in NOM SYNOPSIS DESCRIPTION "COMMENT JOUER" TOUCHES FICHIERS; do
    grep -q "^$part" <<<"$text" || fail "manual page lacks $part"
done
echo "install tree OK"
