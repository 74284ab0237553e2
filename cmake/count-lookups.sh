# count-lookups.sh LDD LIBRARY
# How many of the symbol lookups made in loading LIBRARY and everything it
# loads end in each library: "count path" lines, most first.
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
LD_DEBUG=bindings LD_DEBUG_OUTPUT="$work/lookups" "$1" -r "$2" >/dev/null 2>&1
# ldd is a script: the largest log is the loader's own run on LIBRARY.
log=$(ls -S "$work"/lookups.* 2>/dev/null | head -n 1)
[ -n "$log" ] || exit 1
sed -n 's/^ *[0-9]*:[[:space:]]*binding file [^ ]* \[[0-9]*\] to \([^ ]*\) \[.*/\1/p' "$log" |
    sort | uniq -c | sort -rn | sed 's/^ *//'
