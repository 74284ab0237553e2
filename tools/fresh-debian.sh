#!/usr/bin/env bash
# fresh-debian.sh SUITE [COMMAND]
# Runs COMMAND (default: make test) as a newcomer would on a brand-new Debian
# SUITE (bookworm or trixie) that has only build-essential, cmake, git and
# python3: in a chroot, as root, from a fresh clone of the checkout's committed
# HEAD. Exit status: COMMAND's, or 2 if the root could not be made.
#
# The minimal root is made once with debootstrap under $FRESH_CACHE
# (/var/cache/rivanelle-fresh/SUITE) and made again when older than
# $FRESH_MAX_AGE_DAYS (7); each run works on a copy of it under $FRESH_WORK
# (/var/tmp), removed afterwards. Packages come from this machine's Debian
# mirror, or $MIRROR. Needs root, debootstrap and debian-archive-keyring.
set -euo pipefail

usage() { echo "usage: $0 bookworm|trixie [COMMAND]" >&2; exit 2; }
if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
suite=$1
case $suite in bookworm | trixie) ;; *) usage ;; esac
cmd=${2:-make test}
[ "$(id -u)" -eq 0 ] || { echo "$0 needs root (debootstrap, chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "$0 needs debootstrap" >&2; exit 2; }
# Everything below runs in a mount namespace of its own: what it mounts never
# propagates to the host's mounts, and goes away with the run.
if [ -z "${RIVANELLE_FRESH_NS:-}" ]; then
    RIVANELLE_FRESH_NS=1 exec unshare --mount --propagation private "$BASH" "$0" "$@"
fi

top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
head=$(git -C "$top" rev-parse HEAD)
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
    echo "note: uncommitted changes stay out; the run uses the committed $head"

cache=${FRESH_CACHE:-/var/cache/rivanelle-fresh}
base=$cache/$suite
log=$cache/$suite.log
max_age=${FRESH_MAX_AGE_DAYS:-7}
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

# The first Debian archive (a URI ending in /debian) that apt here reads from,
# in either format of its sources.
host_mirror() {
    local path=$1
    {
        awk -v RS= '{
                n = split($0, line, "\n"); deb = 0; off = 0; uris = ""
                for (i = 1; i <= n; i++) {
                    if (line[i] ~ /^Types:/ && (line[i] " ") ~ /[: ]deb /) deb = 1
                    if (line[i] ~ /^Enabled: *no/) off = 1
                    if (sub(/^URIs: */, "", line[i])) uris = line[i]
                }
                if (deb && !off) print uris
            }' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
        awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; break } }' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
    } | grep -m 1 -E "/$path/?\$" | sed 's,/$,,'
}
mirror=${MIRROR:-$(host_mirror debian || true)}
mirror=${mirror:-http://deb.debian.org/debian}
security=${SECURITY_MIRROR:-$(host_mirror debian-security || true)}
security=${security:-${mirror%/debian}/debian-security}

# One run at a time makes or copies the cached root.
mkdir -p "$cache"
exec 9>"$cache/$suite.lock"
flock 9

if [ ! -f "$base/.made" ] || [ -n "$(find "$base/.made" -mtime "+$max_age")" ]; then
    step "making a minimal Debian $suite in $base from $mirror (log: $log)"
    rm -rf --one-file-system "$base.new"
    if ! debootstrap --variant=minbase "$suite" "$base.new" "$mirror" >"$log" 2>&1; then
        tail -n 20 "$log"; echo "debootstrap failed: see $log" >&2; exit 2
    fi
    # What a Debian installer writes: the release, its updates and its
    # security fixes.
    rm -f "$base.new/etc/apt/sources.list"
    cat >"$base.new/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    cp /etc/resolv.conf "$base.new/etc/resolv.conf"
    mount -t proc proc "$base.new/proc"
    if ! chroot "$base.new" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c 'apt-get update -qq && apt-get upgrade -y -qq &&
               apt-get install -y -qq build-essential cmake git python3 ca-certificates && apt-get clean' \
        >>"$log" 2>&1; then
        tail -n 20 "$log"; echo "installing the tools failed: see $log" >&2; exit 2
    fi
    umount "$base.new/proc"
    touch "$base.new/.made"
    rm -rf --one-file-system "$base"
    mv "$base.new" "$base"
fi

work=$(realpath "$(mktemp -d "${FRESH_WORK:-/var/tmp}/rivanelle-fresh-$suite.XXXXXX")")
root=$work/root
cleanup() {
    local rc=$? proc
    # Whatever the command left running in the root (an X server, a bus).
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" != "$root" ] || kill -KILL "${proc#/proc/}" 2>/dev/null || true
    done
    umount -R "$root/proc" "$root/sys" "$root/dev" 2>/dev/null || true
    # Never remove through a mount that is still there.
    if grep -qF " $root/" /proc/self/mounts; then
        echo "mounts left under $root; not removing it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step "copying the root to $root"
cp -a "$base" "$root"
exec 9>&-
cp /etc/resolv.conf "$root/etc/resolv.conf"
step "cloning $head"
git clone -q "$top" "$root/root/rivanelle"
git -C "$root/root/rivanelle" checkout -q --detach "$head"

# What Xvfb and the tests need of a running system, mounted in a mount
# namespace of this run's own (made above), so none of it reaches the host's
# mounts, and all of it goes with the run. /tmp stays the root's own, on disk:
# the packaging checks build whole trees there.
mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

step "running on Debian $suite: $cmd"
# In the background, so a signal to this script cleans up at once, not when
# the command ends.
rc=0
chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/rivanelle && $cmd" &
wait $! || rc=$?
step "Debian $suite: '$cmd' exited $rc"
exit "$rc"
