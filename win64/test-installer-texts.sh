#!/bin/sh
# test-installer-texts.sh MAKE_CATALOGUE: the installer's texts made by
# `make-catalogue --nsis` from a small po/ with what real ones hold besides
# plain translations (continued lines, quotes, fuzzy, obsolete, plural and
# context entries), then makensis on what it wrote. Needs makensis.
set -eu
catalogue=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-texts.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/po" "$work/bad"

cat >"$work/texts.txt" <<'TEXTS'
# A comment, then a blank line.

plain Bonjour
lines Première ligne\nseconde « ligne »
quoted Il dit \"oui\" ; [sic]
fuzzy Texte flou
context Texte en contexte
empty Texte vide
plural voyage
obsolete Texte retiré
after Texte après
missing Texte absent
TEXTS
printf 'msgid ""\nmsgstr ""\n"X-NSIS-Language: French\\n"\n' >"$work/po/fr.po"
cat >"$work/po/en.po" <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"X-NSIS-Language: English\n"

msgid "Bonjour"
msgstr "Hello"

#. $(lines)
msgid ""
"Première ligne\n"
"seconde « ligne »"
msgstr ""
"First line\n"
"second \"line\""

msgid "Il dit \"oui\" ; [sic]"
msgstr "He says \"yes\"; [sic]"

#, fuzzy
msgid "Texte flou"
msgstr "Fuzzy text"

msgctxt "game"
msgid "Texte en contexte"
msgstr "Text in context"

msgid "Texte vide"
msgstr ""

msgid "voyage"
msgid_plural "voyages"
msgstr[0] "trip"
msgstr[1] "trips"

#, fuzzy
#~ msgid "Texte retiré"
#~ msgstr "Removed text"

msgid "Texte après"
msgstr "Text after"
PO
printf 'msgid ""\nmsgstr "X-NSIS-Language: German\\n"\n\nmsgid "Bonjour"\nmsgstr "Hallo"\n' >"$work/po/de.po"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$catalogue" --nsis "$work/texts.txt" "$work/texts.nsh" "$work/po/fr.po" "$work/po/en.po" "$work/po/de.po" \
    >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }

languages=$(sed -n 's/^!insertmacro MUI_LANGUAGE "\(.*\)"$/\1/p' "$work/texts.nsh" | tr '\n' ' ')
[ "$languages" = "French English German " ] || fail "the languages are \"$languages\", not French (the default) then the files in their order"
# What each text becomes: translated, or French where the .po has no usable translation.
while IFS='|' read -r name language text; do
    grep -qxF "LangString $name \${LANG_$language} \"$text\"" "$work/texts.nsh" ||
        fail "$name in $language is not \"$text\": $(grep "^LangString $name \${LANG_$language}" "$work/texts.nsh")"
done <<'CASES'
plain|FRENCH|Bonjour
plain|ENGLISH|Hello
plain|GERMAN|Hallo
lines|ENGLISH|First line$\nsecond $\"line$\"
lines|GERMAN|Première ligne$\nseconde « ligne »
quoted|ENGLISH|He says $\"yes$\"; [sic]
fuzzy|ENGLISH|Texte flou
context|ENGLISH|Texte en contexte
empty|ENGLISH|Texte vide
plural|ENGLISH|voyage
obsolete|ENGLISH|Texte retiré
after|ENGLISH|Text after
missing|ENGLISH|Texte absent
CASES
grep -qxF '!define TEXT_en_quoted "He says $\"yes$\"; [sic]"' "$work/texts.nsh" || fail "no TEXT_en_quoted for the script's compile time"

# What makensis makes of it: every text in every language, each language's macro.
cat >"$work/test.nsi" <<NSI
!pragma warning error all
Unicode true
OutFile "$work/test.exe"
!include MUI2.nsh
!insertmacro MUI_PAGE_INSTFILES
!include "$work/texts.nsh"
!macro Show LANG CODE
  !echo "\${CODE} \${LANG}: \${TEXT_\${CODE}_plain}"
!macroend
!insertmacro ForEachLanguage Show
Section
  DetailPrint "\$(plain) \$(lines) \$(quoted) \$(fuzzy) \$(context) \$(empty) \$(plural) \$(obsolete) \$(after) \$(missing)"
SectionEnd
NSI
if ! makensis -V4 "$work/test.nsi" >"$work/makensis.log" 2>&1; then
    fail "makensis rejects the texts: $(grep -i -m 3 'error\|warning' "$work/makensis.log")"
fi
for line in "fr 1036: Bonjour" "en 1033: Hello" "de 1031: Hallo"; do
    grep -qF "$line (macro:Show" "$work/makensis.log" || fail "ForEachLanguage did not give \"$line\""
done

# A language whose .po does not name NSIS's language file is refused, by name.
cp "$work/po/fr.po" "$work/bad/"
printf 'msgid ""\nmsgstr "Language: xx\\n"\n' >"$work/bad/xx.po"
if "$catalogue" --nsis "$work/texts.txt" "$work/bad.nsh" "$work/bad/fr.po" "$work/bad/xx.po" >"$work/log" 2>&1; then
    fail "a .po without X-NSIS-Language was taken"
elif ! grep -q "xx.po: its header names no NSIS language" "$work/log"; then
    fail "a .po without X-NSIS-Language, but not named: $(cat "$work/log")"
fi

[ "$failures" = 0 ] || { echo "test-installer-texts: $failures failure(s)" >&2; exit 1; }
echo "test-installer-texts: all checks passed"
