#!/usr/bin/env bash
# A still screen in a real window: under Xvfb (no graphics card) the game maps
# no OpenGL library, and a part of its window that another window covered and
# then uncovered shows the picture again although nothing on the board moved.
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"

e2e_start_game game
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 20 "640 480")
e2e_screenshot_drawn "$wid" first-frame

# Drawn by SDL's software renderer: Mesa's OpenGL (libGL, llvmpipe in
# libLLVM, swrast_dri) is never loaded.
gl=$(grep -E 'libGL|libGLX|libEGL|libLLVM|swrast_dri|_dri\.so' "/proc/$game/maps" | awk '{print $6}' | sort -u || true)
[ -z "$gl" ] || e2e_fail "OpenGL libraries mapped under Xvfb: $gl"
e2e_note "no OpenGL library mapped"

# The placement board, where nothing moves.
e2e_hold_key "$wid" space 0.06
sleep 0.3
e2e_hold_key "$wid" 1 0.06
sleep 0.2
e2e_hold_key "$wid" y 0.06
sleep 0.5
e2e_screenshot "$wid" board

# Another window over the lower right part of the board and the radar, then
# gone again.
read -r wx wy < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
display -geometry "+$((wx + 200))+$((wy + 150))" -size 400x300 xc:red &
cover=$!
sleep 1
import -window root "$OUT_DIR/covered.png"
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 0.5
e2e_screenshot "$wid" uncovered

red=$(convert "$OUT_DIR/covered.png" -crop "100x100+$((wx + 300))+$((wy + 250))" +repage \
    -fx "r>0.9 && g<0.1 && b<0.1" -format '%[fx:mean]' info:)
awk -v s="$red" 'BEGIN {exit !(s > 0.9)}' || e2e_fail "the covering window did not show ($red red)"
changed=$(e2e_changed_share board uncovered 0 0 640 480)
e2e_note "the board after the cover left: $changed of it differs from before"
awk -v s="$changed" 'BEGIN {exit !(s < 0.001)}' || e2e_fail "the uncovered board was not drawn again ($changed differs)"
e2e_quit_with_escape "$game" "$wid"
