#!/bin/sh
# test-installer.sh INSTALLER EXE_NAME [COMMAND [ARG...]]
#
# Installs the game's Windows installer under Wine, in a throwaway prefix:
# first as a player on a French Windows does, page by page, checking what the
# pages show (the game's pictures and name, no tool's) and that the last one
# starts the game; then silently over it, as a newer version would be, on an
# English Windows, and again on a French one. Each time it checks what it left
# where: the exe, the licences and the uninstaller in Program Files, the
# Start-menu shortcuts, the Add/Remove Programs entry, their texts in the
# language of that Windows. It also reads the setup program's version
# information in both languages.
# Then, given a COMMAND, runs it with the installed exe's path as its last
# argument (WINEPREFIX and DISPLAY are set for it, so `wine "$exe"` plays the
# installed game). Last, uninstalls silently, as Add/Remove Programs would,
# and checks that nothing is left.
#
# Needs wine (64-bit), imagemagick, localedef (locales) and, without a DISPLAY,
# xvfb-run; WINDOW_PROBE, win64/window-probe.cpp built for Windows, to read
# the version information and the pages.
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
art=$(cd "$(dirname "$0")" && pwd)
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app"
version=$(basename "$installer" | sed -n 's/^rivanelle-\(.*\)-win64-setup\.exe$/\1/p')
# Each language's texts: LOCALE|the shortcut's and the entry's description|the
# uninstaller's shortcut|the setup program's description.
texts="fr_FR.UTF-8|jeu du loup, de la chèvre et du chou|Désinstaller $app|Installation de $app $version
en_US.UTF-8|the game of the wolf, the goat and the cabbage|Uninstall $app|$app $version Setup"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-wine.XXXXXX")
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d "${TMPDIR:-/tmp}/rivanelle-test.XXXXXX")
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Wine speaks the language of LC_MESSAGES, once the locale exists.
mkdir -p "$work/locale"
for locale in fr_FR en_US; do
    localedef -i $locale -f UTF-8 "$work/locale/$locale.UTF-8" >/dev/null 2>&1 ||
        { echo "test-installer: localedef cannot make $locale.UTF-8" >&2; exit 1; }
done
# speaking LOCALE COMMAND...: runs it on a Windows of that language.
speaking() { locale=$1; shift; env LOCPATH="$work/locale" LANG="$locale" LC_ALL= LC_MESSAGES= "$@"; }

drive_c=$WINEPREFIX/drive_c
dir=$drive_c/Program\ Files/$app
programs=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
shortcut=$programs/$app/$app.lnk

failures=0
fail() {
    printf 'FAIL: %s\n' "$*" >&2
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
                "\"InstallLocation\"=\"$(reg_escape "$dir_win")\"" \
                "\"QuietUninstallString\"=\"\\\"$(reg_escape "$dir_win\\Uninstall.exe")\\\" /S\"" \
                "\"Publisher\"=\"$publisher\"" \
                "\"DisplayIcon\"=\"$(reg_escape "$dir_win\\$exe")\"" \
                "\"UninstallString\"=\"\\\"$(reg_escape "$dir_win\\Uninstall.exe")\\\"\"" \
                ${version:+"\"DisplayVersion\"=\"$version\""}; do
        grep -qxF "$line" "$work/uninstall.txt" || fail "$when: the uninstall key lacks $line"
    done
    # The size Windows' list of programs shows: the folder's, in KiB.
    size=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' "$work/uninstall.txt")
    actual=$(du -sk --apparent-size "$dir" | cut -f1)
    if [ -z "$size" ]; then
        fail "$when: the uninstall key has no EstimatedSize"
    elif [ $((0x$size * 20)) -lt $((actual * 19)) ] || [ $((0x$size * 20)) -gt $((actual * 21)) ]; then
        fail "$when: EstimatedSize is $((0x$size)) KiB, the folder holds $actual KiB"
    fi
    check_texts
    if wine reg query "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app" >/dev/null 2>&1; then
        fail "$when: an uninstall key in the registry's 32-bit view"
    fi
}

probe() { wine "$WINDOW_PROBE" "$@" 2>/dev/null | tr -d '\r'; }

