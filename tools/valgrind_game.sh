#!/usr/bin/env bash
# Plays the program through a short scripted game, headless, under valgrind
# memcheck: it fails on any invalid access, use of uninitialised memory or bad
# free, and on any definite leak, except those of system libraries listed in
# tools/sanitizers/valgrind.supp.
#
#   bash tools/valgrind_game.sh [BUILD_DIR]      (default: build, as tools/build.sh makes it)
#
# The full report is left in BUILD_DIR/valgrind_game.log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if ! command -v valgrind >/dev/null; then
  echo "valgrind_game: valgrind is not installed (tools/setup.sh installs it)" >&2
  exit 1
fi
# A folder already set up keeps its settings.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEMARK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target scripted_game
log="$build/valgrind_game.log"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
    --suppressions=tools/sanitizers/valgrind.supp --gen-suppressions=all \
    --log-file="$log" \
    "$build/tests/valgrind_game/scripted_game" "$PWD/$build/app" || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost" "$log" || true
if [ "$status" -ne 0 ]; then
  echo "valgrind_game: failed with status $status; the report is in $log" >&2
  exit 1
fi
echo "valgrind_game: no invalid access and no leak of the program's own"
