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
# The own sea is bright blue, the enemy sea dark violet.
OWN_SEA="r<0.4 && b>0.6"
# The cursor's yellow frame: the only thing on the main board with this colour.
CURSOR="r>0.9 && g>0.75 && b<0.75"

# The robot's keys. The game polls the keyboard once per frame, and a press
# whose down and up both come between two polls is never seen: on a loaded
# machine a frame can come late. Keys that act once per press (X, V, Y, Q,
# Space, digits) are held over several slow frames. An arrow held over more
# than 0.1 s of frames moves the cursor again, so its taps stay just below
# that, and the cursor is looked for on the screen after each (move_to): a
# lost tap costs a wait, a repeated one only a step back. Down, wait and up
# are one xdotool command, so that a process started late cannot stretch the
# hold.
press() {
    robot_log "press $1"
    xdotool keydown "$1" sleep 0.25 keyup "$1"
    sleep 0.1
}

tap_arrow() {
    robot_log "tap $1"
    xdotool keydown "$1" sleep 0.08 keyup "$1"
}

# A clock in milliseconds, for waits shorter than SECONDS can time.
now_ms() {
    local t=${EPOCHREALTIME//[^0-9]/}
    echo $((t / 1000))
}

# What the robot did and saw, with the time, into robot.log.
robot_log() { echo "$(now_ms) $*" >>"$OUT_DIR/robot.log"; }
: >"$OUT_DIR/robot.log"

# How often the robot had to do something again, told at the end.
arrow_taps=0 arrows_lost=0 arrows_repeated=0 presses_again=0

# The ImageMagick operators that make a picture white where a colour test of
# e2e_colour_share holds ("r>0.6 && g>0.6 && b<0.35", bounds on the channels
# only) and black elsewhere, or where it is lit for "lit" (e2e_lit_share).
colour_ops() {
    if [ "$1" = lit ]; then
        echo "-channel RGB -separate +channel -evaluate-sequence max -threshold 18.82%"
        return
    fi
    awk -v test="$1" 'BEGIN {
        n = split(test, bounds, /&&/)
        for (i = 1; i <= n; ++i) {
            b = bounds[i]
            gsub(/ /, "", b)
            c = toupper(substr(b, 1, 1)); v = substr(b, 3) + 0
            if (substr(b, 2, 1) == ">") ops[c] = "-channel " c " -threshold " 100 * v "%"
            else ops[c] = "-channel " c " -negate -threshold " 100 - 100 * v "%"
        }
        split("R G B", all, " ")
        for (i = 1; i <= 3; ++i) {
            c = all[i]
            printf "%s ", (c in ops) ? ops[c] : "-channel " c " -evaluate set 100%"
        }
        print "+channel -separate -evaluate-sequence min"
    }'
}
LIT_OPS=$(colour_ops lit)
WHITE_OPS=$(colour_ops "$WHITE")
YELLOW_OPS=$(colour_ops "$YELLOW")
BLUE_OPS=$(colour_ops "$BLUE")
RED_OPS=$(colour_ops "$RED")
OWN_SEA_OPS=$(colour_ops "$OWN_SEA")
CURSOR_OPS=$(colour_ops "$CURSOR")

# The shares (0..1), one a line, of the pixels of each rectangle of the
# screenshot that pass its operators: each argument "x y w h <colour_ops>".
# One process for all, so that a poll stays short on a loaded machine.
shares() {
    local image=$1 spec x y w h ops args=()
    shift
    for spec in "$@"; do
        read -r x y w h ops <<<"$spec"
        # shellcheck disable=SC2206 # the operators are words
        args+=("(" mpr:s -crop "${w}x${h}+${x}+${y}" +repage $ops
            -format '%[fx:mean]\n' -write info:- +delete ")")
    done
    convert "$OUT_DIR/$image.png" -write mpr:s +delete "${args[@]}" mpr:s null:
}

# The cell "row column" of the main board in the cursor's frame in the
# screenshot, or "none" when no single cell shows it. The frame covers about
# a quarter of its cell; the board's cell (R, C) lies at (40 + 32C, 56 + 32R).
cursor_in() {
    # shellcheck disable=SC2086 # the operators are words
    convert "$OUT_DIR/$1.png" -crop 288x288+72+88 +repage $CURSOR_OPS \
        -scale 9x9 -depth 8 -compress none pgm:- |
        awk 'NR > 3 { for (i = 1; i <= NF; ++i) { if ($i > 25) { n++; cell = int(k / 9) + 1 " " k % 9 + 1 } k++ } }
             END { print n == 1 ? cell : "none" }'
}

# The same, on a fresh screenshot.
cursor_cell() {
    local at
    e2e_screenshot "$wid" cursor >/dev/null
    at=$(cursor_in cursor)
    robot_log "cursor $at"
    echo "$at"
}

