# Sourced by the scripts that make pictures: `needs SCRIPT COMMAND:PACKAGE...`
# stops with the apt-get line that installs whichever commands are missing.
needs() {
    script=$1
    shift
    missing=""
    for pair in "$@"; do
        command -v "${pair%%:*}" >/dev/null 2>&1 || missing="$missing ${pair#*:}"
    done
    if [ -n "$missing" ]; then
        echo "$script: missing tools; install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
        exit 1
    fi
}
