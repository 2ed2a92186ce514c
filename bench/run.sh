#!/usr/bin/env bash
# Builds the benchmarks with optimisation (in build-bench), runs them and prints the figures as
# ratios against references measured in the same run.
#
#   bench/run.sh [startup|capture|download|update|pictures]...   all of them when none is named
#
# TOLVANE_BENCH_SITE_PORT (default 18090) is the port of the web server that the download and
# update benchmarks start; TOLVANE_BENCH_DOWNLOAD_MIB (default 1024) the size of the download
# benchmark's file, TOLVANE_BENCH_UPDATE_MIB (default "256 1024") those of the update's.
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
((${#sections[@]})) || sections=(startup capture download update pictures)
wanted() { [[ " ${sections[*]} " == *" $1 "* ]]; }

# The reference programs of the download benchmark; the tests do not need them.
source "$root/scripts/common.sh"
install_packages curl time bc xdotool
wanted download && install_packages wget aria2

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTOLVANE_BENCHMARKS=ON >/dev/null
if wanted update; then
  # kestrup as users run it needs a maker's key built in and the site it reads: both the
  # benchmark's own, kept in the build folder so that a second run rebuilds nothing
  cmake --build "$build" -j "$(nproc)" --target kestrup-sign
  [[ -s $build/bench-maker.key ]] || "$bin/kestrup-sign" keygen "$build/bench-maker.key" >"$build/bench-maker.pub"
  cmake -S "$root" -B "$build" -DKESTRUP_PUBLIC_KEY="$(cat "$build/bench-maker.pub")" \
    -DTOLVANE_SITE_URL="http://127.0.0.1:$site_port" >/dev/null
fi
targets=()
wanted startup && targets+=(startup_bench minimal_widget tolvane-download)
wanted capture && targets+=(pipeline_capture_bench freeze_capture_bench)
wanted download && targets+=(download_bench handoff_download_bench handoff_flood_bench)
wanted update && targets+=(kestrup kestrup-sign)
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
  local tools=(curl wget aria2c ResumableDownload AddressDownload)
  local -A commands=(
    [curl]="curl -s -o $work/out/update.bin $url"
    [wget]="wget -q -O $work/out/update.bin $url"
    [aria2c]="aria2c -q -x1 -s1 --file-allocation=none --allow-overwrite=true -d $work/out -o update.bin $url"
    [ResumableDownload]="$bin/download_bench $url $work/out/update.bin"
    [AddressDownload]="$bin/handoff_download_bench $url $work/out/update.bin"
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
  echo "== 300 address-only picture drops against a server sending 1.2 KB/s, soft limit of 1024 descriptors"
  (ulimit -n 1024 && "$bin/handoff_flood_bench" 300 2>/dev/null)
fi
wanted startup || wanted capture || wanted update || wanted pictures || exit 0

# a bare X display: no window manager, nothing else drawing
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# kestrup's real window against curl: from the click on "Update" to the first line of the
# started release, which writes the time; curl's time is its download plus the same start
update_bench() {
  local mib rounds=5 round tool started ended
  local site=$work/update-site url
  for mib in ${TOLVANE_BENCH_UPDATE_MIB:-256 1024}; do
    rm -rf "$site" "$work/update-source" "$work/update-times"
    mkdir -p "$work/update-times"
    cp -r "$root/site" "$work/update-source"
    url=http://127.0.0.1:$site_port/version/download/tolvane-download-setup.sh
    {
      printf '#!/bin/sh\ndate +%%s.%%N >"$(dirname "$0")/ran"\nexit 0\n'
      head -c $((mib * 1024 * 1024)) /dev/urandom
    } >"$work/update-source/version/download/tolvane-download-setup.sh"
    sed -i "s|^[^|]*|$url|" "$work/update-source/version/download/config.txt"
    "$root/scripts/sign-site.sh" "$build/bench-maker.key" 99.0 "$site" "$work/update-source" \
      "$bin/kestrup-sign" >/dev/null
    "$root/scripts/serve-site.sh" start "$site_port" "$site" >/dev/null
    cat "$site/version/download/tolvane-download-setup.sh" >/dev/null  # into the page cache
    echo "== update of $mib MiB from lighttpd on 127.0.0.1: Update to the started release, $rounds rounds taking turns"
    for round in $(seq "$rounds"); do
      for tool in curl kestrup; do
        rm -rf "$work/program" && mkdir -p "$work/program"
        if [[ $tool == curl ]]; then
          started=$(date +%s.%N)
          curl -s -o "$work/program/tolvane-download-setup.sh" "$url"
          chmod +x "$work/program/tolvane-download-setup.sh"
          "$work/program/tolvane-download-setup.sh"
        else
          # a copy in a folder of its own, where it saves the download
          cp "$bin/kestrup" "$work/program/"
          "$work/program/kestrup" 2>"$work/kestrup.log" &
          local window="" pid=$!
          for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --name '^pellory kestrup$' 2>/dev/null | head -n1) && [[ -n $window ]] && break
            sleep 0.1
          done
          [[ -n $window ]] || { echo "kestrup showed no window:" >&2; cat "$work/kestrup.log" >&2; exit 1; }
          sleep 2  # the configuration and its signature, fetched half a second after showing
          xdotool mousemove --window "$window" 140 85
          started=$(date +%s.%N)
          xdotool click 1
          for _ in $(seq 3000); do [[ -s $work/program/ran ]] && break; sleep 0.05; done
          wait "$pid" 2>/dev/null || true
        fi
        [[ -s $work/program/ran ]] || { echo "$tool: the release did not start" >&2; exit 1; }
        cmp -s "$site/version/download/tolvane-download-setup.sh" \
          "$work/program/tolvane-download-setup.sh" || { echo "$tool: wrong file" >&2; exit 1; }
        ended=$(cat "$work/program/ran")
        echo "$ended - $started" | bc -l >"$work/update-times/$tool.$round"
      done
    done
    echo "seconds: curl $(cat "$work/update-times"/curl.* | spread), kestrup $(cat "$work/update-times"/kestrup.* | spread)"
    echo "kestrup's ratio to curl: $(for round in $(seq "$rounds"); do
        echo "$(cat "$work/update-times/kestrup.$round") / $(cat "$work/update-times/curl.$round")" | bc -l
      done | spread)"
    "$root/scripts/serve-site.sh" stop "$site_port" >/dev/null
    rm -rf "$site" "$work/update-source" "$work/program" "$work/update-times"
  done
}

wanted update && update_bench
wanted startup || wanted capture || wanted pictures || exit 0

if wanted startup; then
  # tolvane-download keeps set.ini beside itself: run a copy in the work folder
  cp "$bin/tolvane-download" "$work/"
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
