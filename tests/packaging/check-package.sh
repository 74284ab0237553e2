#!/usr/bin/env bash
# Builds the Debian package from the build tree and inspects it: its control
# data (name, real dependencies) and its contents (where every file lands).
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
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
depends=$(field Depends)
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 fonts-liberation2; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done

contents=$(dpkg-deb -c "$deb")
echo "$contents"
has() {
    grep -Eq "^$1 root/root .* \./$2$" <<<"$contents" || fail "package lacks $2 ($1, root/root)"
}
has '-rwxr-xr-x' usr/bin/rivanelle
has '-rw-r--r--' "usr/share/applications/$id.desktop"
has '-rw-r--r--' "usr/share/metainfo/$id.metainfo.xml"
for size in 32 48 64 128 256; do
    has '-rw-r--r--' "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
has '-rw-r--r--' "usr/share/icons/hicolor/scalable/apps/$id.svg"
has '-rw-r--r--' usr/share/doc/rivanelle/copyright

# The packaged program finds every library it links against.
dpkg-deb -x "$deb" "$work/root"
if ldd "$work/root/usr/bin/rivanelle" | grep -q 'not found'; then
    fail "unresolved libraries: $(ldd "$work/root/usr/bin/rivanelle" | grep 'not found')"
fi
echo "package OK"
