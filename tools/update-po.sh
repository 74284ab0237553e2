#!/bin/sh
# tools/update-po.sh: gathers the French texts to translate into one
# template per source, po/NAME.pot, then brings every po/CODE.po of
# po/LINGUAS up to date with them all (msgmerge: new texts untranslated,
# changed ones fuzzy, gone ones obsolete). Run from anywhere; needs gettext.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

header() {
    printf '%s\n' '# French texts of Rivanelle: made by tools/update-po.sh, do not edit.' \
        'msgid ""' 'msgstr ""' '"Project-Id-Version: rivanelle\n"' \
        '"Content-Type: text/plain; charset=UTF-8\n"' '"Content-Transfer-Encoding: 8bit\n"' ''
}

# --- The game and its web page ---------------------------------------------
# Marked in the C++ by N_, NC_ (with a context) and NN_ (with a plural).
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=N_ --keyword=NC_:1c,2 --keyword=NN_:1,2 \
    --add-comments=TRANSLATORS: --sort-by-file --no-wrap --package-name=rivanelle \
    -o - src/game/*.h src/game/*.cpp web/generate.cpp 2>/dev/null |
    sed '1,/^$/d' | { header; cat; } | msguniq --no-wrap -o po/game.pot -

# --- Windows installer --------------------------------------------------------
# win64/installer-texts.txt: "name text" a line, the text already written as
# a .po string; the comments just above a text go to the translators.
{
    header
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
} | msguniq --no-wrap -o po/installer.pot -

# --- Every language ----------------------------------------------------------
template=$(mktemp)
trap 'rm -f "$template"' EXIT
msgcat --use-first --no-wrap -o "$template" po/*.pot
grep -v '^[ \t]*\(#\|$\)' po/LINGUAS | while read -r code; do
    msgmerge --quiet --update --backup=none --no-wrap --previous "po/$code.po" "$template"
done
