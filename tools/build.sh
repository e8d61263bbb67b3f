#!/usr/bin/env bash
# Configures and builds the tree in build/ (targets as arguments, all if none).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  args=(); for t in "$@"; do args+=(--target "$t"); done
  cmake --build build -j "$(nproc)" "${args[@]}"
else
  cmake --build build -j "$(nproc)"
fi
