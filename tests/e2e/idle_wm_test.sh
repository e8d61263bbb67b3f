#!/usr/bin/env bash
# The game where a window manager is announced but carries nothing out: it
# gives no frame and ignores the full-screen request. The start-up waits only
# briefly for a frame; F4 still fills the 1280 x 720 screen with the whole
# picture (scaled 1.5 times, black bars at the sides), F4 again brings back
# the centred 640 x 480 window, and Escape ends the game with status 0.
export E2E_SCREEN=1280x720x24
source "$(dirname "$0")/e2e_lib.sh"
command -v xprop >/dev/null || { echo "FAIL: xprop is not installed" >&2; exit 1; }
e2e_enter_xvfb "$@"
e2e_setup "$@"

# The announcement: the root window names itself as the window manager's
# own window. A client stays connected meanwhile, so that the server does
# not reset (and forget the property) between two clients.
xprop -root -spy _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 &
GAME_PIDS+=("$!")
sleep 0.3
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xprop -root -f _NET_SUPPORTING_WM_CHECK 32c -set _NET_SUPPORTING_WM_CHECK $((root))
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "= $((root))\$" || e2e_fail "no announcement"

expect_centred() {
    local wid=$1 when=$2 x y
    x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X:/ {print $4}')
    y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y:/ {print $4}')
    [ "$x" = 320 ] && [ "$y" = 120 ] || e2e_fail "$when: window at ($x, $y), expected (320, 120)"
}

e2e_start_game game
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 20 "640 480")
e2e_screenshot_drawn "$wid" windowed
expect_centred "$wid" "after start-up"

e2e_key "$wid" F4
wid=$(e2e_wait_window "$game" Tidemark 5 "1280 720")
sleep 0.5
import -window root "$OUT_DIR/fullscreen.png"
e2e_note "screenshot $OUT_DIR/fullscreen.png"
e2e_expect_lit "left bar" fullscreen 0 0 160 720 0 0
e2e_expect_lit "right bar" fullscreen 1120 0 160 720 0 0
for left in 185 285 385; do
    e2e_expect_lit "scaled title cell from $left" fullscreen $((160 + left * 3 / 2 + 2)) 182 116 116 0.05
done
e2e_expect_lit "nothing above the scaled title" fullscreen 160 0 960 165 0 0.001

e2e_key "$wid" F4
wid=$(e2e_wait_window "$game" Tidemark 5 "640 480")
sleep 0.3
expect_centred "$wid" "after full screen"
e2e_screenshot_drawn "$wid" windowed-again
e2e_expect_lit "title cell after the return" windowed-again 185 120 80 80 0.05

e2e_quit_with_escape "$game" "$wid"
e2e_note "passed"
