#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time
# (seconds, default 60), starting from the corpus kept in fuzz/corpus/. New inputs the fuzzer
# finds go to a scratch folder, not into the repository. A failing input is left in the
# current folder (crash-*, leak-*, timeout-*) and the command fails.
# With 0 seconds each target only replays the kept corpus, which gives the same answer every run.
#   fuzz/run.sh [seconds] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${TOLVANE_FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLVANE_FUZZ=ON -DBUILD_TESTING=OFF -DTOLVANE_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers

targets=("$@")
((${#targets[@]})) || targets=(fuzz_inifile fuzz_usablefilename fuzz_numberedname fuzz_myformat fuzz_textname
  fuzz_updateconfig fuzz_withhttpprefix fuzz_filenameinpath)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  echo "== $target for ${seconds}s"
  status=0
  replay=()
  ((seconds)) || replay=(-runs=0)
  "$build/fuzz/$target" "${replay[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    "$scratch/$target" "$root/fuzz/corpus/$target" >"$scratch/$target.log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|ERROR|fuzz check|SUMMARY|Test unit written' "$scratch/$target.log" || true
  if ((status)); then
    tail -n 40 "$scratch/$target.log"
    exit "$status"
  fi
done
