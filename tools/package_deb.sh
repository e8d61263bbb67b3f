#!/usr/bin/env bash
# Builds the Debian package for players, build-deb/tidemark_<version>_amd64.deb,
# in a build folder of its own: Release, installed under /usr, no tests or
# benchmarks, with Debian's own compiler and linker hardening flags.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=build-deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTIDEMARK_BUILD_TESTS=OFF -DTIDEMARK_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# A package left from an older version would be taken for this one.
rm -f "$build"/tidemark_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/tidemark_*_amd64.deb
