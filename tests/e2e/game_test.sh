#!/usr/bin/env bash
# A whole game in a real window, played with the keyboard: one ship each, the
# own ship placed on cell (1, 1), then shots at the enemy sea until one side
# has lost; Q leads back to the title. The script reads the screen the way a
# player does: the prompt and outcome lines at (423, 271) and (423, 287), and
# their colours (near yellow, clear blue, sunk red).
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"

RED="r>0.75 && g<0.3 && b<0.3"
BLUE="r<0.3 && g<0.3 && b>0.75"

# A game key, held for a few frames but for less than the cursor's 0.1 s
# repeat, so that the once-per-frame poll sees exactly one press. One xdotool
# holds it: the start-up of a second process for the release would stretch
# the hold past the repeat on a loaded machine.
press() {
    xdotool keydown "$1" sleep 0.06 keyup "$1"
    sleep 0.06
}

# What the board screen says now, from one screenshot (name in $1):
#   prompt-own   the player's turn, own sea shown ("スペースキーを押して")
#   prompt-enemy the player's turn, enemy sea shown ("Ｘキーを押して")
#   enemy        the computer's turn ("敵軍の攻撃です")
#   near, clear, sunk   an outcome shown
#   result       no board any more: the result screen
#   other        anything else (a frame between states)
screen_state() {
    local shot=$1
    e2e_screenshot "$wid" "$shot" >/dev/null
    if awk -v s="$(e2e_lit_share "$shot" 0 0 640 40)" 'BEGIN {exit !(s < 0.001)}'; then
        echo result
        return
    fi
    local first second
    first=$(e2e_colour_share "$shot" 423 271 112 16 "$WHITE")
    second=$(e2e_colour_share "$shot" 423 287 150 16 "$WHITE")
    if awk -v a="$first" -v b="$second" 'BEGIN {exit !(a > 0.02 && b > 0.02)}'; then
        # The own-sea prompt is ten characters long, the enemy-sea one seven.
        local tail
        tail=$(e2e_colour_share "$shot" 543 271 36 16 "$WHITE")
        if awk -v t="$tail" 'BEGIN {exit !(t > 0.02)}'; then echo prompt-own; else echo prompt-enemy; fi
        return
    fi
    if awk -v a="$first" -v b="$second" 'BEGIN {exit !(a > 0.02 && b < 0.005)}'; then
        echo enemy
        return
    fi
    local c
    for c in near clear sunk; do
        local test
        case $c in near) test=$YELLOW ;; clear) test=$BLUE ;; sunk) test=$RED ;; esac
        if awk -v s="$(e2e_colour_share "$shot" 423 287 150 16 "$test")" 'BEGIN {exit !(s > 0.02)}'; then
            echo "$c"
            return
        fi
    done
    echo other
}

# Polls the screen until its state is one of the given ones; prints it.
wait_state() {
    local timeout=$1
    shift
    local deadline=$((SECONDS + timeout)) state wanted
    while [ $SECONDS -lt $deadline ]; do
        e2e_alive "$game" || e2e_fail "the game ended while waiting for: $*"
        state=$(screen_state poll)
        for wanted in "$@"; do
            if [ "$state" = "$wanted" ]; then
                echo "$state"
                return 0
            fi
        done
        sleep 0.1
    done
    e2e_fail "the screen never showed: $* (last: $state)"
}

e2e_start_game game
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 20 "640 480")
e2e_screenshot_drawn "$wid" first-frame
xdotool windowfocus --sync "$wid"

# Title, fleet size 1, confirmed.
press space
sleep 0.3
press 1
sleep 0.2
press y
sleep 0.4

# The placement board: the cursor on (1, 1), no ship yet.
e2e_screenshot "$wid" placement
e2e_expect_lit "main board" placement 72 88 288 288 0.05
e2e_expect_lit "radar" placement 419 75 144 144 0.05
e2e_expect_colour "placement texts at (423, 271)" placement 423 271 100 60 "$WHITE" 0.02

# V places the one ship; the enemy deploys and the battle begins.
press v
state=$(wait_state 10 prompt-own)
e2e_screenshot "$wid" battle-start
e2e_expect_changed "own ship on cell (1, 1)" placement battle-start 72 88 32 32 0.2

# The player's shots: first the centres of the nine 3 x 3 blocks, so that a
# near or sunk report names the block of the enemy's one ship; then the cells
# of that block.
row=1 col=1
move_to() {
    local r=$1 c=$2
    while [ "$row" -lt "$r" ]; do press Down; row=$((row + 1)); done
    while [ "$row" -gt "$r" ]; do press Up; row=$((row - 1)); done
    while [ "$col" -lt "$c" ]; do press Right; col=$((col + 1)); done
    while [ "$col" -gt "$c" ]; do press Left; col=$((col - 1)); done
}

targets=()
for r in 2 5 8; do for c in 2 5 8; do targets+=("$r $c"); done; done
outcome_shot=""
narrowed=""
shots=0
result=""
while [ -z "$result" ] && [ ${#targets[@]} -gt 0 ]; do
    read -r r c <<<"${targets[0]}"
    targets=("${targets[@]:1}")

    state=$(wait_state 30 prompt-own prompt-enemy result)
    [ "$state" = result ] && { result=yes; break; }
    [ "$state" = prompt-own ] && press space
    state=$(wait_state 5 prompt-enemy)
    move_to "$r" "$c"
    press x
    shots=$((shots + 1))

    outcome=$(wait_state 10 near clear sunk)
    e2e_note "shot $shots at ($r, $c): $outcome"
    if [ -z "$outcome_shot" ] && [ "$outcome" != sunk ]; then
        outcome_shot=radar-$outcome
        e2e_screenshot "$wid" "$outcome_shot"
        # The marks of the 3 x 3 block round the target on the radar.
        e2e_expect_changed "radar marks round ($r, $c)" placement "$outcome_shot" \
            $((419 + 16 * (c - 2))) $((75 + 16 * (r - 2))) 48 48 0.2
    fi
    if [ "$outcome" = near ] && [ -z "$narrowed" ]; then
        narrowed=yes
        # The enemy ship is in this block: try its other cells next.
        mapfile -t targets < <(e2e_cells_round "$r" "$c")
    fi
    state=$(wait_state 30 enemy prompt-own result)
    [ "$state" = result ] && result=yes
done
[ -n "$outcome_shot" ] || e2e_fail "no near or clear outcome was seen"

state=$(wait_state 60 result)
sleep 0.3
e2e_screenshot "$wid" result
e2e_expect_colour "the board is gone" result 64 80 304 304 "$WHITE" 0 0.001
# The winner line at (205, 200): yellow when the player won, red when the
# computer did.
won=$(e2e_colour_share result 205 200 240 18 "$YELLOW")
lost=$(e2e_colour_share result 205 200 240 18 "r>0.75 && g<0.3 && b<0.55")
e2e_note "winner line: yellow $won, red $lost"
awk -v a="$won" -v b="$lost" 'BEGIN {exit !(a > 0.02 || b > 0.02)}' || e2e_fail "no winner line"
e2e_expect_colour "key help at (66, 416)" result 66 416 200 40 "$WHITE" 0.01

# Q: back to the title, whose letters show again.
press q
sleep 0.5
e2e_screenshot "$wid" title-again
for left in 185 285 385; do
    e2e_expect_lit "title cell at $left" title-again "$left" 120 80 80 0.05
done

e2e_quit_with_escape "$game" "$wid"
e2e_note "passed after $shots shots"
