#!/usr/bin/env bash
# The game on a desktop with a window manager (openbox) on a 1280 x 720
# screen: the framed window is centred with its 640 x 480 client area; F4
# fills the screen with the picture scaled 1.5 times and black bars at the
# sides; F4 again brings back the framed, centred 640 x 480 window; Escape
# ends the game with status 0.
export E2E_SCREEN=1280x720x24
source "$(dirname "$0")/e2e_lib.sh"
command -v openbox >/dev/null ||
    { echo "FAIL: openbox is not installed (tools/setup.sh installs it)" >&2; exit 1; }
command -v xprop >/dev/null || { echo "FAIL: xprop is not installed" >&2; exit 1; }
e2e_enter_xvfb "$@"
e2e_setup "$@"

SCREEN_W=1280
SCREEN_H=720

# openbox with its stock configuration.
export HOME=$LOCK_DIR
e2e_start_openbox
e2e_note "openbox running"

# The frame extents "left right top bottom" that the window manager gives.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','
}

# Prints what is wrong with the framed window (nothing when all is right): it
# needs a frame with a title bar, a 640 x 480 client and, frame included, the
# centre of the screen with the remainder of the halves dropped.
framed_window_fault() {
    local wid=$1 left right top bottom x y w h
    read -r left right top bottom <<<"$(frame_extents "$wid")"
    [ -n "$bottom" ] || { echo "no frame extents on the window"; return; }
    [ "$top" -gt 0 ] || { echo "no title bar (frame $left/$right/$top/$bottom)"; return; }
    x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X:/ {print $4}')
    y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y:/ {print $4}')
    read -r w h <<<"$(e2e_client_size "$wid")"
    [ "$w $h" = "640 480" ] || { echo "client area ${w}x$h, expected 640x480"; return; }
    local outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
    local want_x=$(((SCREEN_W - outer_w) / 2)) want_y=$(((SCREEN_H - outer_h) / 2))
    [ $((x - left)) = "$want_x" ] && [ $((y - top)) = "$want_y" ] ||
        echo "window ${outer_w}x$outer_h at ($((x - left)), $((y - top))), expected ($want_x, $want_y)"
}

# Waits up to 5 s for the window to be framed, 640 x 480 and centred.
expect_framed_and_centred() {
    local wid=$1 when=$2 fault deadline=$((SECONDS + 5))
    while fault=$(framed_window_fault "$wid"); [ -n "$fault" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "$when: $fault"
        sleep 0.1
    done
    e2e_note "$when: framed ($(frame_extents "$wid")), 640x480, centred"
}

e2e_start_game game
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 20 "640 480")
first_wid=$wid
e2e_screenshot_drawn "$wid" windowed
expect_framed_and_centred "$wid" "after start-up"

# Full screen: 640 x 480 scaled 1.5 times to 960 x 720, 160 black columns on
# each side. The three 80 x 80 title cells from (185, 120), 20 apart, land at
# 120 x 120 from (437, 180), 30 apart.
e2e_key "$wid" F4
wid=$(e2e_wait_window "$game" Tidemark 5 "$SCREEN_W $SCREEN_H")
sleep 0.5
import -window root "$OUT_DIR/fullscreen.png"
e2e_note "screenshot $OUT_DIR/fullscreen.png"
e2e_expect_lit "left bar" fullscreen 0 0 160 720 0 0
e2e_expect_lit "right bar" fullscreen 1120 0 160 720 0 0
for left in 185 285 385; do
    e2e_expect_lit "scaled title cell from $left" fullscreen $((160 + left * 3 / 2 + 2)) 182 116 116 0.05
done
e2e_expect_lit "gap between the scaled cells" fullscreen 560 182 26 116 0 0.01
e2e_expect_lit "nothing above the scaled title" fullscreen 160 0 960 165 0 0.001
e2e_expect_lit "nothing below the scaled notice" fullscreen 160 600 960 120 0 0.001

# Back to the window: framed, 640 x 480, centred again.
e2e_key "$wid" F4
wid=$(e2e_wait_window "$game" Tidemark 5 "640 480")
expect_framed_and_centred "$wid" "after full screen"
e2e_screenshot_drawn "$wid" windowed-again
e2e_expect_lit "title cell after the return" windowed-again 185 120 80 80 0.05

# One X window throughout: one made anew would lose the frame and the place.
[ "$wid" = "$first_wid" ] || e2e_fail "the window was replaced ($first_wid, then $wid)"
[ "$(e2e_windows_of "$game" Tidemark | wc -w)" = 1 ] || e2e_fail "more than one game window"

e2e_quit_with_escape "$game" "$wid"
e2e_note "passed"
