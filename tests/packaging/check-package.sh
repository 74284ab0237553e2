#!/usr/bin/env bash
# Builds the Debian package from the build tree and inspects it: its control
# data (name, the dependencies this machine's libraries call for), where every
# file lands, lintian's verdict, and time stamps that are the last commit's.
#   check-package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
id=io.github.rivanelle.Rivanelle
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work" >cpack.log 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/rivanelle_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one rivanelle_*.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

info=$(dpkg-deb -I "$deb")
echo "$info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rivanelle ] || fail "package name"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
[ -n "$(field Maintainer)" ] || fail "no maintainer"

contents=$(dpkg-deb -c "$deb")
echo "$contents"
has() {
    grep -Eq "^$1 root/root .* \./$2$" <<<"$contents" || fail "package lacks $2 ($1, root/root)"
}
has '-rwxr-xr-x' usr/games/rivanelle
has '-rw-r--r--' "usr/share/applications/$id.desktop"
has '-rw-r--r--' "usr/share/metainfo/$id.metainfo.xml"
for size in 32 48 64 128 256; do
    has '-rw-r--r--' "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
has '-rw-r--r--' "usr/share/icons/hicolor/scalable/apps/$id.svg"
has '-rw-r--r--' usr/share/doc/rivanelle/copyright
has '-rw-r--r--' usr/share/doc/rivanelle/changelog.gz
has '-rw-r--r--' usr/share/man/man6/rivanelle.6.gz
for lang in $(sed 's/#.*//' "$src/po/LINGUAS"); do
    has '-rw-r--r--' "usr/share/man/$lang/man6/rivanelle.6.gz"
done
# With its control files (DEBIAN/), so dpkg-shlibdeps sees a package's tree.
dpkg-deb -R "$deb" "$work/root"
game=$work/root/usr/games/rivanelle

# What the packaged program needs, in this Debian release's package names
# (Debian 13 spells libqt6core6 libqt6core6t64), plus the font it loads by name.
# Any warning fails: a library linked but never called, for one, is a
# dependency for nothing.
mkdir -p "$work/shlibs/debian" && touch "$work/shlibs/debian/control"
shlibs=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$game" 2>"$work/shlibdeps.err") ||
    { cat "$work/shlibdeps.err" >&2; fail "dpkg-shlibdeps"; }
if grep -qi warning "$work/shlibdeps.err"; then
    cat "$work/shlibdeps.err" >&2
    fail "dpkg-shlibdeps warns: $(grep -ci warning "$work/shlibdeps.err") warning(s)"
fi
needed=$(sed -n 's/^shlibs:Depends=//p' <<<"$shlibs" | tr ',' '\n' | sed 's/^ *//; s/ .*//')
grep -q '^libqt6widgets6' <<<"$needed" || fail "dpkg-shlibdeps found no Qt library: $needed"
depends=$(field Depends)
for dep in $needed fonts-liberation2; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done

# The changelog names the package's version and maintainer.
changelog=$(zcat "$work/root/usr/share/doc/rivanelle/changelog.gz")
[[ $(head -n 1 <<<"$changelog") == "rivanelle ($(field Version)) "* ]] || fail "changelog's version is not the package's"
grep -qF -- " -- $(field Maintainer)  " <<<"$changelog" || fail "changelog's maintainer is not $(field Maintainer)"

# Every time stamp is the last commit's, so a rebuild gives the same file.
if epoch=$(git -C "$src" log -1 --format=%ct 2>/dev/null); then
    stamp=$(TZ=UTC date -d "@$epoch" '+%F %T')
    others=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | grep -vF " $stamp " || true)
    [ -z "$others" ] || fail "files not dated $stamp, the last commit: $others"
fi

echo "lintian:"
verdict=0
report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || verdict=$?
grep -v 'root privileges' <<<"$report" || true
[ "$verdict" = 0 ] || fail "lintian reports errors or warnings"

# The packaged program finds every library it links against.
if ldd "$game" | grep -q 'not found'; then
    fail "unresolved libraries: $(ldd "$game" | grep 'not found')"
fi
# Only the system's library paths are searched, by the packaged program and by
# the one `make run` starts: an empty run path entry means the working directory.
for program in "$game" "$build/rivanelle"; do
    paths=$(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
    [ -z "$paths" ] || fail "$program has a library run path: $paths"
done
echo "package OK"
