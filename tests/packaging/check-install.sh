#!/usr/bin/env bash
# Installs the build into a scratch root and checks what a desktop needs to
# list the game: the validators' verdicts, names that agree, icons at size,
# the menu entry, metadata and manual page in each language of po/LINGUAS and
# in no other.
#   check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
build=$1
linguas=$(sed 's/#.*//' "$2/po/LINGUAS" | tr -s ' \t' '\n' | sed '/^$/d' | sort)
[ -n "$linguas" ] || fail "po/LINGUAS names no language"
id=io.github.rivanelle.Rivanelle
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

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

# Each language translates every text of the entry and of the metadata, and
# the metadata names it among the game's languages. The English ones are read
# as English.
only_linguas() { # WHAT FOUND...: FOUND must be po/LINGUAS' languages
    local what=$1; shift
    [ "$(printf '%s\n' "$@" | sort -u)" = "$linguas" ] ||
        fail "$what in [$(echo "$@")], not in po/LINGUAS' [$(echo $linguas)]"
}
only_linguas "desktop entry" $(sed -n 's/^[A-Za-z]*\[\([^]]*\)\]=.*/\1/p' "$desktop")
only_linguas "metainfo" $(grep -o 'xml:lang="[^"]*"' "$metainfo" | cut -d'"' -f2)
only_linguas "manual pages" $(cd "$share/man" && ls -d */man6 2>/dev/null | cut -d/ -f1)
texts=$(grep -c '^ *<\(name\|summary\|p\|developer_name\|caption\)>' "$metainfo")
for lang in $linguas; do
    for key in Name GenericName Comment Keywords; do
        [ -n "$(entry "$key\[$lang\]")" ] || fail "desktop entry has no $key[$lang]"
    done
    [ "$(grep -c "xml:lang=\"$lang\"" "$metainfo")" = "$texts" ] || fail "metainfo: not all $texts texts in $lang"
    grep -q "<lang>$lang</lang>" "$metainfo" || fail "metainfo does not list $lang among the languages"
done
grep -q "<lang>fr</lang>" "$metainfo" || fail "metainfo does not list French among the languages"
entry 'Comment\[en\]' | grep -q 'goat' || fail "Comment[en] is not English: $(entry 'Comment\[en\]')"
grep -q '<summary xml:lang="en">[^<]*goat' "$metainfo" || fail "English summary"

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

# The manual pages: where man looks for each language, their one-line
# summary, nothing groff warns about, their parts, and the keys of the
# game in that language.
#   check_page LANG [SUMMARY PART... [-- KEY:WHAT...]]
check_page() {
    local lang=$1 summary=${2:-} page found
    shift; [ $# -eq 0 ] || shift
    page=$(MANPATH=$share/man man -L "$lang" -w rivanelle) || fail "man -L $lang finds no page"
    case $lang in
        fr) [ "$page" = "$share/man/man6/rivanelle.6.gz" ] || fail "the French page is $page" ;;
        *) [ "$page" = "$share/man/$lang/man6/rivanelle.6.gz" ] || fail "man -L $lang finds $page" ;;
    esac
    gzip -t "$page" || fail "$page is not compressed"
    found=$(LC_ALL=C.UTF-8 lexgrog "$page") || fail "$page has no summary"
    [ -z "$summary" ] || [ "$found" = "$page: \"$summary\"" ] || fail "manual page summary: $found"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        grep -q "^$1" <<<"$text" || fail "$page lacks $1"
        shift
    done
    [ $# -eq 0 ] || shift
    for key in "$@"; do
        grep -Eq "^ +${key%%:*} +${key#*:}" <<<"$text" || fail "$page: key ${key%%:*} is not for ${key#*:}"
    done
}
check_page fr "rivanelle - jeu du loup, de la chèvre et du chou" \
    NOM SYNOPSIS DESCRIPTION "COMMENT JOUER" TOUCHES FICHIERS -- \
    "C:la chèvre" "H:le chou" "L:le loup" "V:Vincent traverse seul"
check_page en "rivanelle - the wolf, the goat and the cabbage game" \
    NAME SYNOPSIS DESCRIPTION "HOW TO PLAY" KEYS FILES -- \
    "G:the goat" "C:the cabbage" "W:the wolf" "V:Vincent crosses alone"
for lang in $linguas; do
    [ "$lang" = en ] || check_page "$lang"
done
echo "install tree OK"
