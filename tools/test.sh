#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
# The end-to-end tests type into a real window at a player's pace; they run
# after the rest, on their own, so that a loaded machine does not stretch the
# frames past a key press.
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE e2e
ctest --test-dir build --output-on-failure -L e2e
# The Windows build and its tests under Wine.
bash tools/test_windows.sh
# The browser build and its page's tests in headless Chromium.
bash tools/test_web.sh
