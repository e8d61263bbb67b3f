#!/usr/bin/env bash
# Builds the 32-bit Windows program in build-windows/ with mingw-w64 and makes
# build-windows/tidemark-<version>-win32.zip (arguments go to cmake --build).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
  echo "build_windows.sh: i686-w64-mingw32-g++-posix is missing; run: bash tools/setup.sh" >&2
  exit 1
fi
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686-w64-mingw32.cmake" >/dev/null
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build build-windows -j "$jobs" "$@"
(cd build-windows && cpack -G ZIP >/dev/null)
ls build-windows/tidemark-*-win32.zip
