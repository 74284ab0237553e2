#!/bin/sh
# build-qt.sh PREFIX
# Builds a static Qt for 64-bit Windows into PREFIX, from Debian's own source of
# the host's Qt (so apt checks its signatures, and the host's moc, rcc and uic
# match it). Only the modules and features the game and its tests use: the
# build is made once per machine.
set -eu
prefix=${1:?usage: build-qt.sh PREFIX}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
work=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-qt-win64.XXXXXX")
trap 'rm -rf "$work"' EXIT

sh "$here/apt-source.sh" qt6-base "$version" "$work"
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
