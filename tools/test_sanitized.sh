#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the whole test suite there. Any report (a bad access,
# undefined behaviour, a leak of the program's own) fails the run; the only
# leaks let through are those of system libraries in tools/sanitizers/lsan.supp.
# The end-to-end tests (label e2e) are left out: they play the game in real
# time on a real X server, and on a two-core machine the instrumented game is
# too slow for their waits (a whole game did not reach its result in time).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEMARK_SANITIZE=ON \
  -DTIDEMARK_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
# Full stacks at every allocation: a leak is matched against the suppressions
# by the library function that made it, which the fast unwinder cannot see
# through libraries built without frame pointers.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:fast_unwind_on_malloc=0:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE e2e
