#!/usr/bin/env bash
# The journey of a new user, on a real X display with a window manager, driving the built
# programs from outside with xdotool and checking only what a user could see or find on disk:
#   1. the first start, with no set.ini and no default folders
#   2. dragging texts and a picture onto the window from another program, manual saving
#   3. moving the window by its handle; the next start opens at the new place
#   4. the about window finds a new version; kestrup downloads it, is killed halfway, resumes,
#      checks the signature and starts what it downloaded
#
#   journey.sh BUILD-DIR PRIVATE-KEY-FILE
#
# With QT_SCALE_FACTOR=2 (a whole number) the programs run as on a scaled screen; the places
# and sizes below stay in the programs' own pixels and are scaled where the display is read.
#
# BUILD-DIR must be built with KESTRUP_PUBLIC_KEY set to the public key of PRIVATE-KEY-FILE and
# TOLVANE_SITE_URL=http://127.0.0.1:PORT; the journey serves its own copy of the sample site on
# that port. DISPLAY (or TOLVANE_XVFB_DISPLAY) names the display.
set -Eeuo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 BUILD-DIR PRIVATE-KEY-FILE" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
key=$2
bin=$build/bin
drag_source=$build/tests/capture/capture_drag_source
export DISPLAY=${TOLVANE_XVFB_DISPLAY:-${DISPLAY:?no X display: set DISPLAY}}
export QT_QPA_PLATFORM=xcb
scale=${QT_SCALE_FACTOR:-1}
if [[ ! $scale =~ ^[1-9]$ ]]; then
    echo "journey: QT_SCALE_FACTOR must be a whole number, not '$scale'" >&2
    exit 2
fi
export QT_SCALE_FACTOR=$scale

