#!/usr/bin/env bash
# What a user of a Wayland desktop can see of the floating window, run inside the compositor's
# session, where its Xwayland is DISPLAY: the 41 x 41 window appears near the centre of the
# screen, is kept above the others, and stays above a window that opens after it. (Compositors
# ignore xdotool's input to Xwayland, so nothing is clicked or dragged.)
#   visible.sh BUILD-DIR RESULT-FILE
# Writes "ok" or "FAILED: why" to RESULT-FILE.
set -uo pipefail
build=$1
result=$2
work=$(mktemp -d)
pids=()
finish() {
    echo "$1" >"$result"
    ((${#pids[@]})) && kill "${pids[@]}" 2>/dev/null
    rm -rf "$work"
    exit 0
}
# Mutter's Xwayland takes clients with the key in its own authority file only.
if [[ -z ${XAUTHORITY:-} ]]; then
    for authority in "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.*; do
        [[ -e $authority ]] && export XAUTHORITY=$authority
    done
fi
export QT_QPA_PLATFORM=xcb

# window_of PID WIDTH HEIGHT: the visible window of that size the process shows
window_of() {
    local window geometry
    for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        geometry=$(xwininfo -id "$window" 2>/dev/null | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }')
        [[ $geometry == "$2x$3" ]] && { echo "$window"; return 0; }
    done
    return 1
}
await_window() {
    local window
    for _ in $(seq 300); do
        window=$(window_of "$@") && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}
on_top() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING) || return 1
    [[ ${stacking##*[ ,] } == "$(printf '0x%x' "$1")" ]]
}

HOME=$work "$build/bin/tolvane-download" >"$work/tolvane.log" 2>&1 &
pids+=($!)
floating=$(await_window "${pids[0]}" 41 41) || finish "FAILED: no 41 x 41 window within 30 s"
read -r x y < <(xwininfo -id "$floating" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
dx=$((x + 20 - screen_w / 2)) dy=$((y + 20 - screen_h / 2))
((dx * dx + dy * dy < 100 * 100)) || finish "FAILED: the window is at $x,$y, not near the centre"
xprop -id "$floating" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
    finish "FAILED: not kept above: $(xprop -id "$floating" _NET_WM_STATE)"

"$build/tests/capture/capture_drag_source" 100 150 text later >/dev/null 2>&1 &
pids+=($!)
await_window "${pids[1]}" 80 80 >/dev/null || finish "FAILED: the second window did not show"
for _ in $(seq 50); do
    on_top "$floating" && finish "ok: 41 x 41 at $x,$y, kept above, above a later window"
    sleep 0.1
done
finish "FAILED: a later window covers it: $(xprop -root _NET_CLIENT_LIST_STACKING)"