# What the board screen says now, from a fresh screenshot, poll.png:
#   prompt-own   the player's turn, own sea shown ("スペースキーを押して")
#   prompt-enemy the player's turn, enemy sea shown ("Ｘキーを押して")
#   enemy        the computer's turn ("敵軍の攻撃です")
#   near, clear, sunk   the outcome of the player's shot, on the enemy sea
#   enemy-near, enemy-clear, enemy-sunk   the computer's, on the own sea
#   result       no board any more: the result screen
#   other        anything else (a frame between states)
screen_state() {
    e2e_screenshot "$wid" poll >/dev/null
    # The own-sea prompt is ten characters long, the enemy-sea one seven: its
    # tail at (543, 271) tells them apart.
    shares poll "0 0 640 40 $LIT_OPS" "423 271 112 16 $WHITE_OPS" "423 287 150 16 $WHITE_OPS" \
        "543 271 36 16 $WHITE_OPS" "423 287 150 16 $YELLOW_OPS" "423 287 150 16 $BLUE_OPS" \
        "423 287 150 16 $RED_OPS" "72 88 288 288 $OWN_SEA_OPS" |
        awk '{ s[NR] = $1 }
            END {
                if (NR != 8) state = "other"
                else if (s[1] < 0.001) state = "result"
                else if (s[2] > 0.02 && s[3] > 0.02) state = s[4] > 0.02 ? "prompt-own" : "prompt-enemy"
                else if (s[2] > 0.02 && s[3] < 0.005) state = "enemy"
                else if (s[5] > 0.02) state = "near"
                else if (s[6] > 0.02) state = "clear"
                else if (s[7] > 0.02) state = "sunk"
                else state = "other"
                if (state ~ /^(near|clear|sunk)$/ && s[8] > 0.5) state = "enemy-" state
                print state
            }'
}

# Polls the screen until its state is one of the given ones and prints it;
# past the timeout (s) prints the last state seen and returns 1.
poll_state() {
    local timeout=$1
    shift
    local deadline=$(($(now_ms) + 1000 * timeout)) state wanted
    while :; do
        e2e_alive "$game" || e2e_fail "the game ended while waiting for: $*"
        state=$(screen_state)
        robot_log "state $state"
        for wanted in "$@"; do
            if [ "$state" = "$wanted" ]; then
                echo "$state"
                return 0
            fi
        done
        [ "$(now_ms)" -lt "$deadline" ] || break
        sleep 0.1
    done
    echo "$state"
    return 1
}

# The same, failing past the timeout.
wait_state() {
    local state
    state=$(poll_state "$@") || e2e_fail "the screen never showed: ${*:2} (last: $state)"
    echo "$state"
}

# Brings the cursor to (r, c) one step at a time, each step seen on the screen
# before the next: a tap that no frame saw is tapped again, and a step the
# cursor's repeat took twice is undone by the steps after.
move_to() {
    local r=$1 c=$2 at before key deadline row col new_row new_col steps=0
    at=$(cursor_cell)
    while [ "$at" != "$r $c" ]; do
        steps=$((steps + 1))
        [ $steps -le 80 ] || e2e_fail "the cursor did not come to ($r, $c) (last seen: $at)"
        if [ "$at" = none ]; then
            sleep 0.05
            at=$(cursor_cell)
            continue
        fi
        read -r row col <<<"$at"
        if [ "$row" -lt "$r" ]; then key=Down
        elif [ "$row" -gt "$r" ]; then key=Up
        elif [ "$col" -lt "$c" ]; then key=Right
        else key=Left
        fi
        tap_arrow "$key"
        arrow_taps=$((arrow_taps + 1))
        # A seen tap shows within a few frames; a second outlasts a frame that
        # comes late.
        before=$at
        deadline=$(($(now_ms) + 1000))
        at=$(cursor_cell)
        while [ "$at" = "$before" ] || [ "$at" = none ]; do
            [ "$(now_ms)" -lt "$deadline" ] || break
            sleep 0.05
            at=$(cursor_cell)
        done
        if [ "$at" = "$before" ]; then
            arrows_lost=$((arrows_lost + 1))
        elif [ "$at" != none ]; then
            # More than one step: the repeat took the tap twice.
            read -r new_row new_col <<<"$at"
            [ $(((new_row - row) ** 2 + (new_col - col) ** 2)) -le 1 ] ||
                arrows_repeated=$((arrows_repeated + 1))
        fi
    done
}

# Fires at (r, c) and sets OUTCOME (near, clear or sunk) and SHOT_CELL, the
# cell of the cursor on the screen that showed the outcome. X is pressed
# again, after the cursor is looked for anew, while the enemy-sea prompt stays
# for 3 s with no outcome: a taken X shows its ripple and then its outcome
# within a second. An X that comes late does no harm: the game refuses it
# during the ripple, the outcome, the computer's turn and on the own sea,
# which the computer's shot always leaves shown.
fire_at() {
    local r=$1 c=$2 attempt state
    for attempt in 1 2 3 4 5; do
        move_to "$r" "$c"
        press x
        if state=$(poll_state 3 near clear sunk); then
            OUTCOME=$state
            SHOT_CELL=$(cursor_in poll)
            return 0
        fi
        case $state in
            prompt-enemy | other) ;;
            *) e2e_fail "the outcome of the shot at ($r, $c) was not seen (then: $state)" ;;
        esac
        presses_again=$((presses_again + 1))
        e2e_note "X at ($r, $c) not taken yet (attempt $attempt)"
    done
    e2e_fail "no shot at ($r, $c) after $attempt presses of X (last: $state)"
}

