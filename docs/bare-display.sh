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
