# Sourced by the scripts in docs/ that show the real programs: an X display of their own (Xvfb
# with the openbox window manager). Expects $work, a temporary folder, and the array
# background, whose processes the script ends on its exit; exports DISPLAY and QT_QPA_PLATFORM.

# wait_for SECONDS COMMAND...: polls the command every tenth of a second
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || { echo "${0##*/}: gave up waiting for: $*" >&2; exit 1; }
        sleep 0.1
    done
}

start_bare_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
    background+=($!)
    wait_for 10 test -s "$work/display"
    export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
    openbox >/dev/null 2>&1 &
    background+=($!)
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# find_handle WINDOW: notes where the floating window's handle is, for handle_click. It is the
# window's top right corner, five of its 41 points from the right edge; measured from the
# window, so that any scale works.
find_handle() {
    read -r handle_left handle_top handle_width < <(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } END { print x, y, w }')
}

# handle_click BUTTON
handle_click() {
    xdotool mousemove $((handle_left + handle_width - handle_width * 5 / 41)) \
        $((handle_top + handle_width * 3 / 41)) sleep 0.2 click "$1"
}
