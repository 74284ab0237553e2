#!/bin/sh
# apt-source.sh PACKAGE VERSION DIR
# Fetches and unpacks Debian's source of PACKAGE at VERSION into DIR with apt,
# which checks its signatures, through a source list of its own: the
# machine's apt configuration is left alone.
set -eu
package=$1 version=$2 dir=$3
. /etc/os-release
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
mkdir -p "$dir/apt/lists/partial"
printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' \
    "$mirror" "$VERSION_CODENAME" >"$dir/apt/sources.list"
set -- -o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$dir/apt/lists" -o APT::Sandbox::User=root
apt-get "$@" update -qq
(cd "$dir" && apt-get "$@" source -qq --only-source "$package=$version") && exit 0

# A mirror may hold a security update's tarballs but not its .dsc. The index
# apt has checked gives each file's checksum: fetch the tarballs against those
# sums, unpack the upstream one and apply Debian's patches as dpkg-source would.
echo "no .dsc for $package $version: unpacking its tarballs by hand" >&2
(cd "$dir" && apt-get "$@" source --print-uris -qq --only-source "$package=$version") >"$dir/uris"
while read -r uri name _size sum; do
    case $name in *.dsc) continue ;; esac
    uri=${uri#\'} uri=${uri%\'}
    /usr/lib/apt/apt-helper download-file "$uri" "$dir/$name" "$sum"
done <"$dir/uris"
upstream=${version#*:} upstream=${upstream%-*}
src="$dir/$package-$upstream"
mkdir "$dir/orig"
tar -C "$dir/orig" -xf "$dir/${package}_$upstream.orig.tar."*
top=$(find "$dir/orig" -mindepth 1 -maxdepth 1)
[ "$(printf '%s\n' "$top" | wc -l)" -eq 1 ] && [ -d "$top" ] || { echo "unexpected layout in the $package tarball" >&2; exit 1; }
mv "$top" "$src"
tar -C "$src" -xf "$dir/${package}_${version#*:}.debian.tar."*
if [ -f "$src/debian/patches/series" ]; then
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$src/debian/patches/series" | while read -r patch _opts; do
        patch -s -p1 -d "$src" <"$src/debian/patches/$patch"
    done
fi
