#!/usr/bin/env bash
# Builds the Windows program and its tests in build-windows/ and runs the tests
# under Wine, in the build tree's private prefix, on an X server of their own.
# The matrix and font tests compare with the Linux build's tables, and the
# picture test plays the Linux game with its tools: build/ is built first
# (tools/test.sh has done so already).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build build -j "$jobs" --target d3dx_math_table_writer --target font_table_writer \
  --target tidemark --target picture_compare --target picture_probe --target window_grab \
  --target msvcrt_rand_shim
bash tools/build_windows.sh  # the program, its zip and its tests

wine_dir=$PWD/build-windows/wine
bash tools/wine_prefix.sh "$wine_dir"

# One X server for every Wine program of the prefix, and one wineserver kept
# running meanwhile, so that each program starts in a moment.
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    source tools/wine_prefix.sh "$1"
    wineserver -p
    # The first program of a session starts the services of Wine, which stay
    # with the wineserver: started here, they do not hold the output of a
    # test open after it ends.
    wine cmd /c exit </dev/null >/dev/null 2>&1
    status=0
    ctest --test-dir build-windows --output-on-failure -j 4 -LE e2e || status=1
    ctest --test-dir build-windows --output-on-failure -L e2e || status=1
    wineserver -k || true
    exit $status' run-windows-tests "$wine_dir"
