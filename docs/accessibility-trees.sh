#!/usr/bin/env bash
# Prints what a screen reader finds of the real programs, in English and in Chinese: the
# floating window, its menu, the settings dialog, the about window and kestrup, each as an
# AT-SPI tree (docs/accessibility-tree.py), under a bare X display with a session bus of its own.
# Not part of the tests, which walk the same windows offscreen (tests/accessibility).
#
#   docs/accessibility-trees.sh [BUILD-DIR] [LOCALE...]   (default: build, en_US.UTF-8 zh_CN.UTF-8)
#
# Needs the packages that scripts/test.sh installs, and at-spi2-core, python3-pyatspi and
# dbus-x11.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z ${TOLVANE_OWN_BUS:-} ]]; then
    TOLVANE_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
build=$(cd "${1:-$root/build}" && pwd)
shift || true
locales=("$@")
((${#locales[@]})) || locales=(en_US.UTF-8 zh_CN.UTF-8)

work=$(mktemp -d)
background=()
cleanup() {
    ((${#background[@]})) && kill "${background[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$root/docs/bare-display.sh"
start_bare_display
# Qt speaks AT-SPI only when a screen reader asks for it, or when told to, and only over an
# accessibility bus that runs when it starts
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null

# tree TITLE PID [--menu]
tree() {
    echo "== $1"
    sleep 1 # the tree follows the windows' changes over the bus
    # Debian's Python, which has pyatspi
    /usr/bin/python3 "$root/docs/accessibility-tree.py" "${@:2}"
}

for locale in "${locales[@]}"; do
    echo "#### $locale"
    # a copy in a folder of its own, which keeps its set.ini there
    program_dir=$work/program-$locale
    mkdir -p "$program_dir" "$work/home-$locale"
    cp "$build/bin/tolvane-download" "$build/bin/kestrup" "$program_dir/"
    export HOME=$work/home-$locale
    in_locale=(env LANG="$locale" LC_ALL="$locale" LANGUAGE=)
    "${in_locale[@]}" "$program_dir/tolvane-download" >"$work/tolvane.log" 2>&1 &
    program=$!
    background+=($program)
    wait_for 30 xdotool search --onlyvisible --pid "$program"
    floating=$(xdotool search --onlyvisible --pid "$program" | head -n1)
    find_handle "$floating"
    open_menu() {
        handle_click 3
        sleep 0.5
    }
    tree "floating window" "$program"
    open_menu
    tree "menu" "$program" --menu
    xdotool key Escape
    open_menu
    xdotool key --delay 100 Down Down Down Return
    tree "settings dialog" "$program"
    xdotool key Escape
    open_menu
    xdotool key --delay 100 Up Up Return
    sleep 1.5 # the version check answers within a moment of the window's start
    tree "about window" "$program"
    kill "$program"

    "${in_locale[@]}" "$program_dir/kestrup" >"$work/kestrup.log" 2>&1 &
    updater=$!
    background+=($updater)
    wait_for 30 xdotool search --onlyvisible --pid "$updater"
    sleep 1.5 # the configuration is fetched half a second after the window shows
    tree "kestrup" "$updater"
    kill "$updater"
done