# Space switches the sea at each press: it is pressed again only when the own
# sea still shows 2 s after a press.
show_enemy_sea() {
    local attempt state
    for attempt in 1 2 3 4 5; do
        press space
        state=$(poll_state 2 prompt-enemy) && return 0
        [ "$state" = prompt-own ] || state=$(wait_state 5 prompt-enemy prompt-own)
        [ "$state" = prompt-enemy ] && return 0
        presses_again=$((presses_again + 1))
        e2e_note "Space not taken yet (attempt $attempt)"
    done
    e2e_fail "the enemy sea never showed after $attempt presses of Space"
}

# Presses a key that acts once until the check (a command, tried on fresh
# screenshots for 2 s after each press) passes. Only for keys whose second
# press does nothing once the first was taken.
press_until() {
    local key=$1 what=$2 attempt deadline
    shift 2
    for attempt in 1 2 3 4 5; do
        press "$key"
        deadline=$(($(now_ms) + 2000))
        while :; do
            "$@" && return 0
            [ "$(now_ms)" -lt "$deadline" ] || break
            sleep 0.1
        done
        presses_again=$((presses_again + 1))
        e2e_note "$key not taken yet (attempt $attempt): no $what"
    done
    e2e_fail "no $what after $attempt presses of $key"
}

# Checks for press_until: whether each rectangle ("x y w h <colour_ops>") of a
# fresh screenshot has more than 2 % of its pixels passing, or with "!" before
# it, less than 1 %.
shows() {
    local spec specs=() limits=()
    e2e_screenshot "$wid" check >/dev/null
    for spec in "$@"; do
        if [ "${spec:0:1}" = "!" ]; then
            specs+=("${spec:1}") limits+=("<0.01")
        else
            specs+=("$spec") limits+=(">0.02")
        fi
    done
    shares check "${specs[@]}" | awk -v limits="${limits[*]}" '
        BEGIN { split(limits, l, " ") }
        { v = $1 + 0; t = substr(l[NR], 2) + 0; if (substr(l[NR], 1, 1) == "<" ? v >= t : v <= t) bad = 1; n++ }
        END { exit bad || n != split(limits, l, " ") }'
}
state_is() { [ "$(screen_state)" = "$1" ]; }

e2e_start_game game
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 20 "640 480")
e2e_screenshot_drawn "$wid" first-frame
xdotool windowfocus --sync "$wid"

# Title, fleet size 1, confirmed.
press_until space "fleet-size question at (140, 200) without the title" \
    shows "140 200 300 16 $WHITE_OPS" "!185 120 280 80 $LIT_OPS"
press_until 1 "question for one ship at (190, 250)" shows "190 250 200 16 $WHITE_OPS"
press_until y "placement texts at (423, 271)" shows "423 271 100 60 $WHITE_OPS"
sleep 0.2

# The placement board: the cursor on (1, 1), no ship yet.
e2e_screenshot "$wid" placement
e2e_expect_lit "main board" placement 72 88 288 288 0.05
e2e_expect_lit "radar" placement 419 75 144 144 0.05
e2e_expect_colour "placement texts at (423, 271)" placement 423 271 100 60 "$WHITE" 0.02
at=$(cursor_cell)
[ "$at" = "1 1" ] || e2e_fail "placement cursor on ($at), expected (1 1)"

# V places the one ship; the enemy deploys and the battle begins.
press_until v "own-sea prompt" state_is prompt-own
e2e_screenshot "$wid" battle-start
e2e_expect_changed "own ship on cell (1, 1)" placement battle-start 72 88 32 32 0.2

# The player's shots: first the centres of the nine 3 x 3 blocks, so that a
# near or sunk report names the block of the enemy's one ship; then the cells
# of that block.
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
    [ "$state" = prompt-own ] && show_enemy_sea
    fire_at "$r" "$c"
    outcome=$OUTCOME
    shots=$((shots + 1))

    e2e_note "shot $shots at ($r, $c): $outcome"
    # A late arrow could still move the cursor before the X: what counts is
    # the cell the shot went to.
    if [ "$SHOT_CELL" != "$r $c" ] && [ "$SHOT_CELL" != none ]; then
        e2e_note "the shot went to ($SHOT_CELL)"
        read -r r c <<<"$SHOT_CELL"
    fi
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
    state=$(wait_state 30 enemy enemy-near enemy-clear enemy-sunk prompt-own result)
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
press_until q "title cells" shows "185 120 280 80 $LIT_OPS"
sleep 0.2
e2e_screenshot "$wid" title-again
for left in 185 285 385; do
    e2e_expect_lit "title cell at $left" title-again "$left" 120 80 80 0.05
done

e2e_quit_with_escape "$game" "$wid"
e2e_note "robot: $arrow_taps arrow taps ($arrows_lost not seen, $arrows_repeated repeated), $presses_again other presses again"
e2e_note "passed after $shots shots"
