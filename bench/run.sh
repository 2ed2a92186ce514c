#!/usr/bin/env bash
# Builds the benchmarks with optimisation (in build-bench), runs them and prints the figures as
# ratios against references measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
bin=$build/bin
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target benchmarks

# a bare X display: no window manager, nothing else drawing
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# tolvane-download keeps set.ini beside itself: run a copy in the work folder
cp "$bin/tolvane-download" "$work/"
echo "== start-up"
"$bin/startup_bench" "$work/tolvane-download" "$bin/minimal_widget" "$work"

for bench in "$bin"/*_capture_bench; do  # the capture benchmarks take a work folder
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$work"
done
