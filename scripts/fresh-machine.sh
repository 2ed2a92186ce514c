#!/usr/bin/env bash
# Runs a command as root on a freshly made Debian 12 machine, as a newcomer would meet it:
# a minimal root made with debootstrap (--variant=minbase bookworm) holding a clean clone of
# this repository's committed state (HEAD), nothing else installed.
#
#   fresh-machine.sh [COMMAND...]   runs COMMAND in the clone (default: bash scripts/test.sh)
#   fresh-machine.sh --window       runs bash scripts/run.sh there, showing the floating window
#                                   on this machine's $DISPLAY, until the program ends
#
# Needs root, debootstrap (installed when missing) and unshare. The command runs in mount and
# PID namespaces of its own, so that nothing it mounts or starts outlives it, however it ends;
# the root is deleted afterwards. The root shares this machine's network, so its servers take
# ports here. It has what a booted machine has and a bare chroot lacks: /proc, /sys (read-only),
# /dev with /dev/pts and /dev/shm, a tmpfs /run, a resolver, a machine id of its own, and "/"
# as a mount of its own in /proc/self/mountinfo.
#
# Kept between runs, outside the checkout, in TOLVANE_FRESH_CACHE (default
# /var/cache/tolvane-fresh-root): the untouched debootstrap result as a tarball (made anew after
# 30 days) and the downloaded .deb files, which each root's apt finds in its archive cache.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${TOLVANE_FRESH_CACHE:-/var/cache/tolvane-fresh-root}
mirror=${TOLVANE_FRESH_MIRROR:-http://deb.debian.org/debian}
base=$cache/bookworm-minbase-$(dpkg --print-architecture 2>/dev/null || echo amd64).tar

fail() {
    echo "fresh-machine: $*" >&2
    exit 1
}

command=(bash scripts/test.sh)
window=
if [[ ${1:-} == --window ]]; then
    [[ $# -eq 1 ]] || fail "--window takes no command"
    [[ -n ${DISPLAY:-} ]] || fail "--window needs DISPLAY, the display to show the window on"
    window=1
    command=(bash scripts/run.sh)
elif (($#)); then
    command=("$@")
fi

[[ $(id -u) -eq 0 ]] || fail "cannot make the root: this needs root (debootstrap, chroot, mounts)"
command -v unshare >/dev/null || fail "cannot make the root: unshare (util-linux) is missing"
if ! PATH="$PATH:/usr/sbin:/sbin" command -v debootstrap >/dev/null; then
    # shellcheck source=scripts/common.sh
    source "$repo/scripts/common.sh"
    install_packages debootstrap || fail "cannot make the root: debootstrap could not be installed"
fi
export PATH="$PATH:/usr/sbin:/sbin"

commit=$(git -C "$repo" rev-parse HEAD) || fail "$repo is not a git checkout"
if [[ -n $(git -C "$repo" status --porcelain --untracked-files=no) ]]; then
    echo "fresh-machine: note: uncommitted changes are not in the clone; it holds $commit" >&2
fi

started=$SECONDS
elapsed() { echo "$((SECONDS - started)) s"; }

mkdir -p "$cache/archives" "$cache/debootstrap" ||
    fail "cannot make the root: cannot write its cache $cache"
# One run at a time makes the tarball; the others wait for it.
exec {lock}>"$cache/lock"
flock "$lock"
if [[ ! -s $base ]] || [[ -n $(find "$base" -mtime +30) ]]; then
    echo "fresh-machine: making a Debian 12 root with debootstrap from $mirror"
    made=$(mktemp -d /var/tmp/tolvane-debootstrap.XXXXXX)
    if ! debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$made" "$mirror" \
        >"$made.log" 2>&1; then
        tail -n 30 "$made.log" >&2
        rm -rf "$made"
        fail "cannot make the root: debootstrap failed (its log: $made.log)"
    fi
    if ! tar -C "$made" --numeric-owner -cf "$base.partial" . || ! mv "$base.partial" "$base"; then
        rm -rf "$made" "$base.partial"
        fail "cannot keep the root in $base"
    fi
    rm -rf "$made" "$made.log"
fi
exec {lock}>&-

# share_packages FROM TO: links the .deb files of FROM that TO lacks into TO (copies them when
# the two are on different file systems)
share_packages() {
    local link=()
    if [[ $(stat -c %d "$1") == "$(stat -c %d "$2")" ]]; then link=(-l); fi
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -n "${link[@]}" -t "$2" {} +
}

work=$(mktemp -d /var/tmp/tolvane-fresh.XXXXXX) || fail "cannot make the root: /var/tmp is not writable"
namespace=
cleanup() {
    # unshare ignores SIGTERM while its child runs; killed, its --kill-child ends the
    # namespace's first process, and with it every other one
    if [[ -n $namespace ]]; then
        kill -KILL "$namespace" 2>/dev/null || true
        wait "$namespace" 2>/dev/null || true
    fi
    if [[ -d ${archives:-} ]]; then
        share_packages "$archives" "$cache/archives" || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

machine=$work/root
mkdir "$machine"
tar -C "$machine" --numeric-owner -xpf "$base" || fail "cannot make the root: $base does not unpack"
# debootstrap's target was a private temporary folder; a machine's "/" is open to all users
chmod 755 "$machine"
# The cached packages, as links: each run has an archive cache of its own, so that runs side by
# side do not wait on one apt lock, and what a run downloads is linked back for the next ones.
archives=$machine/var/cache/apt/archives
share_packages "$cache/archives" "$archives" || fail "cannot make the root: cannot give it the cached packages"
cat >"$machine/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
# The root is thrown away after the run: dpkg need not wait for each file to reach the disk.
echo force-unsafe-io >"$machine/etc/dpkg/dpkg.cfg.d/tolvane-unsafe-io"
# A booted machine has a machine id, written by systemd at its first boot; libdbus reads it.
tr -d '-' </proc/sys/kernel/random/uuid >"$machine/etc/machine-id"
cat /etc/resolv.conf >"$machine/etc/resolv.conf"
# as the installer writes it; minbase has none
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
    "$(cat "$machine/etc/hostname")" >"$machine/etc/hosts"
if ! git clone --quiet --no-hardlinks "$repo" "$machine/root/tolvane" ||
    ! git -C "$machine/root/tolvane" checkout --quiet --detach "$commit"; then
    fail "cannot make the root: the clone of $repo failed"
fi
if [[ -n $window ]]; then
    cookies=${XAUTHORITY:-$HOME/.Xauthority}
    if [[ -r $cookies ]]; then cp "$cookies" "$machine/root/.Xauthority"; fi
fi
echo "fresh-machine: root made in $(elapsed), holding $commit"

# Runs in the new namespaces as their first process: mounts what a machine has, then runs the
# command in the root. Its end ends every process the command left.
enter() {
    local machine=$1
    shift
    set -e
    # "/" in /proc/self/mountinfo, as on a machine (QStorageInfo looks the root up there)
    mount --bind "$machine" "$machine"
    mount -t proc proc "$machine/proc"
    mount -t sysfs -o ro sysfs "$machine/sys"
    mount -t tmpfs -o mode=755,nosuid tmpfs "$machine/dev"
    local node
    for node in null zero full random urandom tty; do
        touch "$machine/dev/$node"
        mount --bind "/dev/$node" "$machine/dev/$node"
    done
    ln -s /proc/self/fd "$machine/dev/fd"
    ln -s /proc/self/fd/0 "$machine/dev/stdin"
    ln -s /proc/self/fd/1 "$machine/dev/stdout"
    ln -s /proc/self/fd/2 "$machine/dev/stderr"
    mkdir "$machine/dev/pts" "$machine/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$machine/dev/pts"
    ln -s pts/ptmx "$machine/dev/ptmx"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$machine/dev/shm"
    mount -t tmpfs -o mode=755,nosuid,nodev tmpfs "$machine/run"
    mkdir -m 1777 "$machine/run/lock"
    local environment=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "TERM=${TERM:-dumb}")
    local name
    for name in CI DISPLAY $(compgen -v TOLVANE_TEST_); do
        if [[ -n ${!name:-} ]]; then environment+=("$name=${!name}"); fi
    done
    chroot "$machine" /usr/bin/env -i "${environment[@]}" \
        bash -c 'cd /root/tolvane && exec "$@"' _ "$@"
}

[[ -n $window ]] || unset DISPLAY
# in the background, so that a signal ends it at once; with this script's input, not /dev/null
# (the braces keep the silenced error output to this one line)
{ exec {input}<&0; } 2>/dev/null || exec {input}</dev/null
unshare --mount --pid --fork --kill-child --mount-proc \
    bash -c "$(declare -f enter); enter \"\$@\"" _ "$machine" "${command[@]}" <&"$input" &
namespace=$!
status=0
wait "$namespace" || status=$?
namespace=
echo "fresh-machine: '${command[*]}' ended with status $status after $(elapsed)"
exit "$status"
