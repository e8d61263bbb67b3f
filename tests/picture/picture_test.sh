#!/usr/bin/env bash
# One picture on both builds: the same keys played on tidemark.exe under Wine
# and then on the Linux build, the window photographed at the same moments
# (the title in each phase of its prompt's blink, the fleet size, the
# placement, the enemy sea, each step of the first shot's ripple, that shot's
# outcome and the result), and each pair compared by picture_compare.
#
# The computer's play draws from the C library's rand, seeded with time() when
# the last ship is placed: the Linux game runs with msvcrt_rand_shim, the
# Windows runtime's generator and the seed the Windows game gave srand (read
# from Wine's trace of that call), so that both play the same game. The
# outcomes of the shots show it.
#
# The keys are played from what the screen shows, not from the clock: the
# game polls the keyboard once per frame, and under Wine on a loaded machine a
# frame may take a second, so a tap of fixed length may fall between two polls
# or, held past the cursor's repeat, step twice.
#
# picture_test.sh <tidemark.exe> <output dir>, on the X server of the Wine
# tests; the environment names the Wine prefix folder (WINE_E2E_DIR), the
# Linux game (TIDEMARK_LINUX) and the tools of tests/picture/ built with it
# (PICTURE_TOOLS).
source "$(dirname "$0")/../e2e/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"
: "${TIDEMARK_LINUX:?the Linux game is not given}"
: "${PICTURE_TOOLS:?the folder of the picture tools is not given}"
[ -x "$TIDEMARK_LINUX" ] || e2e_fail "no Linux game at $TIDEMARK_LINUX (build build/ first)"
for tool in picture_compare picture_probe window_grab libmsvcrt_rand_shim.so; do
    [ -e "$PICTURE_TOOLS/$tool" ] || e2e_fail "no $tool in $PICTURE_TOOLS (build build/ first)"
done
probe() { "$PICTURE_TOOLS/picture_probe" "$@"; }
# Photographs the game's window (window_grab's arguments); when the window is
# gone, as Wine may replace its X window, it is looked for again, once.
grab() {
    "$PICTURE_TOOLS/window_grab" "$wid" "$@" 2>/dev/null && return 0
    e2e_alive "$game" || return 1
    local old=$wid
    wid=$(e2e_wait_window "$game" Tidemark 5 "640 480")
    e2e_note "$platform: window $old gone, photographing $wid" >&2
    "$PICTURE_TOOLS/window_grab" "$wid" "$@"
}

# A tap of a cursor key: down for 0.05 s, in one xdotool run so that no
# start of a process comes in between. A key seen down at polls less than the
# cursor's 0.1 s repeat apart steps once; a slow frame may miss the tap
# altogether, which move_to sees and taps again.
tap() {
    xdotool keydown "$1" sleep 0.05 keyup "$1"
}

# Holds a key that does not repeat until the screen shows what it does: the
# test, a command on $dir/poll.ppm, passes within the timeout (s). The game
# takes a key down at one poll, after being up at two, as one press, and a
# key held until its work shows has been down at a poll however slow the
# frames are.
hold_until() {
    local key=$1 what=$2 timeout=$3
    shift 3
    local deadline=$((SECONDS + timeout)) seen=""
    xdotool keydown "$key"
    while [ $SECONDS -lt $deadline ] && e2e_alive "$game"; do
        grab "$dir/poll" && "$@" && { seen=yes; break; }
        sleep 0.05
    done
    xdotool keyup "$key"
    e2e_alive "$game" || e2e_fail "$platform: the game ended while $key was held for $what"
    [ -n "$seen" ] || e2e_fail "$platform: $key held ${timeout}s and the screen never showed $what" \
        "(last: $(screen_state "$dir/poll"))"
}

