#!/bin/sh
# wine-run.sh [--headless] PREFIX [PROGRAM [ARGUMENT...]]
# Runs a Windows program under Wine in the Wine prefix PREFIX, made on first
# use (once, whoever comes first: suites start side by side); without a
# program, only makes the prefix. Wine's own messages are left out, and
# nothing asks to install Mono or Gecko. A --headless prefix has Wine's null
# display driver, for programs that need no screen: Qt still makes hidden
# windows for its own messages, which Wine cannot make without a driver.
set -eu
headless=
if [ "${1:-}" = --headless ]; then headless=1; shift; fi
prefix=$1; shift
export WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$prefix/.made" ]; then
    mkdir -p "$prefix"
    (
        flock 9
        if [ ! -f "$prefix/.made" ]; then
            wineboot -i >/dev/null 2>&1
            if [ -n "$headless" ]; then
                wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
            fi
            wineserver -w
            touch "$prefix/.made"
        fi
    ) 9>"$prefix.lock"
fi
[ $# -gt 0 ] || exit 0
exec wine "$@"