# The texts of the language the installer ran in ($language), and no
# uninstaller's shortcut left in another.
check_texts() {
    while IFS='|' read -r locale description uninstall_name setup; do
        if [ "$locale" != "$language" ]; then
            [ ! -e "$programs/$app/$uninstall_name.lnk" ] ||
                fail "$when in $language: a shortcut in another language left: $app\\$uninstall_name.lnk"
            continue
        fi
        grep -qxF "\"Comments\"=\"$description\"" "$work/uninstall.txt" ||
            fail "$when in $language: the uninstall key's Comments is not \"$description\": $(grep '^"Comments"' "$work/uninstall.txt")"
        [ -f "$programs/$app/$uninstall_name.lnk" ] ||
            fail "$when in $language: no shortcut $app\\$uninstall_name.lnk: $(ls "$programs/$app" | tr '\n' ' ')"
        if [ -n "${WINDOW_PROBE:-}" ] && ! probe shortcut "Z:$shortcut" | grep -qxF "Description=$description"; then
            fail "$when in $language: the shortcut's description is not \"$description\": $(probe shortcut "Z:$shortcut")"
        fi
    done <<EOF
$texts
EOF
}
# Runs "$@" until it succeeds, a minute at most.
eventually() {
    tries=0
    while [ $tries -lt 600 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}

# The setup program's own version information, as its Properties show it on
# a Windows of each language.
check_version_information() {
    while IFS='|' read -r locale description uninstall_name setup; do
        speaking "$locale" wine "$WINDOW_PROBE" version "Z:$installer" 2>/dev/null | tr -d '\r' >"$work/version.txt"
        [ -s "$work/version.txt" ] ||
            { fail "the setup program has no version information in $locale"; continue; }
        for line in "ProductName=$app" "ProductVersion=$version" "FileVersion=$version" "CompanyName=$publisher" \
                    "Fixed=$version.0" "FileDescription=$setup"; do
            grep -qxF "$line" "$work/version.txt" || fail "the setup program's version information in $locale lacks $line"
        done
    done <<EOF
$texts
EOF
}

# The installer's window, whatever page it shows (the title ends with the page's).
setup_window() { probe titles | grep -m 1 "^Installation de $app"; }
page_shows() { title=$(setup_window) && probe texts "$title" | grep -qxF "$1"; }
next_page() { probe press "$(setup_window)" 1 || fail "no next page after \"$1\""; }

# looks_like CONTROL_ID|tall PICTURE WHAT: the page's picture control shows
# that picture, as the page stretches it to the control's size.
looks_like() {
    local_rect=$(probe controls "$(setup_window)" | awk -v id="$1" '
        id == "tall" && $6 == "Static" && $5 > 250 { print $4 "x" $5 "+" $2 "+" $3; exit }
        $1 == id { print $4 "x" $5 "+" $2 "+" $3; exit }')
    [ -n "$local_rect" ] || { fail "no picture for the $3"; return; }
    size=$(identify -format '%wx%h' "$2")
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "$local_rect" +repage -resize "$size!" "$work/shown.png"
    difference=$(compare -metric RMSE "$2" "$work/shown.png" null: 2>&1 | sed -n 's/.*(\(.*\))/\1/p')
    awk -v d="${difference:-1}" 'BEGIN { exit !(d < 0.1) }' ||
        fail "the $3 is not the game's picture (difference ${difference:-none})"
}

no_tool_banner() {
    if probe texts "$(setup_window)" | grep -q "Nullsoft"; then
        fail "the $1 page names the tool: $(probe texts "$(setup_window)" | grep Nullsoft)"
    fi
}

# Page by page, in French, as a French Windows shows it; the last page's box,
# ticked, starts the game.
install_by_pages() {
    speaking fr_FR.UTF-8 wine "$installer" >"$work/pages.log" 2>&1 &
    eventually page_shows "Bienvenue dans le programme d'installation de $app" ||
        { fail "no French welcome page: $(setup_window) $(probe texts "$(setup_window)" | head -n 3)"; return; }
    looks_like tall "$art/installer-welcome.bmp" "welcome page's picture"
    no_tool_banner welcome
    next_page welcome
    eventually page_shows "Choisissez le dossier d'installation" || { fail "no folder page"; return; }
    looks_like 1046 "$art/installer-header.bmp" "header's picture"
    page_shows "$app $version" || fail "the pages do not carry the game's name and version: $(probe texts "$(setup_window)")"
    no_tool_banner folder
    next_page folder
    eventually page_shows "Choisissez un dossier dans le menu Démarrer" || { fail "no Start-menu page"; return; }
    no_tool_banner Start-menu
    next_page Start-menu
    eventually page_shows "Lancer $app" || { fail "the last page offers no « Lancer $app »"; return; }
    no_tool_banner last
    looks_like tall "$art/installer-welcome.bmp" "last page's picture"
    next_page last
    eventually eval 'probe titles | grep -qxF "$app"' || { fail "« Lancer $app » did not start the game"; return; }
    probe close "$app" || true
    eventually eval '! probe titles | grep -qxF "$app"' || fail "the game started from the last page did not close"
    wait
}

start=$(now)
wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
echo "test-installer: Wine prefix made in $(since "$start")"
snapshot "$work/before.txt"

# install WHEN LOCALE: installs silently on a Windows of that language and
# checks what that left, as "WHEN".
install() {
    start=$(now)
    status=0
    speaking "$2" wine "$installer" /S || status=$?
    echo "test-installer: $1 in $2 in $(since "$start") (exit status $status)"
    [ "$status" = 0 ] || fail "the installer exited with $status when $1"
    when=$1
    language=$2
    check_installed
}

if [ -n "${WINDOW_PROBE:-}" ]; then
    check_version_information
    start=$(now)
    install_by_pages
    echo "test-installer: installed page by page in $(since "$start")"
    when="installed page by page"
    language=fr_FR.UTF-8
    check_installed
else
    echo "test-installer: no WINDOW_PROBE: the version information and the pages left unchecked"
fi

# Each install first runs the uninstaller it finds registered, and waits: here
# in another language than the one that installed.
install installed en_US.UTF-8
if [ -d "$dir" ]; then
    echo "test-installer: installed in $dir_win:"
    (cd "$dir" && find . -type f | sort | sed 's/^\.\//  /')
fi

install "installed again over it" fr_FR.UTF-8

if [ $# -gt 0 ]; then
    start=$(now)
    status=0
    "$@" "$dir/$exe" || status=$?
    echo "test-installer: $1 done in $(since "$start") (exit status $status)"
    [ "$status" = 0 ] || fail "$* \"$dir/$exe\" exited with $status"
fi

# As deployment tools do: the registered silent command. The uninstaller
# copies itself to Temp, starts the copy and exits at once; the copy's end is
# the end of the last process in the prefix. On an English Windows, what the
# French one installed.
start=$(now)
uninstaller=$(sed -n 's/^"QuietUninstallString"="\\"\(.*\)\\" \/S"$/\1/p' "$work/uninstall.txt" | sed 's/\\\\/\\/g')
status=0
speaking en_US.UTF-8 wine "${uninstaller:-$dir_win\\Uninstall.exe}" /S || status=$?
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
