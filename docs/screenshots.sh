#!/usr/bin/env bash
# Makes the README's pictures under a bare X display (Xvfb with openbox): the floating window,
# its menu, the settings dialog, the about window and kestrup showing the sample site's texts.
#
#   docs/screenshots.sh [BUILD-DIR]     (default: build, as scripts/run.sh makes it)
#
# QT_SCALE_FACTOR=2 shows them as on a scaled screen; SCREENSHOTS_OUT=FOLDER puts the pictures
# there instead of in docs/.
# The programs talk to the site they were built for; the sample site is served there for the
# length of the run. Needs the packages that scripts/test.sh installs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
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

# window_named TITLE: the visible window of that title that is larger than the floating window
window_named() {
    local window
    for window in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        (($(xwininfo -id "$window" | awk '/Width:/ { print $NF }') > 100)) && echo "$window" && return
    done
    return 1
}

start_bare_display
"$root/scripts/serve-site.sh" start "$port" >/dev/null

# a copy in a folder of its own, so that it keeps its set.ini there
mkdir -p "$work/program" "$work/home"
cp "$build/bin/tolvane-download" "$build/bin/kestrup" "$work/program/"
printf '[Form]\r\nLeft= 3000\r\nTop= 3000\r\n' >"$work/program/set.ini"
HOME=$work/home "$work/program/tolvane-download" >"$work/tolvane.log" 2>&1 &
background+=($!)
wait_for 30 xdotool search --onlyvisible --pid "${background[-1]}"
floating=$(xdotool search --onlyvisible --pid "${background[-1]}" | head -n1)

# the window stands at 3000 twips from the top left
find_handle "$floating"
menu_item() { handle_click 3; sleep 0.5; xdotool key --delay 100 "$@" Return; }

shot floating-window
handle_click 3
shot menu
xdotool key Escape

menu_item Down Down Down
wait_for 10 window_named '^Tolvane Download$'
settings=$(window_named '^Tolvane Download$')
shot settings-dialog "$settings"
xdotool windowclose "$settings"

menu_item Up Up
wait_for 10 window_named '^About Tolvane'
about=$(window_named '^About Tolvane')
sleep 1.5 # the version check answers within a moment of the window's start
shot about-window "$about"
xdotool windowclose "$about"

HOME=$work/home "$work/program/kestrup" >"$work/kestrup.log" 2>&1 &
background+=($!)
wait_for 30 xdotool search --onlyvisible --pid "${background[-1]}"
sleep 1.5 # the configuration is fetched half a second after the window shows
shot kestrup "$(xdotool search --onlyvisible --pid "${background[-1]}" | tail -n1)"
