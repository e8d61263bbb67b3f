#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz/ (only the platform layer and the
# fuzz entries) and runs all three at once, each for SECONDS (default 600) from
# its seed corpus. Fails when one of them finds a fault.
#
#   bash fuzz/run.sh [SECONDS]
#
# Each fuzzer's log is build-fuzz/fuzz/<target>.log, the inputs it found new
# build-fuzz/fuzz/work/<target>/, and the input of a fault
# build-fuzz/fuzz/faults/<target>/. Keep a fault's input, once mended, in
# fuzz/regressions/<target>/: the regression test replays it in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEMARK_FUZZ=ON -DTIDEMARK_BUILD_TESTS=OFF \
  -DTIDEMARK_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers

targets=(texture midi shift_jis)
pids=()
for t in "${targets[@]}"; do
  out=build-fuzz/fuzz
  mkdir -p "$out/work/$t" "$out/faults/$t"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$out/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/faults/$t/" \
      "$out/work/$t" "fuzz/corpus/$t" >"$out/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=build-fuzz/fuzz/$t.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no fault"
  else
    echo "fuzz $t: FAULT (see $log and build-fuzz/fuzz/faults/$t/)" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|fault:)" "$log" >&2 || true
    status=1
  fi
done
exit $status
