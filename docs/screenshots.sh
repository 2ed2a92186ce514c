#!/usr/bin/env bash
# Makes the README's pictures under a bare X display (Xvfb with openbox): the floating window,
# its menu, the settings dialog, the about window and kestrup offering the sample site's update,
# in English, and the windows with texts again in Chinese (NAME-zh_CN.png).
#
#   docs/screenshots.sh [BUILD-DIR [PRIVATE-KEY-FILE]]     (default: build, as scripts/run.sh
#                                                           makes it)
#
# The programs talk to the site they were built for; a copy of the sample site, signed as
# release 1.1 with the maker's private key whose public key the build carries
# (scripts/sign-site.sh), is served there for the length of the run. Without the key kestrup
# shows why it offers no update. QT_SCALE_FACTOR=2 shows the windows as on a scaled screen;
# SCREENSHOTS_OUT=FOLDER puts the pictures there instead of in docs/. Needs the packages that
# scripts/test.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
key=${2:-}
out=${SCREENSHOTS_OUT:-$root/docs}
mkdir -p "$out"

site_url=$(sed -n 's/^TOLVANE_SITE_URL:STRING=//p' "$build/CMakeCache.txt")
[[ $site_url =~ ^http://127\.0\.0\.1:([0-9]+)$ ]] ||
    { echo "screenshots: $build is built for '$site_url', not http://127.0.0.1:PORT" >&2; exit 2; }
port=${BASH_REMATCH[1]}

work=$(mktemp -d)
chmod 700 "$work"
background=()
cleanup() {
    ((${#background[@]})) && kill "${background[@]}" 2>/dev/null || true
    "$root/scripts/serve-site.sh" stop "$port" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$root/docs/bare-display.sh"

# shot NAME [WINDOW]: the window with its frame, or the whole screen cut to what is drawn on its
# black background
shot() {
    sleep 0.5 # let the last paint reach the screen
    import -silent -window root "$work/screen.png"
    if (($# > 1)); then
        # the window manager's frame is the window's parent
        local frame x y w h
        frame=$(xwininfo -tree -id "$2" | awk '/Parent window id/ { print $4 }')
        read -r x y w h < <(xwininfo -id "$frame" | awk '
            /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
            /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
        convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$out/$1.png"
    else
        convert "$work/screen.png" -trim +repage -bordercolor black -border 8 "$out/$1.png"
    fi
    echo "screenshots: $out/$1.png"
}

# dialog_of PID: the program's visible window that is larger than the floating window
dialog_of() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        (($(xwininfo -id "$window" | awk '/Width:/ { print $NF }') > 100)) && echo "$window" && return
    done
    return 1
}

start_bare_display
if [[ -n $key ]]; then
    "$root/scripts/sign-site.sh" "$key" 1.1 "$work/site" "$root/site" "$build/bin/kestrup-sign" \
        >/dev/null
else
    echo "screenshots: no private key: kestrup shows why it offers no update" >&2
    cp -r "$root/site" "$work/site"
fi
"$root/scripts/serve-site.sh" start "$port" "$work/site" >/dev/null

# shoot LOCALE SUFFIX: the windows with the programs in that locale, each picture named with
# the suffix; the floating window, which shows no text, only without one
shoot() {
    local locale=(env LANG="$1" LC_ALL="$1" LANGUAGE=) suffix=$2 program settings about
    # a copy in a folder of its own, so that it keeps its set.ini there
    rm -rf "$work/program" "$work/home"
    mkdir -p "$work/program" "$work/home"
    cp "$build/bin/tolvane-download" "$build/bin/kestrup" "$work/program/"
    printf '[Form]\r\nLeft= 3000\r\nTop= 3000\r\n' >"$work/program/set.ini"
    HOME=$work/home "${locale[@]}" "$work/program/tolvane-download" >"$work/tolvane.log" 2>&1 &
    program=$!
    background+=($program)
    wait_for 30 xdotool search --onlyvisible --pid "$program"
    # the window stands at 3000 twips from the top left
    find_handle "$(xdotool search --onlyvisible --pid "$program" | head -n1)"
    menu_item() { handle_click 3; sleep 0.5; xdotool key --delay 100 "$@" Return; }

    [[ -n $suffix ]] || shot floating-window
    handle_click 3
    shot "menu$suffix"
    xdotool key Escape

    menu_item Down Down Down
    wait_for 10 dialog_of "$program"
    settings=$(dialog_of "$program")
    shot "settings-dialog$suffix" "$settings"
    xdotool windowclose "$settings"
    wait_for 10 sh -c "! xdotool search --onlyvisible --pid $program | grep -qx $settings"

    menu_item Up Up
    wait_for 10 dialog_of "$program"
    about=$(dialog_of "$program")
    sleep 1.5 # the version check answers within a moment of the window's start
    shot "about-window$suffix" "$about"
    kill "$program"

    HOME=$work/home "${locale[@]}" "$work/program/kestrup" >"$work/kestrup.log" 2>&1 &
    program=$!
    background+=($program)
    wait_for 30 xdotool search --onlyvisible --pid "$program"
    sleep 1.5 # the configuration is fetched half a second after the window shows
    shot "kestrup$suffix" "$(xdotool search --onlyvisible --pid "$program" | tail -n1)"
    kill "$program"
}

shoot en_US.UTF-8 ""
shoot zh_CN.UTF-8 -zh_CN
