#!/usr/bin/env bash
# The title and fleet-size screens in a real window: the title letters, the
# version, the blinking prompt and the notice line; Space to the fleet size,
# a digit and its question, Y on to the placement.
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"

e2e_start_game game
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 20 "640 480")
e2e_screenshot_drawn "$wid" first-frame

# The prompt shows 1.0 s and hides 0.5 s: among shots 0.2 s apart over 2 s,
# some show it and some do not.
shown="" hidden=""
for i in $(seq 1 10); do
    e2e_screenshot "$wid" "title-$i" >/dev/null
    share=$(e2e_colour_share "title-$i" 170 300 300 18 "$YELLOW")
    if awk -v s="$share" 'BEGIN {exit !(s > 0.02)}'; then
        [ -n "$shown" ] || shown="title-$i"
    elif awk -v s="$share" 'BEGIN {exit !(s == 0)}'; then
        [ -n "$hidden" ] || hidden="title-$i"
    fi
    sleep 0.2
done
[ -n "$shown" ] || e2e_fail "the yellow prompt never showed at (170, 300)"
[ -n "$hidden" ] || e2e_fail "the prompt never blinked off"
e2e_note "prompt shown in $shown, hidden in $hidden"
cp "$OUT_DIR/$shown.png" "$OUT_DIR/title.png"

# The three 80 x 80 title cells from (185, 120), 20 pixels apart.
for left in 185 285 385; do
    e2e_expect_lit "title cell at $left" title "$left" 120 80 80 0.05
done
e2e_expect_lit "gap between the cells" title 266 120 18 80 0 0.01
e2e_expect_colour "version at (270, 230)" title 270 230 120 18 "$CYAN" 0.01
e2e_expect_colour "notice line at (110, 380)" title 110 380 300 18 "$WHITE" 0.01
e2e_expect_lit "nothing above the title" title 0 0 640 110 0 0.001
e2e_expect_lit "nothing below the notice" title 0 400 640 80 0 0.001

# Space: the fleet-size question, no number yet.
e2e_hold_key "$wid" space
sleep 0.4
e2e_screenshot "$wid" fleet-size
e2e_expect_colour "question at (140, 200)" fleet-size 140 200 300 18 "$WHITE" 0.02
e2e_expect_lit "no confirmation line yet" fleet-size 150 240 400 80 0 0.001
e2e_expect_colour "key help at (66, 416)" fleet-size 66 416 200 40 "$WHITE" 0.01
e2e_expect_lit "the title is gone" fleet-size 185 120 280 70 0 0.001

# A digit: the number, the question and the yes/no prompt.
e2e_hold_key "$wid" 3
sleep 0.4
e2e_screenshot "$wid" fleet-size-3
e2e_expect_colour "confirmation at (190, 250)" fleet-size-3 190 250 200 18 "$WHITE" 0.02
e2e_expect_colour "yes/no prompt at (190, 300)" fleet-size-3 190 300 200 18 "$CYAN" 0.02
# The number follows the colon at the end of the question.
before=$(e2e_lit_share fleet-size 140 200 480 18)
after=$(e2e_lit_share fleet-size-3 140 200 480 18)
awk -v a="$after" -v b="$before" 'BEGIN {exit !(a > b)}' || e2e_fail "no number after the question"

# Y: on to the placement board.
e2e_hold_key "$wid" y
sleep 0.5
e2e_screenshot "$wid" placement
e2e_alive "$game" || e2e_fail "the game ended after Y"

e2e_quit_with_escape "$game" "$wid"
e2e_note "passed"
