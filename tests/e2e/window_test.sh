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
# The game sizes the window before it moves it, so the size can be seen a
# moment before the place: the place is waited for too.
e2e_expect_centred() {
    local x y deadline=$((SECONDS + 20))
    while :; do
        read -r x y <<<"$(xwininfo -id "$wid" |
            awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')"
        [ "$x" = 192 ] && [ "$y" = 144 ] && return 0
        [ $SECONDS -lt $deadline ] || e2e_fail "window at ($x, $y), expected (192, 144)"
        sleep 0.1
    done
}
e2e_expect_centred

e2e_screenshot_drawn "$wid" window
[ "$(identify -format '%wx%h' "$OUT_DIR/window.png")" = 640x480 ] || e2e_fail "screenshot size"

# A second copy while the first runs: ends at once, status 0, no window, no
# message.
e2e_expect_second_copy_ends "$first" 10
[ ! -s "$OUT_DIR/second.log" ] || e2e_fail "second copy printed: $(cat "$OUT_DIR/second.log")"

# F4 to full screen and back: the window returns to 640 x 480 at the centre.
# With no window manager to carry out the request, the window itself comes to
# cover the screen, and the picture is scaled to it whole (1.6 times: the
# three 80 x 80 title cells from (185, 120), 20 apart, become 128 x 128 from
# (296, 192), 32 apart; the last one would be cut off in a cropped picture).
# The first frame at the new size comes a moment after the window has it:
# the screen is photographed again until the last cell shows (or the time is
# up, and the checks below say what is wrong).
e2e_key "$wid" F4
wid=$(e2e_wait_window "$first" Tidemark 20 "1024 768")
deadline=$((SECONDS + 20))
while :; do
    e2e_alive "$first" || e2e_fail "the game ended after F4"
    import -window root "$OUT_DIR/fullscreen.png"
    awk -v s="$(e2e_lit_share fullscreen $((385 * 8 / 5 + 2)) 194 124 124)" 'BEGIN {exit !(s >= 0.05)}' &&
        break
    [ $SECONDS -lt $deadline ] || break
    sleep 0.2
done
e2e_note "screenshot $OUT_DIR/fullscreen.png"
for left in 185 285 385; do
    e2e_expect_lit "scaled title cell from $left" fullscreen $((left * 8 / 5 + 2)) 194 124 124 0.05
done
e2e_expect_lit "nothing above the scaled title" fullscreen 0 0 1024 185 0 0.001
e2e_key "$wid" F4
sleep 1
wid=$(e2e_wait_window "$first" Tidemark 20 "640 480")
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
