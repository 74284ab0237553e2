#!/usr/bin/env bash
# Builds the Debian package twice from the same sources and checks that the
# two files are the same to the byte. The two builds differ in everything a
# second machine could change: the path of the sources and of the build tree,
# and the time stamps of the checked-out files.
#   check-reproducible.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
# KEEP=1 keeps both trees for a look.
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The time of the last commit, as cpack takes it in a checkout; the copies
# below have no history of their own.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

# Copies the tracked and new files of the checkout (what the next commit
# holds), then builds only what the package needs and packs it.
package() {
    local copy=$1 tree=$2 stamp=$3
    mkdir -p "$copy"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf -) | tar -C "$copy" -xf -
    find "$copy" -exec touch -h -d "$stamp" {} +
    {
        cmake -S "$copy" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DRIVANELLE_PACKAGING_TRANSLATIONS=ON &&
        cmake --build "$tree" -j "$(nproc)" --target rivanelle installed_docs &&
        (cd "$tree" && cpack -B "$tree/out")
    } >"$tree.log" 2>&1 || { cat "$tree.log"; fail "build in $tree"; }
    ls "$tree"/out/rivanelle_*.deb
}

first=$(package "$work/a/src" "$work/a/build" "2001-02-03 04:05:06")
second=$(package "$work/another-place/rivanelle" "$work/another-place/rivanelle/obj" "2022-12-31 23:59:59")
echo "built $first and $second"
if ! cmp "$first" "$second"; then
    for deb in "$first" "$second"; do
        mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
    done
    diff -r "$first.x" "$second.x" >&2 || true
    fail "two builds of the same sources differ"
fi
echo "identical: $(sha256sum <"$first" | cut -d' ' -f1)"