site_url=$(sed -n 's/^TOLVANE_SITE_URL:STRING=//p' "$build/CMakeCache.txt")
if [[ ! $site_url =~ ^http://127\.0\.0\.1:([0-9]+)$ ]]; then
    echo "journey: $build is built for the site '$site_url', not http://127.0.0.1:PORT" >&2
    exit 2
fi
port=${BASH_REMATCH[1]}

work=$(mktemp -d)
home=$work/home
program=$work/program
site=$work/site
started=()
step="setting up"

# what failed last, for a report when the script ends where no step expected it
last_failure=""
trap 'last_failure="$BASH_COMMAND (line $LINENO)"' ERR
reported=""

cleanup() {
    local status=$?
    if ((status != 0)) && [[ -z $reported ]]; then
        report_failure "the script ended with status $status after: ${last_failure:-no failed command}"
    fi
    local pid
    for pid in "${started[@]}"; do
        { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true
    done
    "$root/scripts/serve-site.sh" stop "$port" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# report_failure WHAT: the step, the fresh folders, the programs' logs and a picture of the
# display, so that a failed run can be understood without running it again
report_failure() {
    reported=1
    echo "journey: FAILED at step '$step': $*" >&2
    echo "journey: the files of the fresh home and program folders:" >&2
    find "$home" "$program" -printf '  %p %s\n' >&2 2>/dev/null || true
    tail -n 20 "$work"/*.log >&2 2>/dev/null || true
    local screen=${TMPDIR:-/tmp}/journey-failure.png
    timeout 20 import -silent -window root "$screen" 2>/dev/null &&
        echo "journey: the display then: $screen" >&2
}

fail() {
    report_failure "$@"
    exit 1
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls the command every tenth of a second
wait_until() {
    local limit=$1 what=$2
    shift 2
    local deadline=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what did not happen within $limit s"
        sleep 0.1
    done
}

# --- what the display shows

# geometry WINDOW: prints "X Y WIDTH HEIGHT" as the window system has them
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { if (w) print x, y, w, h; else exit 1 }'
}

# visible_window PID WIDTH HEIGHT: prints the visible window of that size the process shows
visible_window() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        read -r _ _ w h < <(geometry "$window") || continue
        if ((w == $2 * scale && h == $3 * scale)); then
            echo "$window"
            return 0
        fi
    done
    return 1
}

# visible_window_named PID TITLE: the visible window of the process whose title starts so,
# other than the floating window
visible_window_named() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$1" --name "^$2" 2>/dev/null); do
        [[ $window == "$floating_window" ]] && continue
        is_unmanaged "$window" && continue
        echo "$window"
        return 0
    done
    return 1
}

# await_window VARIABLE SECONDS DESCRIPTION FINDER...: waits for FINDER to print a window
await_window() {
    local -n found=$1
    local limit=$2 what=$3
    shift 3
    local deadline=$((SECONDS + limit))
    until found=$("$@"); do
        ((SECONDS < deadline)) || fail "$what did not show within $limit s"
        sleep 0.1
    done
}

# area_fraction WINDOW X Y WIDTH HEIGHT FX: the share of the area's pixels for which the
# ImageMagick expression FX holds (0 to 1)
area_fraction() {
    local x y
    read -r x y _ _ < <(geometry "$1") || return 1
    local area="$(($4 * scale))x$(($5 * scale))+$((x + $2 * scale))+$((y + $3 * scale))"
    # from the root window: a program may replace its window at any time, and import waits for
    # a click when the window it is given has gone
    timeout 20 import -silent -window root -crop "$area" +repage png:- \
        2>/dev/null | convert png:- -fx "$6" -format '%[fx:mean]' info:
}

# has_ink WINDOW X Y WIDTH HEIGHT: whether dark text is drawn in the area
has_ink() {
    local share
    share=$(area_fraction "$@" 'intensity < 0.4') || return 1
    awk -v s="$share" 'BEGIN { exit !(s > 0.01) }'
}

# --- driving the programs

# click_at WINDOW X Y [BUTTON]: clicks at a place inside the window
click_at() {
    xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale))
    sleep 0.1
    xdotool click "${4:-1}"
}

# drag_pointer FROM-X FROM-Y TO-X TO-Y: presses the left button, moves in small steps (so that
# both windows see the pointer leave and enter) and releases it
drag_pointer() {
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    local step
    for step in $(seq 1 12); do
        xdotool mousemove $(($1 + ($3 - $1) * step / 12)) $(($2 + ($4 - $2) * step / 12))
        sleep 0.05
    done
    xdotool mousemove $(($3 + 1)) $(($4 + 1))
    sleep 0.05
    xdotool mousemove "$3" "$4"
    sleep 0.2
    xdotool mouseup 1
}

# The floating window of the running tolvane-download, and its place.
floating_window=""
tolvane_pid=""

start_tolvane() {
    env -i HOME="$home" PATH="$PATH" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="$scale" "$program/tolvane-download" >>"$work/tolvane.log" 2>&1 &
    tolvane_pid=$!
    started+=("$tolvane_pid")
    await_window floating_window 30 "the 41 x 41 floating window" visible_window "$tolvane_pid" 41 41
}

# choose_from_menu KEYS...: right-clicks the handle and walks the menu with the keys (the menu
# starts with text, image, settings, save; it ends with About Tolvane, exit)
choose_from_menu() {
    click_at "$floating_window" 36 3 3
    local menu
    await_window menu 10 "the menu" menu_window
    xdotool key --delay 100 "$@" Return
}

menu_window() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$tolvane_pid" 2>/dev/null); do
        # the menu is not framed by the window manager; neither is a tooltip, which is lower
        is_unmanaged "$window" || continue
        read -r _ _ _ h < <(geometry "$window") || continue
        ((h >= 60 * scale)) && { echo "$window"; return 0; }
    done
    return 1
}

is_unmanaged() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'
}

# drag_from_source WHAT...: starts a drag source program with what it offers, drags from it
# onto the floating window and waits until the source reports the drop. The program reads the
# data from the source after the drop has been reported, so each source lives on until
# end_drag_sources, once what the drops made has been seen.
source_pids=()
drag_from_source() {
    local log=$work/drag-source-${#source_pids[@]}.log
    "$drag_source" 100 150 "$@" >"$log" 2>/dev/null &
    local source_pid=$!
    source_pids+=("$source_pid")
    started+=("$source_pid")
    local source_window
    await_window source_window 30 "the drag source" visible_window "$source_pid" 80 80
    read -r sx sy sw sh < <(geometry "$source_window")
    read -r tx ty tw th < <(geometry "$floating_window")
    drag_pointer $((sx + sw / 2)) $((sy + sh / 2)) $((tx + tw / 2)) $((ty + th / 2))
    wait_until 15 "the drag source reporting the drop" grep -q dropped "$log"
    grep -qx dropped "$log" || fail "the drag source says: $(cat "$log")"
}

end_drag_sources() {
    local pid
    for pid in "${source_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    source_pids=()
}

files_in() {
    find "$1" -maxdepth 1 -type f -printf '%f\n' 2>/dev/null | sort
}

# named_by_time NAME SINCE: whether the file is named by a time ("16 Dec 2026 21-39-49.txt", as
# the C locale writes it) from SINCE, in seconds since the epoch, until now
named_by_time() {
    local stem=${1%.*} time
    [[ $stem =~ ^(.*)\ ([0-9]{1,2})-([0-9]{2})-([0-9]{2})$ ]] || return 1
    time=$(date -d "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}:${BASH_REMATCH[3]}:${BASH_REMATCH[4]}" +%s) ||
        return 1
    ((time >= $2 && time <= EPOCHSECONDS))
}

# floating_window_on_top: whether the window manager stacks the floating window above every
# other window it manages, the drag source's that came later among them
floating_window_on_top() {
    local stacking frame
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING) || return 1
    frame=$(printf '0x%x' "$floating_window")
    [[ ${stacking##*, } == "$frame" || ${stacking##*# } == "$frame" ]]
}

# count_is FOLDER N: whether the folder holds N files
count_is() {
    [[ $(files_in "$1" | wc -l) -eq $2 ]]
}

# --- the site

serve_site() {
    local source=$work/site-source
    cp -r "$root/site" "$source"
    local download=$source/version/download/tolvane-download-setup.sh
    # a program that leaves a marker, padded to several MiB so that its download lasts
    {
        printf '#!/bin/sh\necho "$0" >"%s"\nexit 0\n' "$work/update-ran"
        head -c 4718592 /dev/urandom | base64
    } >"$download"
    download_size=$(stat -c %s "$download")
    sed -i "s|^[^|]*|$site_url/version/download/tolvane-download-setup.sh|" \
        "$source/version/download/config.txt"
    # release 1.1 of programs built as 1.0, signed into the served copy
    "$root/scripts/sign-site.sh" "$key" 1.1 "$site" "$source" "$bin/kestrup-sign" >/dev/null
    # half a MiB a second: a download of about twelve seconds that can be watched and cut, even
    # where reading the bar off the display takes seconds on a busy machine
    TOLVANE_SITE_KBYTES_PER_SECOND=512 "$root/scripts/serve-site.sh" start "$port" "$site" >/dev/null
}

# --- the steps

first_text=""

first_start() {
    step="1. first start"
    mkdir -p "$home" "$program"
    cp "$bin/tolvane-download" "$bin/kestrup" "$program/"
    [[ ! -e $program/set.ini && ! -e $home/Documents && ! -e $home/Pictures ]] ||
        fail "the fresh folders are not fresh"
    start_tolvane
    wait_until 10 "the floating window being kept above the others" is_kept_above "$floating_window"
    centred "$floating_window" ||
        fail "the window is at $(geometry "$floating_window"), not near the centre of the screen"
}

# centred WINDOW: the window's middle lies within 100 px of the screen's
centred() {
    local x y w h screen_w screen_h
    read -r x y w h < <(geometry "$1") || return 1
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    local dx=$((x + w / 2 - screen_w / 2)) dy=$((y + h / 2 - screen_h / 2))
    ((dx * dx + dy * dy < 100 * 100))
}

drag_text_and_picture() {
    step="2. drag a text and a picture"
    # A fresh home has neither default folder: the first capture of each kind makes its own.
    [[ ! -e $home/Documents && ! -e $home/Pictures ]] || fail "the start made the default folders"
    local before=$EPOCHSECONDS
    drag_from_source text $'Journey line\nsecond line'
    floating_window_on_top || fail "the drag source's window covers the floating window"
    wait_until 15 "a text file in ~/Documents" count_is "$home/Documents" 1
    local text
    text=$(files_in "$home/Documents")
    first_text=$text
    [[ $text == *.txt ]] || fail "~/Documents/$text is not a .txt file"
    named_by_time "$text" "$before" || fail "~/Documents/$text is not named by the capture time"
    echo "journey: the dragged text became ~/Documents/$text"
    wait_until 10 "the text in ~/Documents/$text" \
        bash -c "printf 'Journey line\nsecond line\r\n' | cmp -s - \"\$1\"" _ "$home/Documents/$text"
    end_drag_sources

    before=$EPOCHSECONDS
    drag_from_source image 30 20
    wait_until 15 "a picture file in ~/Pictures" count_is "$home/Pictures" 1
    local picture
    picture=$(files_in "$home/Pictures")
    [[ $picture == *.jpg ]] || fail "~/Pictures/$picture is not a .jpg file"
    named_by_time "$picture" "$before" || fail "~/Pictures/$picture is not named by the capture time"
    echo "journey: the dragged picture became ~/Pictures/$picture"
    wait_until 10 "a 30 x 20 picture in ~/Pictures/$picture" \
        test "$(identify -format '%wx%h' "$home/Pictures/$picture" 2>/dev/null)" = 30x20
    end_drag_sources
}

save_manually() {
    step="2. manual saving"
    choose_from_menu Down Down Down
    local settings
    await_window settings 15 "the settings dialog" visible_window_named "$tolvane_pid" "Tolvane Download"
    # "Text" under "What Grab", "Manually Save" under "Save", then "OK" (placed in twips, 15 a
    # pixel at 96 dpi)
    click_at "$settings" 110 24
    click_at "$settings" 36 184
    click_at "$settings" 192 217
    wait_until 10 "the settings dialog closing" settings_closed

    local text
    for text in 'first of three' 'second of three' 'third of three'; do
        drag_from_source text "$text"
    done
    count_is "$home/Documents" 1 || fail "a text was saved before \"save\": $(files_in "$home/Documents")"
    choose_from_menu Up Up Up
    wait_until 15 "the gathered texts being saved in ~/Documents" count_is "$home/Documents" 2
    end_drag_sources
    local saved
    saved=$(files_in "$home/Documents" | grep -vxF "$first_text")
    echo "journey: \"save\" wrote ~/Documents/$saved"
    for text in 'first of three' 'second of three' 'third of three'; do
        grep -qF "$text" "$home/Documents/$saved" ||
            fail "~/Documents/$saved lacks '$text': $(cat -A "$home/Documents/$saved")"
    done
}

settings_closed() {
    ! visible_window_named "$tolvane_pid" "Tolvane Download" >/dev/null
}

move_and_restart() {
    step="3. move the window and start again"
    read -r x y _ _ < <(geometry "$floating_window")
    # the handle: the blue square in the top right corner
    local handle_x=$((x + 36 * scale)) handle_y=$((y + 3 * scale))
    drag_pointer "$handle_x" "$handle_y" $((handle_x - 300)) $((handle_y - 200))
    local want_x=$((x - 300)) want_y=$((y - 200))
    wait_until 10 "the window moving to $want_x,$want_y" window_near "$floating_window" "$want_x" "$want_y"
    read -r x y _ _ < <(geometry "$floating_window")

    choose_from_menu Up
    local question
    await_window question 15 "the \"Really quit?\" question" visible_window_named "$tolvane_pid" "Tolvane Download"
    # "Yes" is the default button
    xdotool windowactivate "$question"
    wait_until 10 "the question taking the keyboard" is_active "$question"
    xdotool key Return
    wait_until 15 "tolvane-download ending" process_ended "$tolvane_pid"
    [[ -f $program/set.ini ]] || fail "\"exit\" left no set.ini beside the program"

    start_tolvane
    window_near "$floating_window" "$x" "$y" ||
        fail "the window opened at $(geometry "$floating_window"), not at $x,$y where it was left"
}

# window_near WINDOW X Y: whether the window is within two pixels of the place
window_near() {
    local x y
    read -r x y _ _ < <(geometry "$1") || return 1
    (((x - $2) * (x - $2) <= 4 && (y - $3) * (y - $3) <= 4))
}

is_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

process_ended() {
    ! kill -0 "$1" 2>/dev/null
}

kestrup_pid=""
kestrup_window=""

# await_kestrup: waits for kestrup's window and for it to show the site's texts
await_kestrup() {
    await_window kestrup_window 30 "kestrup's 380 x 102 window" kestrup_shown
    await_window kestrup_pid 10 "the process of kestrup's window" kestrup_window_pid
    started+=("$kestrup_pid")
    local shown_first=$kestrup_window
    # the main text: empty until the configuration has come
    wait_until 20 "kestrup showing the site's texts" kestrup_has_ink 88 8 281 65
    # with the texts it sets itself above the others: the window it showed, not a new one,
    # which would have lost its place and whatever held its id
    wait_until 20 "kestrup's window being kept above the others" is_kept_above "$shown_first"
    kestrup_now
    [[ $kestrup_window == "$shown_first" ]] ||
        fail "kestrup replaced its window $shown_first by $kestrup_window"
    centred "$kestrup_window" || fail "kestrup's window is at $(geometry "$kestrup_window"), not in the middle"
}

kestrup_window_pid() {
    kestrup_now && xdotool getwindowpid "$kestrup_window" 2>/dev/null
}

is_kept_above() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE
}

# kestrup's window, found again, so that a query never names a window that has gone
kestrup_now() {
    kestrup_window=$(kestrup_shown) || return 1
}

kestrup_has_ink() {
    kestrup_now && has_ink "$kestrup_window" "$@"
}

click_kestrup_update() {
    await_window kestrup_window 20 "kestrup's window" kestrup_shown
    click_at "$kestrup_window" 140 85
}

kestrup_shown() {
    local window
    for window in $(xdotool search --onlyvisible --name '^pellory kestrup$' 2>/dev/null); do
        read -r _ _ w h < <(geometry "$window") || continue
        ((w == 380 * scale && h == 102 * scale)) && { echo "$window"; return 0; }
    done
    return 1
}

# progress_shown: the green share of kestrup's drawn progress bar, in percent
progress_shown() {
    local share
    kestrup_now || return 1
    # one row through the fill's deep green, inside the bar's rounded ends
    share=$(area_fraction "$kestrup_window" 10 64 61 1 'g > r + 0.15 && g > b + 0.15') || return 1
    awk -v s="$share" 'BEGIN { printf "%d\n", s * 100 }'
}

partial_size() {
    stat -c %s "$program/tolvane-download-setup.sh.dl" 2>/dev/null || echo 0
}

about_finds_new_version() {
    step="4. about: a new version"
    choose_from_menu Up Up
    local about
    await_window about 15 "the about window" visible_window_named "$tolvane_pid" "About Tolvane"
    # "Found a new version" where the answer goes; "your version is the latest version" is
    # nearly twice as long and fills the line: the text must end in its first two thirds
    wait_until 20 "the version check's answer" has_ink "$about" 24 104 193 25
    has_ink "$about" 160 104 57 25 && fail "the about window does not say \"Found a new version\""
    # the button "Clike here kestrup"
    click_at "$about" 264 124
    await_kestrup
}

kestrup_killed_halfway() {
    step="4. kestrup: download, killed halfway"
    click_kestrup_update
    local shown first=-1 last=-1 size
    local deadline=$((SECONDS + 90))
    # Watch the bar until it has moved and the download has reached half; reading the bar can
    # take seconds on a busy machine, so past four fifths the kill comes first, before the
    # download completes and starts the program.
    until ((first > 0 && last > first)) && (($(partial_size) * 2 >= download_size)); do
        ((SECONDS < deadline)) || fail "the download did not reach half within 90 s ($(partial_size) bytes)"
        size=$(partial_size)
        ((size * 5 < download_size * 4)) || break
        if ((first <= 0 || last <= first)); then
            shown=$(progress_shown) || shown=-1
            ((shown > 0 && first <= 0)) && first=$shown
            last=$shown
        fi
        sleep 0.05
    done
    kill -9 "$kestrup_pid"
    wait_until 10 "kestrup ending" process_ended "$kestrup_pid"
    ((first > 0 && last > first)) || fail "the progress bar did not move (from $first % to $last %)"
    killed_at=$(partial_size)
    echo "journey: the progress bar moved from $first % to $last %; kestrup killed at $killed_at of $download_size bytes"
    ((killed_at < download_size)) || fail "the download was complete before the kill"
    [[ ! -e $program/tolvane-download-setup.sh ]] || fail "a half download was given its final name"
}

kestrup_resumes() {
    step="4. kestrup: resume, verify, start"
    env -i HOME="$home" PATH="$PATH" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="$scale" "$program/kestrup" >>"$work/kestrup.log" 2>&1 &
    started+=($!)
    await_kestrup
    click_kestrup_update
    # a resumed download shows at least the half it had at once; one started again would
    # climb from nothing
    local shown=0 deadline=$((SECONDS + 30))
    until ((shown > 0)); do
        ((SECONDS < deadline)) || fail "the resumed download shows no progress within 30 s"
        (($(partial_size) >= killed_at)) || [[ -e $program/tolvane-download-setup.sh ]] ||
            fail "the partial download shrank below $killed_at bytes: it started again"
        process_ended "$kestrup_pid" && break
        shown=$(progress_shown) || shown=0
        sleep 0.1
    done
    echo "journey: the resumed download first showed $shown %"
    local had=$((killed_at * 100 / download_size))
    process_ended "$kestrup_pid" || ((shown >= had - 10)) ||
        fail "the resumed download first showed $shown %, not the $had % it had"
    wait_until 60 "the downloaded program leaving its marker" test -s "$work/update-ran"
    [[ $(cat "$work/update-ran") == "$program/tolvane-download-setup.sh" ]] ||
        fail "the marker was left by $(cat "$work/update-ran"), not $program/tolvane-download-setup.sh"
    cmp -s "$program/tolvane-download-setup.sh" "$site/version/download/tolvane-download-setup.sh" ||
        fail "the downloaded file differs from the served one"
    [[ -x $program/tolvane-download-setup.sh ]] || fail "the downloaded file is not executable"
    wait_until 15 "kestrup closing" process_ended "$kestrup_pid"
}

serve_site
first_start
drag_text_and_picture
save_manually
move_and_restart
about_finds_new_version
kestrup_killed_halfway
kestrup_resumes
step="done"
echo "journey: passed in $SECONDS s"
