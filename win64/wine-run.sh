#!/bin/sh
# wine-run.sh PREFIX [PROGRAM [ARGUMENT...]]
# Runs a Windows program under Wine in the Wine prefix PREFIX, made on first
# use (once, whoever comes first: suites start side by side); without a
# program, only makes the prefix. Wine's own
# messages are left out, and nothing asks to install Mono or Gecko.
set -eu
prefix=$1; shift
export WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$prefix/.made" ]; then
    mkdir -p "$prefix"
    (
        flock 9
        if [ ! -f "$prefix/.made" ]; then
            wineboot -i >/dev/null 2>&1
            wineserver -w
            touch "$prefix/.made"
        fi
    ) 9>"$prefix.lock"
fi
[ $# -gt 0 ] || exit 0
exec wine "$@"
