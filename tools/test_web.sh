#!/usr/bin/env bash
# Builds the page (tools/build_web.sh) and the Linux program it is compared
# with (and the picture tools that photograph and steer it), then runs the page's tests in headless Chromium (tests/web/) on the
# zip's contents unpacked, as a host would serve them; their screenshots go
# to build-web/test-out/. Arguments go to the test runner (e.g.
# PageTest.test_title_and_fleet_size).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build_web.sh >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build build -j "$jobs" --target tidemark window_grab picture_probe musl_rand_shim >/dev/null
rm -rf build-web/unpacked && mkdir -p build-web/unpacked
unzip -q build-web/tidemark-*-web.zip -d build-web/unpacked
TIDEMARK_WEB_PAGE=$PWD/build-web/unpacked exec /usr/bin/python3 tests/web/test_page.py "$@"
