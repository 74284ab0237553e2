#!/usr/bin/env bash
# The translations are complete and current: the template made again from a
# copy of the sources is the one committed, and every language of po/LINGUAS
# has every text translated, none fuzzy, so that no French text shows in
# another language for a file forgotten after a change.
#   check-translations.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; status=1; }
status=0

(cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf -) | tar -C "$work" -xf -
bash "$work/tools/update-po.sh" >"$work/update.log" 2>&1 || { cat "$work/update.log"; fail "update-po.sh"; exit 1; }
# The texts alone, in one order and one wrapping: gettext and po4a of
# Debian 12 and 13 order and wrap them apart.
dated() { msgcat --no-location --sort-output --no-wrap "$1" | grep -v '^"POT-Creation-Date:'; }
cmp -s <(dated "$src/po/rivanelle.pot") <(dated "$work/po/rivanelle.pot") ||
    fail "po/rivanelle.pot is not what the sources give: run make update-po ($(diff <(dated "$src/po/rivanelle.pot") <(dated "$work/po/rivanelle.pot") | grep -m 3 '^[<>] msgid' | tr '\n' ' '))"
for code in $(sed 's/#.*//' "$src/po/LINGUAS"); do
    stats=$(LC_ALL=C msgfmt --statistics -o /dev/null "$work/po/$code.po" 2>&1)
    case $stats in
    *fuzzy* | *untranslated*) fail "po/$code.po: $stats" ;;
    esac
done
[ $status -eq 0 ] && echo PASS
exit $status
