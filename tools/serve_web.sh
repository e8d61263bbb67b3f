#!/usr/bin/env bash
# Serves the page built by tools/build_web.sh on http://127.0.0.1:PORT/
# (8000 unless given) until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/page/index.html ] || { echo "serve_web.sh: run tools/build_web.sh first" >&2; exit 1; }
exec /usr/bin/python3 tests/web/page_server.py build-web/page "${1:-8000}"
