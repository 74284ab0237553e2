#!/bin/sh
# cache-qt.sh PREFIX LOG
# Builds the static Qt for Windows into PREFIX unless it is there, one build at
# a time: `make test` may have started it in the background, and a later
# `make windows` then waits for it instead of starting a second one. Built
# beside its final place and moved there whole, so an interrupted build is
# never taken for a finished one.
set -eu
prefix=${1:?usage: cache-qt.sh PREFIX LOG}
log=${2:?usage: cache-qt.sh PREFIX LOG}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
if ! flock -n 9; then
    echo "Waiting for the Qt for Windows being built (log: $log)"
    flock 9
fi
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && exit 0
echo "Building Qt for Windows into $prefix (once per machine, most of an hour; log: $log)"
rm -rf "$prefix.part"
start=$(date +%s)
if ! sh "$here/build-qt.sh" "$prefix.part" >"$log" 2>&1; then
    tail -n 40 "$log"
    exit 1
fi
mv "$prefix.part" "$prefix"
echo "Qt for Windows built in $(( $(date +%s) - start )) s"
