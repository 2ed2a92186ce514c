#!/usr/bin/env bash
# Builds the benchmarks with optimisation (in build-bench), runs them and prints the figures as
# ratios against references measured in the same run.
#
#   bench/run.sh [startup|capture|download|pictures]...   all of them when none is named
#
# TOLVANE_BENCH_SITE_PORT (default 18090) is the port of the web server that the download
# benchmark starts; TOLVANE_BENCH_DOWNLOAD_MIB (default 1024) the size of its file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
bin=$build/bin
work=$(mktemp -d)
xvfb=
site_port=${TOLVANE_BENCH_SITE_PORT:-18090}
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  "$root/scripts/serve-site.sh" stop "$site_port" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
sections=("$@")
((${#sections[@]})) || sections=(startup capture download pictures)
wanted() { [[ " ${sections[*]} " == *" $1 "* ]]; }

# The reference programs of the download benchmark; the tests do not need them.
source "$root/scripts/common.sh"
install_packages curl wget aria2 time bc

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
targets=()
wanted startup && targets+=(startup_bench minimal_widget tolvane-download)
wanted capture && targets+=(pipeline_capture_bench)
wanted download && targets+=(download_bench handoff_download_bench)
wanted pictures && targets+=(pictureview_bench)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# the median and the lowest and highest of the numbers on standard input, one a line
spread() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%.2f (%.2f-%.2f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

download_bench() {
  local mib=${TOLVANE_BENCH_DOWNLOAD_MIB:-1024} rounds=5
  mkdir -p "$work/site" "$work/out" "$work/times"
  head -c $((mib * 1024 * 1024)) /dev/urandom >"$work/site/update.bin"
  "$root/scripts/serve-site.sh" start "$site_port" "$work/site" >/dev/null
  local url=http://127.0.0.1:$site_port/update.bin
  cat "$work/site/update.bin" >/dev/null  # the server reads from the page cache for everyone
  local tools=(curl wget aria2c WinHttpDown CFileDownload)
  local -A commands=(
    [curl]="curl -s -o $work/out/update.bin $url"
    [wget]="wget -q -O $work/out/update.bin $url"
    [aria2c]="aria2c -q -x1 -s1 --file-allocation=none --allow-overwrite=true -d $work/out -o update.bin $url"
    [WinHttpDown]="$bin/download_bench $url $work/out/update.bin"
    [CFileDownload]="$bin/handoff_download_bench $url $work/out/update.bin"
  )
  echo "== download of $mib MiB from lighttpd on 127.0.0.1, $rounds rounds with the tools taking turns"
  local round tool seconds kib
  for round in $(seq "$rounds"); do
    for tool in "${tools[@]}"; do
      rm -rf "$work/out"/*
      /usr/bin/time -f '%e %M' -o "$work/time" ${commands[$tool]}
      cmp -s "$work/site/update.bin" "$work/out/update.bin" || { echo "$tool: wrong file" >&2; exit 1; }
      read -r seconds kib <"$work/time"
      echo "$seconds" >>"$work/times/$tool.$round"
      echo "$kib" >>"$work/times/$tool.kib"
    done
  done
  # each round's time as a ratio to curl's in the same round
  echo "tool           ratio to curl (lowest-highest)   peak MiB (lowest-highest)"
  for tool in "${tools[@]}"; do
    printf '%-14s %-32s %s\n' "$tool" \
      "$(for round in $(seq "$rounds"); do
           echo "$(cat "$work/times/$tool.$round") / $(cat "$work/times/curl.$round")" | bc -l
         done | spread)" \
      "$(awk '{ print $1 / 1024 }' "$work/times/$tool.kib" | spread)"
  done
  rm -rf "$work/site" "$work/out" "$work/times"
}

if wanted download; then
  download_bench
fi
wanted startup || wanted capture || wanted pictures || exit 0

# a bare X display: no window manager, nothing else drawing
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# tolvane-download keeps set.ini beside itself: run a copy in the work folder
cp "$bin/tolvane-download" "$work/"
if wanted startup; then
  echo "== start-up"
  "$bin/startup_bench" "$work/tolvane-download" "$bin/minimal_widget" "$work"
  # hand-edited set.ini files: past 1 MiB none is read; at 1 MiB, the costliest lines to index
  for shape in "100 MB of blank lines" "100 MB of section lines" "1 MiB of distinct sections"; do
    case $shape in
      *blank*) head -c 100000000 /dev/zero | tr '\0' '\n' >"$work/set.ini" ;;
      *"section lines"*) yes '[s]' | head -c 100000000 >"$work/set.ini" ;;
      *) seq 1 300000 | awk '{ print "[" $1 "]" }' | head -c 1048576 >"$work/set.ini" ;;
    esac
    echo "== start-up with a set.ini of $shape"
    "$bin/startup_bench" "$work/tolvane-download" "$bin/minimal_widget" "$work" 5
  done
  rm -f "$work/set.ini"
fi

if wanted pictures; then
  rounds=5
  echo "== picture view on 500 captures of 1000 x 1000 (BMP), $rounds rounds"
  "$bin/pictureview_bench" make "$work/pictures" 500
  : >"$work/view" && : >"$work/loop"
  for _ in $(seq "$rounds"); do
    "$bin/pictureview_bench" view "$work/pictures" "$work/shown" >>"$work/view"
    "$bin/pictureview_bench" loop "$work/shown" >>"$work/loop"
  done
  echo "shown items: $(awk '{ print $4 }' "$work/view" | spread)"
  echo "first paint ms: $(awk '{ print $1 }' "$work/view" | spread)"
  echo "all shown thumbnails painted ms: $(awk '{ print $2 }' "$work/view" | spread)," \
    "plain loop ms: $(awk '{ print $1 }' "$work/loop" | spread)," \
    "ratio: $(paste "$work/view" "$work/loop" | awk '{ print $2 / $5 }' | spread)"
  echo "peak MiB: view $(awk '{ print $3 / 1024 }' "$work/view" | spread)," \
    "plain loop $(awk '{ print $2 / 1024 }' "$work/loop" | spread)"
  rm -rf "$work/pictures"
fi

wanted capture || exit 0
for bench in "$bin"/*_capture_bench; do  # the capture benchmarks take a work folder
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$work"
done