# Tests on $dir/poll.ppm for hold_until.
in_state() {
    local state wanted
    state=$(screen_state "$dir/poll")
    for wanted in "$@"; do [ "$state" = "$wanted" ] && return 0; done
    return 1
}
fleet_asked() { above "$(probe ink "$dir/poll.ppm" 140 200 300 16 FFFFFF)" 40; }
fleet_chosen() { above "$(probe ink "$dir/poll.ppm" 190 300 200 16 00FFFF)" 40; }
board_shown() { ! below "$(probe lit "$dir/poll.ppm" 0 0 640 40)" 26; }

# The cell "row column" of the main board's cursor frame in $dir/poll.ppm,
# "0 0" when there is none.
cursor_cell() { probe cell "$dir/poll.ppm" 72 88 32 FFD23A; }

# Whether the count printed by a probe passes a threshold: above N or below N.
above() { [ "$1" -gt "$2" ]; }
below() { [ "$1" -lt "$2" ]; }

# What the board screen shows in $shot.ppm (the states of tests/e2e/game_test.sh):
# prompt-own, prompt-enemy, enemy (the computer's turn), near, clear, sunk,
# result (no board any more) or other.
screen_state() {
    local shot=$1.ppm
    if below "$(probe lit "$shot" 0 0 640 40)" 26; then echo result; return; fi
    local first second
    first=$(probe ink "$shot" 423 271 112 16 FFFFFF)
    second=$(probe ink "$shot" 423 287 150 16 FFFFFF)
    if above "$first" 36 && above "$second" 48; then
        # The own-sea prompt is ten characters long, the enemy-sea one seven,
        # which end before x 536 in either font.
        if above "$(probe ink "$shot" 536 271 44 16 FFFFFF)" 12; then echo prompt-own; else echo prompt-enemy; fi
        return
    fi
    if above "$first" 36 && below "$second" 12; then echo enemy; return; fi
    local outcome
    for outcome in near clear sunk; do
        if above "$(probe ink "$shot" 423 287 150 16 "$(outcome_color $outcome)")" 48; then
            echo "$outcome"
            return
        fi
    done
    echo other
}

outcome_color() {
    case $1 in near) echo FFFF00 ;; clear) echo 0000FF ;; sunk) echo FF0000 ;; esac
}

# Polls the screen until its state is one of the given ones; prints it.
wait_state() {
    local timeout=$1
    shift
    local deadline=$((SECONDS + timeout)) state wanted
    while [ $SECONDS -lt $deadline ]; do
        e2e_alive "$game" || e2e_fail "$platform: the game ended while waiting for: $*"
        grab "$dir/poll" || e2e_fail "$platform: cannot photograph the window"
        state=$(screen_state "$dir/poll")
        for wanted in "$@"; do
            if [ "$state" = "$wanted" ]; then
                echo "$state"
                return 0
            fi
        done
        sleep 0.05
    done
    e2e_fail "$platform: the screen never showed: $* (last: $state)"
}

# Moves the cursor to the main board's cell (R, C), at (40 + 32C, 56 + 32R),
# a tap at a time from where the screen shows it: a tap a slow frame missed
# is tapped again, a step too many is stepped back. A step shows in the frame
# that took it; with none in 0.6 s the tap counts as missed.
move_to() {
    local r=$1 c=$2 at from key taps=0 deadline row col
    grab "$dir/poll" || e2e_fail "$platform: cannot photograph the window"
    at=$(cursor_cell)
    while [ "$at" != "$r $c" ]; do
        [ "$at" != "0 0" ] || e2e_fail "$platform: no cursor on the board"
        taps=$((taps + 1))
        [ $taps -le 100 ] || e2e_fail "$platform: the cursor is still on ($at) after 100 taps toward ($r, $c)"
        read -r row col <<<"$at"
        if [ "$row" -lt "$r" ]; then key=Down; elif [ "$row" -gt "$r" ]; then key=Up
        elif [ "$col" -lt "$c" ]; then key=Right; else key=Left; fi
        tap "$key"
        from=$at
        deadline=$(($(date +%s%N) / 1000000 + 600))
        while [ "$at" = "$from" ] && [ $(($(date +%s%N) / 1000000)) -lt $deadline ]; do
            sleep 0.03
            e2e_alive "$game" || e2e_fail "$platform: the game ended while the cursor moved"
            grab "$dir/poll" || e2e_fail "$platform: cannot photograph the window"
            at=$(cursor_cell)
        done
        # Up for a few polls before the next tap, which would not be a press otherwise.
        sleep 0.1
    done
}

