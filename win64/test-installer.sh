#!/bin/sh
# test-installer.sh INSTALLER EXE_NAME [COMMAND [ARG...]]
#
# Installs the game's Windows installer silently under Wine, in a throwaway
# prefix, and checks what it left where: the exe, the licences and the
# uninstaller in Program Files, the Start-menu shortcut, the Add/Remove
# Programs entry. Installs it again over itself, as a newer version would be.
# Then, given a COMMAND, runs it with the installed exe's path as its last
# argument (WINEPREFIX and DISPLAY are set for it, so `wine "$exe"` plays the
# installed game). Last, uninstalls silently, as Add/Remove Programs would,
# and checks that nothing is left.
#
# Needs wine (64-bit) and, without a DISPLAY, xvfb-run.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 INSTALLER EXE_NAME [COMMAND [ARG...]]" >&2
    exit 2
fi
installer=$(realpath "$1")
exe=$2
shift 2
[ -f "$installer" ] || { echo "test-installer: no installer $installer" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$installer" "$exe" "$@"
fi

# What the installer is meant to make.
app=Rivanelle
publisher="l'équipe Rivanelle"
dir_win="C:\\Program Files\\$app"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app"
version=$(basename "$installer" | sed -n 's/^rivanelle-\(.*\)-win64-setup\.exe$/\1/p')

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-wine.XXXXXX")
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-test.XXXXXX")
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

drive_c=$WINEPREFIX/drive_c
dir=$drive_c/Program\ Files/$app
programs=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
shortcut=$programs/$app/$app.lnk

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }

# reg.exe prints in the console's code page: its exports are UTF-16.
export_key() {
    wine reg export "$1" "$work/key.reg" /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
}
reg_escape() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
# What installing must not leave behind, whatever its name.
snapshot() {
    {
        echo "== Program Files"; ls -A "$drive_c/Program Files"
        echo "== Start menu"; (cd "$programs" && find . | sort)
        echo "== HKLM\\Software"; wine reg query 'HKLM\Software' | tr -d '\r'
        echo "== HKCU\\Software"; wine reg query 'HKCU\Software' | tr -d '\r'
        echo "== Uninstall"; wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | tr -d '\r'
    } >"$1" 2>&1
}

check_installed() {
    if [ "$(head -c 2 "$dir/$exe" 2>/dev/null)" != MZ ]; then
        fail "$when: no program $dir_win\\$exe"
    fi
    [ -f "$dir/Uninstall.exe" ] || fail "$when: no uninstaller in $dir_win"
    # Each licence by its text, wherever the folder puts it.
    for text in "Permission is hereby granted" "CC BY 4.0" \
                "GNU LESSER GENERAL PUBLIC LICENSE" "GNU GENERAL PUBLIC LICENSE" \
                "winpthreads"; do
        grep -rqF "$text" "$dir" --include='*.txt' || fail "$when: no licence text with \"$text\" in $dir_win"
    done
    grep -qF "LGPL" "$dir/README.txt" 2>/dev/null || fail "$when: no README.txt naming the LGPL"
    if [ ! -f "$shortcut" ]; then
        fail "$when: no Start-menu shortcut $app\\$app.lnk"
    elif ! grep -aqF "$dir_win\\$exe" "$shortcut"; then
        fail "$when: the shortcut does not start $dir_win\\$exe"
    fi

    if ! export_key "$uninstall_key" >"$work/uninstall.txt"; then
        fail "$when: no uninstall key $uninstall_key"
        return
    fi
    # One line each, as reg.exe exports them: backslashes and quotes escaped.
    for line in "\"DisplayName\"=\"$app\"" \
                "\"Publisher\"=\"$publisher\"" \
                "\"DisplayIcon\"=\"$(reg_escape "$dir_win\\$exe")\"" \
                "\"UninstallString\"=\"\\\"$(reg_escape "$dir_win\\Uninstall.exe")\\\"\"" \
                ${version:+"\"DisplayVersion\"=\"$version\""}; do
        grep -qxF "$line" "$work/uninstall.txt" || fail "$when: the uninstall key lacks $line"
    done
    if wine reg query "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app" >/dev/null 2>&1; then
        fail "$when: an uninstall key in the registry's 32-bit view"
    fi
}

start=$(now)
wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
echo "test-installer: Wine prefix made in $(since "$start")"
snapshot "$work/before.txt"

# install WHEN: installs silently and checks what that left, as "WHEN".
install() {
    start=$(now)
    status=0
    wine "$installer" /S || status=$?
    echo "test-installer: $1 in $(since "$start") (exit status $status)"
    [ "$status" = 0 ] || fail "the installer exited with $status when $1"
    when=$1
    check_installed
}

install installed
if [ -d "$dir" ]; then
    echo "test-installer: installed in $dir_win:"
    (cd "$dir" && find . -type f | sort | sed 's/^\.\//  /')
fi

# The installer first runs the uninstaller it finds registered, and waits.
install "installed again over it"

if [ $# -gt 0 ]; then
    start=$(now)
    status=0
    "$@" "$dir/$exe" || status=$?
    echo "test-installer: $1 done in $(since "$start") (exit status $status)"
    [ "$status" = 0 ] || fail "$* \"$dir/$exe\" exited with $status"
fi

# As Add/Remove Programs does: the registered command, with /S. The
# uninstaller copies itself to Temp, starts the copy and exits at once; the
# copy's end is the end of the last process in the prefix.
start=$(now)
uninstaller=$(sed -n 's/^"UninstallString"="\\"\(.*\)\\""$/\1/p' "$work/uninstall.txt" | sed 's/\\\\/\\/g')
status=0
wine "${uninstaller:-$dir_win\\Uninstall.exe}" /S || status=$?
wineserver --wait
echo "test-installer: uninstalled in $(since "$start") (exit status $status)"
[ "$status" = 0 ] || fail "the uninstaller exited with $status"
[ ! -e "$dir" ] || fail "uninstalled: $dir_win is still there: $(cd "$dir" && find . | tr '\n' ' ')"
[ ! -e "$programs/$app" ] || fail "uninstalled: the Start-menu folder $app is still there"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "uninstalled: the uninstall key is still there"
fi
snapshot "$work/after.txt"
if ! diff -u "$work/before.txt" "$work/after.txt" >"$work/left.diff"; then
    fail "uninstalled: left behind:"
    sed -n '3,$p' "$work/left.diff" >&2
fi

if [ "$failures" != 0 ]; then
    echo "test-installer: $failures failure(s)" >&2
    exit 1
fi
echo "test-installer: all checks passed"
