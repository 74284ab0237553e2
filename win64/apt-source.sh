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
(cd "$dir" && apt-get "$@" source -qq --only-source "$package=$version")
