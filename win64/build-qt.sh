#!/bin/sh
# build-qt.sh PREFIX
# Builds a static Qt for 64-bit Windows into PREFIX, from Debian's own source of
# the host's Qt (so apt checks its signatures, and the host's moc, rcc and uic
# match it). Only the modules and features the game and its tests use: the
# build takes about an hour on two cores, once per machine.
set -eu
prefix=${1:?usage: build-qt.sh PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
work=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-qt-win64.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A private source list, so the machine's own apt configuration is left alone.
. /etc/os-release
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
mkdir -p "$work/apt/lists/partial"
printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' \
    "$mirror" "$VERSION_CODENAME" >"$work/apt/sources.list"
apt_opts="-o Dir::Etc::SourceList=$work/apt/sources.list -o Dir::Etc::SourceParts=/nonexistent
          -o Dir::State::Lists=$work/apt/lists -o APT::Sandbox::User=root"
# shellcheck disable=SC2086
apt-get $apt_opts update -qq
# shellcheck disable=SC2086
(cd "$work" && apt-get $apt_opts source -qq --only-source "qt6-base=$version")
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' -o -maxdepth 1 -type d -name 'qtbase-*' | head -n 1)
[ -d "$src" ] || { echo "no qt6-base source unpacked in $work" >&2; exit 1; }

mkdir "$work/build"
cd "$work/build"
"$src/configure" -prefix "$prefix" \
    -release -static -static-runtime -nomake tests -nomake examples \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -gif \
    -no-opengl -no-dbus -no-icu -no-zstd \
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent \
    -no-feature-xml -no-feature-vulkan -no-feature-tabletevent \
    -qt-host-path /usr -- \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/cmake \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DRIVANELLE_WIN64_QT="$prefix" \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF
cmake --build . --parallel "$jobs"
cmake --install .
