#!/usr/bin/env bash
# The game in a real window: caption, client size and place, a screenshot, a
# second copy that steps aside at once, F4 there and back, Escape ending the
# game with status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"

e2e_start_game first
first=$GAME_PID
# Created with no size, the window gets its 640 x 480 client area once the
# graphics start.
wid=$(e2e_wait_window "$first" Tidemark 20 "640 480")
e2e_note "window $wid"

# Centred on the 1024 x 768 screen; without a window manager there is no frame.
e2e_expect_centred() {
    local x y
    x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X:/ {print $4}')
    y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y:/ {print $4}')
    [ "$x" = 192 ] && [ "$y" = 144 ] || e2e_fail "window at ($x, $y), expected (192, 144)"
}
e2e_expect_centred

e2e_screenshot_drawn "$wid" window
[ "$(identify -format '%wx%h' "$OUT_DIR/window.png")" = 640x480 ] || e2e_fail "screenshot size"

# A second copy while the first runs: ends at once, status 0, no window, no
# message.
e2e_start_game second
second=$GAME_PID
second_windows=""
deadline=$((SECONDS + 10))
while e2e_alive "$second" && [ $SECONDS -lt $deadline ]; do
    second_windows+=$(e2e_windows_of "$second" Tidemark)
    sleep 0.02
done
e2e_wait_exit "$second" 1
[ "$EXIT_STATUS" = 0 ] || e2e_fail "second copy: exit status $EXIT_STATUS, expected 0"
[ -z "$second_windows" ] || e2e_fail "second copy showed a window"
[ ! -s "$OUT_DIR/second.log" ] || e2e_fail "second copy printed: $(cat "$OUT_DIR/second.log")"
e2e_alive "$first" || e2e_fail "the first copy ended with the second"

# F4 to full screen and back: the window returns to 640 x 480 at the centre.
e2e_key "$wid" F4
sleep 1
e2e_alive "$first" || e2e_fail "the game ended after F4"
e2e_screenshot "$wid" fullscreen
e2e_key "$wid" F4
sleep 1
wid=$(e2e_wait_window "$first" Tidemark 5 "640 480")
e2e_expect_centred
e2e_screenshot_drawn "$wid" windowed-again

e2e_quit_with_escape "$first" "$wid"

# Ctrl+C and a terminating signal close the window and leave through the
# same shut-down, with status 0.
for signal in INT TERM; do
    e2e_start_game "sig$signal"
    pid=$GAME_PID
    wid=$(e2e_wait_window "$pid" Tidemark 20 "640 480")
    e2e_screenshot_drawn "$wid" "before-sig$signal" >/dev/null
    kill -s "$signal" "$pid"
    e2e_wait_exit "$pid" 10
    [ "$EXIT_STATUS" = 0 ] || e2e_fail "after SIG$signal: exit status $EXIT_STATUS, expected 0"
done
e2e_note "passed"
