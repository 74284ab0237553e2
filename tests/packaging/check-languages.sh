#!/usr/bin/env bash
# A new language takes a po/CODE.po and a line in po/LINGUAS, nothing else:
# in a copy of the sources, configured and built once, German is added to
# po/LINGUAS and the next build alone translates everything into it. Dutch has
# its file but no line, so nothing is made of it; Spanish has only the menu
# entry and the metadata translated, so its manual page is left out and the
# rest still builds and installs.
#   check-languages.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

copy=$work/src tree=$work/build root=$work/root
mkdir -p "$copy"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf -) | tar -C "$copy" -xf -

# English texts under other names: the check is where they go, not what they say.
as_language() { sed "s/^\"Language: en\\\\n\"$/\"Language: $1\\\\n\"/" "$copy/po/en.po" >"$copy/po/$1.po"; }
as_language nl
as_language es
msggrep -N 'packaging/*.desktop.in' -N 'packaging/*.metainfo.xml' -o "$copy/po/es.po" "$copy/po/es.po"
echo es >>"$copy/po/LINGUAS"

build() {
    cmake --build "$tree" --target installed_docs >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build"; }
}
cmake -S "$copy" -B "$tree" -DBUILD_TESTING=OFF -DRIVANELLE_PACKAGING_TRANSLATIONS=ON >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configure"; }
build
grep -q 'Manual page left out' "$work/build.log" || fail "the build does not say the Spanish page is left out"
as_language de
echo de >>"$copy/po/LINGUAS"
build

# The packaging's files alone, without the game, which is not built here.
DESTDIR=$root cmake -DCMAKE_INSTALL_PREFIX=/usr -P "$tree/packaging/cmake_install.cmake" >/dev/null ||
    fail "install"
share=$root/usr/share
desktop=$share/applications/io.github.rivanelle.Rivanelle.desktop
metainfo=$share/metainfo/io.github.rivanelle.Rivanelle.metainfo.xml
for lang in en es de; do
    grep -q "^Comment\[$lang\]=" "$desktop" || fail "desktop entry has no Comment[$lang]"
    grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "metainfo has no summary in $lang"
    grep -q "<lang>$lang</lang>" "$metainfo" || fail "metainfo does not list $lang"
done
for lang in en de; do
    gzip -t "$share/man/$lang/man6/rivanelle.6.gz" || fail "no $lang manual page"
done
[ ! -e "$share/man/es" ] || fail "the Spanish page, too little translated, is installed"
! grep -q '\[nl\]\|"nl"\|<lang>nl' "$desktop" "$metainfo" || fail "Dutch, not in po/LINGUAS, is in the entry or the metadata"
[ ! -e "$share/man/nl" ] || fail "Dutch, not in po/LINGUAS, has a manual page"
echo "languages OK"
