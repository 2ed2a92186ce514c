#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 made with debootstrap, as a user would, and
# starts both programs there as a new user with a fresh home on a display of their own. Passes
# when the floating window (41 × 41) and kestrup's window appear. Needs root and the network;
# takes a few minutes, so it is run on demand, not by the test command.
#   try-on-clean-debian.sh PACKAGE.deb [ROOT-FOLDER]
# ROOT-FOLDER keeps the clean system for another run (made when missing); by default a
# temporary one is made and removed.
set -euo pipefail
deb=$(realpath "$1")
system=${2:-}
[[ -f $deb ]] || { echo "no package: $deb" >&2; exit 2; }
((EUID == 0)) || { echo "run as root: debootstrap and chroot need it" >&2; exit 2; }

work=$(mktemp -d)
[[ -n $system ]] || system=$work/system
mounts=()
background=()
cleanup() {
  ((${#background[@]})) && kill "${background[@]}" 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  # never remove through a mount that is still there: it would reach the host's /dev
  if grep -q " $work/" /proc/mounts; then
    echo "left $work in place: part of it is still mounted" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
if [[ ! -x $system/usr/bin/apt-get ]]; then
  echo "== debootstrap bookworm into $system"
  debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian >"$work/debootstrap.log" ||
    { tail -n 20 "$work/debootstrap.log"; exit 1; }
fi

bind() {
  mkdir -p "$system$1"
  mount --bind "$1" "$system$1"
  mounts+=("$system$1")
}
mount -t proc proc "$system/proc"
mounts+=("$system/proc")
bind /dev
bind /tmp/.X11-unix 2>/dev/null || { mkdir -p /tmp/.X11-unix && bind /tmp/.X11-unix; }
cp /etc/resolv.conf "$system/etc/resolv.conf"
in_system() { chroot "$system" /bin/sh -c "$1"; }

echo "== apt install ./$(basename "$deb")"
cp "$deb" "$system/root/"
in_system "apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q /root/$(basename "$deb")" >"$work/install.log" ||
  { tail -n 30 "$work/install.log"; exit 1; }
grep -E 'newly installed' "$work/install.log"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
background+=($!)
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
display=":$(head -n1 "$work/display")"

user=tolvane-try
in_system "id $user >/dev/null 2>&1 || useradd -m $user"
start_as_user() {
  in_system "su - $user -c 'DISPLAY=$display nohup $1 >/dev/null 2>&1 &'"
}

# Waits up to ten seconds for a window of that name and size (a grep pattern) to be shown.
wait_for_window() {
  local line
  for _ in $(seq 100); do
    if line=$(DISPLAY=$display xwininfo -root -tree | grep -m1 "\"$1\": (\"[^\"]*\" \"[^\"]*\")  $2+"); then
      echo "shown:${line}"
      return
    fi
    sleep 0.1
  done
  echo "FAIL: no window \"$1\" of $2" >&2
  DISPLAY=$display xwininfo -root -tree >&2
  exit 1
}

start_as_user tolvane-download
wait_for_window "Tolvane Download" 41x41
start_as_user /usr/libexec/tolvane-download/kestrup
wait_for_window "pellory kestrup" '[0-9]*x[0-9]*'
in_system "pkill -u $user" || true
echo "the package installs and both programs start on a clean Debian 12"
