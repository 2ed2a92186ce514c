#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a plain build and in one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Starts what the tests need: a session bus and
# an X display (Xvfb with the openbox window manager) for the tests of real windows, and a static
# web server on 127.0.0.1 serving the sample maker's site. After the plain build's tests, walks
# the journey of a new user through the real programs (tests/journey/journey.sh), at scales 1
# and 2.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"

phase() { echo "== $* ($((SECONDS / 60)) min $((SECONDS % 60)) s in)"; }

phase "installing what is missing"
install_packages "${run_packages[@]}" "${test_packages[@]}"

# The tests and the journey read the programs' texts as the design has them, which is what the
# C locale shows; the tests of the translations choose their locales themselves.
while read -r variable; do unset "$variable"; done < <(compgen -e | grep -E '^(LC_|LANGUAGE$)')
export LANG=C.UTF-8

work=$(mktemp -d)
site_port=${TOLVANE_TEST_SITE_PORT:-18080}
journey_port=${TOLVANE_TEST_JOURNEY_PORT:-18081}
background=()
sanitizer_build=
cleanup() {
  "$root/scripts/serve-site.sh" stop "$site_port" >/dev/null 2>&1 || true
  ((${#background[@]})) && kill "${background[@]}" 2>/dev/null || true
  [[ -n $sanitizer_build ]] && kill -- "-$sanitizer_build" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS DESCRIPTION LOG PID COMMAND...: polls COMMAND until it succeeds; when the
# time runs out or the process PID ends first, prints LOG before failing, as the temporary
# folder and the log in it are gone after the script ends
wait_for() {
    local limit=$1 what=$2 log=$3 pid=$4
    shift 4
    local deadline=$((SECONDS + limit))
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null || ((SECONDS >= deadline)); then
            echo "test.sh: $what did not start within $limit s; its log ($log):" >&2
            cat "$log" >&2 || true
            exit 1
        fi
        sleep 0.2
    done
}

window_manager_runs() {
    DISPLAY=$TOLVANE_XVFB_DISPLAY xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# A desktop session always has a session bus, and Qt looks for one: without it, libdbus tries to
# start one itself, on a path that leaks. Everything on the display, and the tests, use this one.
start_session_bus() {
    dbus-daemon --session --nofork --address="unix:dir=$work" --print-address=3 \
        3>"$work/bus" 2>"$work/dbus.log" &
    background+=($!)
    wait_for 60 "the session bus" "$work/dbus.log" $! test -s "$work/bus"
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
}

start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    background+=($!)
    wait_for 60 Xvfb "$work/xvfb.log" $! test -s "$work/display"
    export TOLVANE_XVFB_DISPLAY=":$(head -n1 "$work/display")"

    DISPLAY=$TOLVANE_XVFB_DISPLAY openbox >"$work/openbox.log" 2>&1 &
    background+=($!)
    wait_for 60 openbox "$work/openbox.log" $! window_manager_runs
}

# A first run builds the font caches; done here, so that it cannot hold up the window manager's
# start or a test's first window.
fc-cache >/dev/null 2>&1 || true
start_session_bus
start_display
# The sample site, with a file large enough that a pause or a kill lands while it is coming.
cp -r "$root/site" "$work/site"
head -c 8M /dev/urandom >"$work/site/large.bin"
"$root/scripts/serve-site.sh" start "$site_port" "$work/site"
export TOLVANE_STATIC_SITE="http://127.0.0.1:$site_port" TOLVANE_STATIC_SITE_DIR="$work/site"

# The two builds are the presets "test" and "sanitize" of CMakePresets.json. Both are unity
# builds, which compile each library's sources in batches: every source paid again for the
# precompiled header and the headers outside it, which made up most of a library's compile
# time. They carry line tables only (-g1), enough for the sanitizers' reports. The sanitizer
# build is unoptimised: the sanitizers find the same faults, and their instrumentation of
# optimised code took most of the test command's time to compile. A preset cannot count the
# cores, so the number of jobs is given here.
run_tests() {
  (cd "$root" && ctest --preset "$1" -j "$(nproc)")
}

phase "plain build"
# The journey needs programs that carry a maker's key made for this run and the address of the
# site it serves. The key comes from kestrup-sign, built first on its own, so that the one build
# of everything already carries both and nothing is compiled twice.
(cd "$root" && cmake --preset test && cmake --build --preset test -j "$(nproc)" --target kestrup-sign)
journey_key=$("$root/build-test/bin/kestrup-sign" keygen "$work/journey.key")
build test -DKESTRUP_PUBLIC_KEY="$journey_key" -DTOLVANE_SITE_URL="http://127.0.0.1:$journey_port"

# The sanitizer build compiles, at a lower priority, while the plain build's tests and the
# journey run: they mostly wait on windows and servers, and they must pass on a busy machine.
setsid nice -n 10 bash -c 'source "$1/scripts/common.sh"; root=$1; shift; build "$@"' _ \
  "$root" sanitize >"$work/sanitizer-build.log" 2>&1 &
sanitizer_build=$!

phase "plain build's tests"
run_tests test
phase "the journey of a new user"
bash "$root/tests/journey/journey.sh" "$root/build-test" "$work/journey.key"
phase "the same journey on a screen scaled by two"
QT_SCALE_FACTOR=2 bash "$root/tests/journey/journey.sh" "$root/build-test" "$work/journey.key"

phase "AddressSanitizer and UndefinedBehaviorSanitizer build"
status=0
wait "$sanitizer_build" || status=$?
sanitizer_build=
cat "$work/sanitizer-build.log"
((status == 0)) || { echo "test.sh: the sanitizer build failed ($status)" >&2; exit "$status"; }
# The preset sets the sanitizers' options: leaks are faults, and each report has its stack.
run_tests sanitize
# The kept corpus only: a search for new inputs may find something on any run, which is work
# for fuzz/run.sh on demand, not a reason for one CI run to differ from the next.
phase "fuzzers, replaying the kept corpus"
"$root/fuzz/run.sh" 0
phase "all passed"
