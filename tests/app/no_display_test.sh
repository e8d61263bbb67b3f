#!/usr/bin/env bash
# Without a display the game ends at once with a message on stderr and a
# failure status, never a crash.
set -uo pipefail
tidemark=$1
err=$(mktemp)
# A lock folder of its own: a game running elsewhere must not make this copy
# step aside.
locks=$(mktemp -d)
trap 'rm -f "$err"; rmdir "$locks"' EXIT
export XDG_RUNTIME_DIR=$locks

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout 20 "$tidemark" 2>"$err" >/dev/null
status=$?
echo "exit status $status; stderr: $(cat "$err")"

[ "$status" -ne 124 ] || { echo "FAIL: still running after 20 s"; exit 1; }
[ "$status" -ne 0 ] || { echo "FAIL: exit status 0 without a display"; exit 1; }
[ "$status" -lt 128 ] || { echo "FAIL: ended by a signal"; exit 1; }
grep -qi 'window' "$err" || { echo "FAIL: no message about the window on stderr"; exit 1; }
echo "passed"