start_windows() {
    E2E_NORMAL_EXIT=1
    # Wine's relay trace of srand alone, wherever the runtime's DLL is.
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d srand /f >/dev/null 2>&1 ||
        e2e_fail "windows: cannot set Wine's relay trace to srand"
    (cd "$OUT_DIR" && WINEDEBUG=-all,+relay exec wine "$TIDEMARK") >"$OUT_DIR/windows.log" 2>&1 &
    game=$!
    GAME_PIDS+=("$game")
}

start_linux() {
    E2E_NORMAL_EXIT=0
    (cd /tmp && unset SDL_VIDEODRIVER && SDL_AUDIODRIVER=dummy TIDEMARK_PICTURE_TIME=$seed_second \
        LD_PRELOAD=$PICTURE_TOOLS/libmsvcrt_rand_shim.so exec "$TIDEMARK_LINUX") >"$OUT_DIR/linux.log" 2>&1 &
    game=$!
    GAME_PIDS+=("$game")
}

# Places the one ship, on the cursor's first cell (1, 1), which seeds the
# generator; the seconds between V going down and the battle showing bound
# the seed that time() can have given.
place_ship() {
    v_down_time=$(date +%s.%3N)
    v_down_second=${v_down_time%.*}
    hold_until v "the battle" 30 in_state prompt-own
    v_battle_second=$(date +%s)
}

