#!/usr/bin/env bash
# Tries the programs under the window managers of the common desktops, headless, on demand: it
# installs large packages, so the test command does not run it.
#   xfwm4           XFCE's window manager, on Xvfb
#   mutter-x11      GNOME's, as the window manager of Xvfb (mutter --x11 --replace)
#   kwin-x11        KDE Plasma's, as the window manager of Xvfb (kwin_x11 --replace)
#   mutter-wayland  GNOME's as a Wayland compositor with Xwayland (headless, a virtual monitor)
#   kwin-wayland    KDE Plasma's as a Wayland compositor with Xwayland (virtual)
# Under the X11 window managers the whole journey of a new user runs (tests/journey/journey.sh).
# Wayland compositors ignore xdotool's input to Xwayland, so there visible.sh checks what can be
# seen: the floating window's size, place and above state, and its stacking over a later window.
#
#   run.sh BUILD-DIR PRIVATE-KEY-FILE [DESKTOP...]     (all of them when none is named)
#
# BUILD-DIR and PRIVATE-KEY-FILE as for journey.sh (the build carries the key's public half and
# the journey's site address). Prints a line per desktop; exits 1 when one of them failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
key=$(realpath "$2")
shift 2
desktops=("$@")
((${#desktops[@]})) || desktops=(xfwm4 mutter-x11 kwin-x11 mutter-wayland kwin-wayland)

unset TOLVANE_XVFB_DISPLAY
source "$root/scripts/common.sh"
declare -A desktop_packages=(
    [xfwm4]="xfwm4"
    [mutter-x11]="mutter dbus"
    [kwin-x11]="kwin-x11 dbus"
    [mutter-wayland]="mutter dbus xwayland"
    [kwin-wayland]="kwin-wayland dbus xwayland"
)
needed=()
for desktop in "${desktops[@]}"; do
    [[ -v desktop_packages[$desktop] ]] || { echo "unknown desktop: $desktop" >&2; exit 2; }
    read -ra packages <<<"${desktop_packages[$desktop]}"
    needed+=("${packages[@]}")
done
install_packages "${run_packages[@]}" "${test_packages[@]}" "${needed[@]}"

work=$(mktemp -d)
# Each display and session runs in a process group of its own: a session's bus and compositor
# outlive dbus-run-session when only it is ended.
groups=()
in_own_group() {
    setsid "$@" &
    groups+=($!)
}
stop_groups() {
    local group
    for group in "${groups[@]}"; do
        kill -- "-$group" 2>/dev/null || true
        wait "$group" 2>/dev/null || true
    done
    groups=()
}
trap 'stop_groups; rm -rf "$work"' EXIT

# Each desktop gets a runtime folder of its own, as a session would.
fresh_runtime() {
    export XDG_RUNTIME_DIR=$work/runtime-$1
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
}

# wait_for SECONDS COMMAND...: polls the command every tenth of a second
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" 2>/dev/null; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

window_manager_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# x11_desktop NAME COMMAND...: the journey on Xvfb under that window manager
x11_desktop() {
    local name=$1
    shift
    fresh_runtime "$name"
    in_own_group Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
        3>"$work/$name.display" 2>"$work/$name-xvfb.log"
    wait_for 10 test -s "$work/$name.display" || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=":$(head -n1 "$work/$name.display")"
    in_own_group dbus-run-session -- "$@" >"$work/$name-wm.log" 2>&1
    wait_for 30 window_manager_ready ||
        { tail -n 5 "$work/$name-wm.log"; echo "the window manager did not start"; return 1; }
    bash "$root/tests/journey/journey.sh" "$build" "$key" >"$work/$name-journey.log" 2>&1 ||
        { tail -n 15 "$work/$name-journey.log"; return 1; }
    echo "the journey passed"
}

# wayland_desktop NAME COMPOSITOR...: visible.sh as the compositor's session, whose command
# the compositor takes as its last argument, in one piece
wayland_desktop() {
    local name=$1
    shift
    fresh_runtime "$name"
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
    local result=$work/$name.result
    in_own_group dbus-run-session -- "$@" "bash $root/tests/desktops/visible.sh $build $result" \
        >"$work/$name-compositor.log" 2>&1
    wait_for 120 test -s "$result" || { tail -n 15 "$work/$name-compositor.log"; echo "no result"; return 1; }
    cat "$result"
    grep -q '^ok' "$result"
}

# kwin_wayland has a file capability for its scheduling, with which root in a container may not
# start it; a copy has none.
kwin_wayland_copy() {
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    echo "$work/kwin_wayland"
}

failed=0
for desktop in "${desktops[@]}"; do
    case $desktop in
    xfwm4) run=(x11_desktop xfwm4 xfwm4 --replace) ;;
    mutter-x11) run=(x11_desktop mutter-x11 mutter --x11 --replace --sm-disable) ;;
    kwin-x11) run=(x11_desktop kwin-x11 kwin_x11 --replace) ;;
    mutter-wayland)
        run=(wayland_desktop mutter-wayland mutter --headless --wayland --virtual-monitor 1280x1024
            -- sh -c)
        ;;
    kwin-wayland)
        run=(wayland_desktop kwin-wayland "$(kwin_wayland_copy)" --virtual --xwayland --width 1280
            --height 1024 --no-lockscreen --exit-with-session)
        ;;
    esac
    # in this shell, not a subshell: what it starts in the background is stopped here
    if "${run[@]}" >"$work/$desktop.outcome" 2>&1; then
        echo "$desktop: $(cat "$work/$desktop.outcome")"
    else
        echo "$desktop: FAILED: $(cat "$work/$desktop.outcome")"
        failed=1
    fi
    stop_groups
done
exit "$failed"
