#!/usr/bin/env bash
# Remakes po/rivanelle.pot from the French texts of the sources, then brings
# each language of po/LINGUAS up to date with it (msgmerge: new texts empty,
# changed ones fuzzy). Run it after changing a text, translate what it marks,
# and commit what it writes. Each source of texts has its block below, which
# adds its own template to `pieces`.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
. tools/needs.sh
needs update-po xgettext:gettext msgcat:gettext msgmerge:gettext po4a-updatepo:po4a

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
pieces=()
header=(--package-name=rivanelle --copyright-holder="l'équipe Rivanelle"
    --msgid-bugs-address=https://github.com/rivanelle/rivanelle/issues)

# --- The game and its web page ---------------------------------------------
# Marked in the C++ by N_, NC_ (with a context) and NN_ (with a plural).
xgettext "${header[@]}" --from-code=UTF-8 --language=C++ --keyword= --keyword=N_ --keyword=NC_:1c,2 \
    --keyword=NN_:1,2 --add-comments=TRANSLATORS: --sort-by-file -o "$work/game.pot" \
    src/game/*.h src/game/*.cpp web/generate.cpp
pieces+=("$work/game.pot")

# --- The Windows installer ---------------------------------------------------
# win64/installer-texts.txt: "name text" a line, the text already written as
# a .po string; the comments just above a text go to the translators.
{
    printf '%s\n' 'msgid ""' 'msgstr ""' '"Content-Type: text/plain; charset=UTF-8\n"' ''
    awk '
        /^[ \t]*$/ { notes = ""; next }
        /^#/ { sub(/^#[ \t]?/, ""); notes = notes "#. " $0 "\n"; next }
        {
            name = $1
            text = $0
            sub(/^[^ \t]+[ \t]+/, "", text)
            printf "%s#. $(%s)\n#: %s:%d\nmsgid \"%s\"\nmsgstr \"\"\n\n", notes, name, FILENAME, FNR, text
            notes = ""
        }' win64/installer-texts.txt
} | msguniq -o "$work/installer.pot" -
pieces+=("$work/installer.pot")

# --- The desktop entry and the AppStream metadata ---------------------------
# xgettext knows both formats (the metadata's from the ITS rules installed
# with gettext or appstream), and takes the same keys and elements msgfmt
# translates at build time.
xgettext "${header[@]}" --from-code=UTF-8 -o "$work/desktop.pot" \
    packaging/io.github.rivanelle.Rivanelle.desktop.in \
    packaging/io.github.rivanelle.Rivanelle.metainfo.xml
pieces+=("$work/desktop.pot")

# --- The manual page ---------------------------------------------------------
# From the page before CMake fills it in, so the version is no text to
# translate anew at each release.
po4a-updatepo "${header[@]}" -f man -M UTF-8 -m packaging/rivanelle.6.in -p "$work/man.pot" |
    { grep -v 'is deprecated' || true; }
pieces+=("$work/man.pot")

# --- Together ------------------------------------------------------------------
# `new` replaces `old` unless they differ in their dates alone: a run that
# changes no text changes no file.
keep_new() {
    local old=$1 new=$2
    if [ -f "$old" ] && cmp -s <(grep -v '^"POT-Creation-Date:' "$old") <(grep -v '^"POT-Creation-Date:' "$new"); then
        return
    fi
    cp "$new" "$old"
}
msgcat --use-first -o "$work/rivanelle.pot" "${pieces[@]}"
keep_new po/rivanelle.pot "$work/rivanelle.pot"

for lang in $(sed 's/#.*//' po/LINGUAS); do
    msgmerge --quiet --previous -o "$work/$lang.po" "po/$lang.po" po/rivanelle.pot
    keep_new "po/$lang.po" "$work/$lang.po"
    echo "po/$lang.po: $(msgfmt --statistics -o /dev/null "po/$lang.po" 2>&1)"
done