# Sets seed_second to the seed the Windows game gave srand last, from Wine's
# relay trace of the calls to srand in $OUT_DIR/windows.log ("Call
# msvcrt.srand(6b26477c)"); the one at start-up, from timeGetTime, comes
# before it. It must be a second from V going down to the battle showing.
read_windows_seed() {
    local hex
    hex=$(tr -d '\r' <"$OUT_DIR/windows.log" | sed -n 's/.*:Call [A-Za-z0-9_]*\.srand(\([0-9a-fA-F]*\)).*/\1/p' | tail -n 1)
    [ -n "$hex" ] || e2e_fail "windows: Wine traced no call to srand (see $OUT_DIR/windows.log)"
    seed_second=$((16#$hex))
    [ "$seed_second" -ge "$v_down_second" ] && [ "$seed_second" -le "$v_battle_second" ] ||
        e2e_fail "windows: the last seed, $seed_second, is no second between V going down" \
            "($v_down_second) and the battle ($v_battle_second)"
    e2e_note "windows: seeded with second $seed_second (V down at $v_down_time, the battle by $v_battle_second)"
}

# The title in both phases of the prompt's blink (shown 1.0 s, hidden 0.5 s):
# every distinct picture of 1.8 s, the first of each phase kept.
photograph_title() {
    local frame
    grab "$dir/title" 1.8 >"$dir/title-frames.txt"
    while read -r frame _; do
        if above "$(probe ink "$frame" 170 300 300 16 FFFF00)" 50; then
            [ -e "$dir/title-shown.ppm" ] || cp "$frame" "$dir/title-shown.ppm"
        else
            [ -e "$dir/title-hidden.ppm" ] || cp "$frame" "$dir/title-hidden.ppm"
        fi
    done <"$dir/title-frames.txt"
    [ -e "$dir/title-shown.ppm" ] || e2e_fail "$platform: the title's prompt was never seen"
    [ -e "$dir/title-hidden.ppm" ] || e2e_fail "$platform: the title's prompt never blinked"
}

# The first shot's ripple: every distinct picture while it flies, the first
# of each ring kept as ripple-K.ppm; the cell's centre is (56 + 32C, 72 + 32R).
photograph_ripple() {
    local r=$1 c=$2 frame ring
    grab "$dir/flight" 1.2 >"$dir/flight-frames.txt" &
    local grabber=$!
    sleep 0.05
    fire
    cp "$dir/poll.ppm" "$dir/outcome.ppm"
    wait "$grabber" || e2e_fail "$platform: cannot photograph the ripple"
    while read -r frame _; do
        ring=$(probe ripple "$dir/enemy-sea.ppm" "$frame" $((56 + 32 * c)) $((72 + 32 * r)))
        if [ "$ring" -ge 0 ] && [ ! -e "$dir/ripple-$ring.ppm" ]; then cp "$frame" "$dir/ripple-$ring.ppm"; fi
    done <"$dir/flight-frames.txt"
    e2e_note "$platform: ripple rings seen: $(cd "$dir" && ls ripple-*.ppm 2>/dev/null | tr -dc '0-9' | sed 's/./& /g')"
}

# Fires at the cursor's cell: X held until the shot's outcome shows, which
# is left in $outcome, its picture in $dir/poll.ppm. It is read at once: the
# computer's outcome follows 1.5 s later in the same place.
fire() {
    hold_until x "the shot's outcome" 20 in_state near clear sunk
    outcome=$(screen_state "$dir/poll")
}

# Plays one game on the platform's build, one ship each, the own one on cell
# (1, 1); the shots go first to the centres of the nine 3 x 3 blocks and, once
# one is near, to the other cells of that block. The outcomes of the shots go
# to $OUT_DIR/<platform>-outcomes.txt.
play() {
    platform=$1
    dir=$OUT_DIR/$platform
    rm -rf "$dir"
    mkdir -p "$dir"
    "start_$platform"
    wid=$(e2e_wait_window "$game" Tidemark 60 "640 480")
    local deadline=$((SECONDS + 60))
    until grab "$dir/poll" && above "$(probe lit "$dir/poll.ppm" 0 0 640 480)" 307; do
        [ $SECONDS -lt $deadline ] || e2e_fail "$platform: nothing drawn in the window within 60 s"
        sleep 0.1
    done
    sleep 0.5
    xdotool windowfocus --sync "$wid"
    photograph_title

    hold_until space "the fleet size's question" 20 fleet_asked
    hold_until 1 "the fleet size chosen" 20 fleet_chosen
    sleep 0.3
    grab "$dir/fleet"
    hold_until y "the board" 20 board_shown
    sleep 0.4
    grab "$dir/placement"

    place_ship
    hold_until space "the enemy sea" 20 in_state prompt-enemy

    local targets=() narrowed="" shots=0 r c state
    for r in 2 5 8; do for c in 2 5 8; do targets+=("$r $c"); done; done
    : >"$OUT_DIR/$platform-outcomes.txt"
    while [ ${#targets[@]} -gt 0 ]; do
        read -r r c <<<"${targets[0]}"
        targets=("${targets[@]:1}")
        if [ $shots -gt 0 ]; then
            state=$(wait_state 30 prompt-own prompt-enemy result)
            [ "$state" = result ] && break
            [ "$state" = prompt-own ] && hold_until space "the enemy sea" 20 in_state prompt-enemy
        fi
        move_to "$r" "$c"
        shots=$((shots + 1))
        if [ $shots = 1 ]; then
            sleep 0.2
            grab "$dir/enemy-sea"
            photograph_ripple "$r" "$c"
            first_outcome=$outcome
        else
            fire
        fi
        echo "shot $shots at ($r, $c): $outcome" >>"$OUT_DIR/$platform-outcomes.txt"
        if [ "$outcome" = near ] && [ -z "$narrowed" ]; then
            narrowed=yes
            mapfile -t targets < <(e2e_cells_round "$r" "$c")
        fi
    done
    wait_state 60 result >/dev/null
    sleep 0.3
    grab "$dir/result"
    if above "$(probe ink "$dir/result.ppm" 205 200 240 18 FFFF00)" 40; then winner=player; else winner=enemy; fi
    echo "winner: $winner" >>"$OUT_DIR/$platform-outcomes.txt"
    e2e_quit_with_escape "$game" "$wid"
    e2e_note "$platform: $shots shots, the $winner won"
}

# The two games, one after the other: their windows would overlap on the one
# display otherwise, and a photograph shows what is on the screen.
play windows
read_windows_seed
windows_first=$first_outcome windows_winner=$winner
play linux
if ! diff -u "$OUT_DIR/windows-outcomes.txt" "$OUT_DIR/linux-outcomes.txt" >"$OUT_DIR/outcomes.diff"; then
    cat "$OUT_DIR/outcomes.diff" >&2
    e2e_fail "the Linux game is not the Windows one (seeded in second $seed_second): the outcomes differ"
fi
e2e_note "the same game on both: $(wc -l <"$OUT_DIR/windows-outcomes.txt") lines of outcomes agree"

# The texts of each screen: every DrawTextAt call's corner and colour.
white() { local p; for p in "$@"; do echo "text:$p,FFFFFF"; done; }
keys_help=$(white 266,416 266,440 66,416)
# The board's captions are looked for only up to their plates' studs.
board="text:158,45,FFFFFF,278 text:435,45,FFFFFF,553"
battle="$board $(white 439,323 439,341 266,416 266,440 66,440 66,416)"
declare -A texts=(
    [title-shown]="text:270,230,00FFFF text:170,300,FFFF00 $(white 110,380)"
    [title-hidden]="text:270,230,00FFFF $(white 110,380)"
    [fleet]="$(white 140,200 190,250) text:190,300,00FFFF $(white 66,416 66,440)"
    [placement]="$board $(white 423,271 423,287 423,305 423,323) $keys_help"
    [enemy-sea]="$battle $(white 423,271 423,287)"
    [outcome]="$battle text:423,287,$(outcome_color "$windows_first")"
    [result]="text:205,200,$([ "$windows_winner" = player ] && echo FFFF00 || echo FF0064) $(white 66,416 66,440)"
)
for ring in 0 1 2 3 4 5; do texts[ripple-$ring]=${texts[enemy-sea]}; done

failed=()
compare_screen() {
    local name=$1
    shift
    # shellcheck disable=SC2086  # the text list is split on purpose
    "$PICTURE_TOOLS/picture_compare" "$name" "$OUT_DIR/windows/$name.ppm" "$OUT_DIR/linux/$name.ppm" \
        ${texts[$name]} "$@" "diff:$OUT_DIR/diff-$name.ppm" || failed+=("$name")
}

for name in title-shown title-hidden fleet placement enemy-sea; do compare_screen "$name"; done
# Where the ripple's edge falls in step K: two pixels along the outline of
# each ring drawn, the squares of side 16 (k + 1) about the first target's
# centre, (120, 136) for cell (2, 2).
ripple_edges() {
    local k side left top
    for k in $(seq 0 "$1"); do
        side=$((16 * (k + 1))) left=$((120 - 8 * (k + 1))) top=$((136 - 8 * (k + 1)))
        echo "skip:$((left - 1)),$((top - 1)),$((side + 2)),2"
        echo "skip:$((left - 1)),$((top + side - 1)),$((side + 2)),2"
        echo "skip:$((left - 1)),$((top - 1)),2,$((side + 2))"
        echo "skip:$((left + side - 1)),$((top - 1)),2,$((side + 2))"
    done
}
common_rings=""
for ring in 0 1 2 3 4 5; do
    if [ -e "$OUT_DIR/windows/ripple-$ring.ppm" ] && [ -e "$OUT_DIR/linux/ripple-$ring.ppm" ]; then
        common_rings+=" $ring"
        # shellcheck disable=SC2046  # one argument a line
        compare_screen "ripple-$ring" $(ripple_edges "$ring")
    fi
done
[ -n "$common_rings" ] || failed+=("ripple (no ring caught in both runs)")
for name in outcome result; do compare_screen "$name"; done

[ ${#failed[@]} -eq 0 ] || e2e_fail "the pictures differ: ${failed[*]} (diff-*.ppm in $OUT_DIR: red outside the texts, yellow inside)"
e2e_note "passed: every screen alike, ripple rings compared:$common_rings"
