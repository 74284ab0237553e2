#!/bin/sh
# run-test.sh PREFIX SUITE [ARGUMENT...]
# Runs a QtTest suite built for Windows under Wine, in the headless Wine prefix
# PREFIX, and prints its log. Two things Wine and Qt do otherwise: Wine keeps
# the QT_ variables of the environment from Windows programs, so they are set
# again inside, by a batch file; and without a console Qt sends the log to the
# debugger's channel, so it goes to a file.
set -u
prefix=$1; shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
{
    echo '@echo off'
    env | grep '^QT_' | sed 's/^/set /'
    printf '"%s"' "$(windows "$(realpath "$1")")"
    shift
    for argument in "$@"; do printf ' "%s"' "$argument"; done
    printf ' -o "%s",txt\n' "$(windows "$work/log")"
    echo 'exit /b %ERRORLEVEL%'
} | sed 's/$/\r/' >"$work/run.cmd"
status=0
sh "$(dirname "$0")/wine-run.sh" --headless "$prefix" cmd /c "$(windows "$work/run.cmd")" || status=$?
cat "$work/log" 2>/dev/null
# cmd does not always hand the suite's status on: the log's totals tell it.
grep -q '^Totals: [0-9]* passed, 0 failed' "$work/log" 2>/dev/null || [ "$status" != 0 ] || status=1
exit "$status"
