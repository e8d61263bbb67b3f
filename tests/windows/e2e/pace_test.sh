#!/usr/bin/env bash
# tidemark.exe's windowed frames under Wine on Xvfb, whose display has no
# vertical blank to wait for: on the still title and on a still placement
# board (no key held) the game draws no more than one frame per refresh of
# the 60 Hz display, by Wine's own count (WINEDEBUG=+fps). Beside the figures
# it prints what the prefix's processes (the game, wineserver, Wine's
# services) cost meanwhile, in % of one core: printed, not judged.
source "$(dirname "$0")/../../e2e/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"

# Wine counts the presents of windows of a little over 1.5 s. Paced to the
# display, a window holds 90 or 91. On a loaded machine the counts scatter
# round 60 both ways: frames come late, and Wine's command thread, given the
# core again, hands on several queued presents at once, so that one window
# holds the frames its predecessor missed (49.7 to 69.9 a second seen in one
# scene, a mean of 57.8). A loop without its pacing draws hundreds a second
# in every window. So only the median of the windows is held, to MAX_FPS,
# halfway between the display's rate and twice it: a few windows pushed
# either way by the load do not move it, a missing pace carries all of them.
MAX_FPS=90
SECONDS_PER_SCENE=${PACE_SECONDS:-6}
TICKS_PER_SECOND=$(getconf CLK_TCK)

# "pid name ticks" for every Wine process of the prefix (Wine's programs and
# wineserver, not the shells and tools of this test, which share its
# environment), ticks being its user and system time so far.
prefix_processes() {
    local dir stat fields
    for dir in /proc/[0-9]*; do
        [[ "$(readlink "$dir/exe" 2>/dev/null)" == */wine* ]] || continue
        { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        stat=$(cat "$dir/stat" 2>/dev/null) || continue
        # The name, in parentheses, may hold blanks: the fields after it.
        read -r -a fields <<<"${stat##*) }"
        echo "${dir#/proc/} $(cat "$dir/comm" 2>/dev/null | tr ' ' _) $((fields[11] + fields[12]))"
    done
}

# Prints the CPU of the prefix's processes over the period between two
# listings: the total and each process that used any.
print_cpu() {
    local scene=$1 before=$2 after=$3 wall=$4
    awk -v scene="$scene" -v wall="$wall" -v hz="$TICKS_PER_SECOND" '
        NR == FNR { start[$1] = $3; next }
        { used = $3 - ($1 in start ? start[$1] : 0); total += used
          if (used > 0) parts = parts sprintf("%s%s %.1f%%", parts ? ", " : "", $2, 100 * used / hz / wall) }
        END { printf "-- %s: Wine processes %.1f%% of one core (%s)\n", scene, 100 * total / hz / wall,
                     parts ? parts : "none" }' "$before" "$after"
}

# Measures one scene: Wine's frame-rate lines of Direct3D's presents written
# meanwhile (about one each 1.5 s; its GL layer writes lines of its own
# beside them), their median held to MAX_FPS, and the CPU.
measure_scene() {
    local scene=$1 log=$OUT_DIR/pace.log lines_before rates worst mean median start end
    lines_before=$(wc -l <"$log")
    prefix_processes >"$OUT_DIR/cpu-before"
    start=$(date +%s.%N)
    sleep "$SECONDS_PER_SCENE"
    prefix_processes >"$OUT_DIR/cpu-after"
    end=$(date +%s.%N)
    rates=$(tail -n +"$((lines_before + 1))" "$log" | tr -d '\r' |
        sed -n 's/.*trace:fps:wined3d.* approx \([0-9.]*\)fps.*/\1/p' | tr '\n' ' ')
    print_cpu "$scene" "$OUT_DIR/cpu-before" "$OUT_DIR/cpu-after" "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')"
    [ -n "$rates" ] || e2e_fail "$scene: Wine wrote no frame rate in ${SECONDS_PER_SCENE}s"
    worst=$(tr ' ' '\n' <<<"$rates" | sort -g | tail -n 1)
    mean=$(tr ' ' '\n' <<<"$rates" | awk 'NF { sum += $1; n++ } END { printf "%.2f", sum / n }')
    median=$(tr ' ' '\n' <<<"$rates" | sed '/^$/d' | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    e2e_note "$scene: Wine's frames per second: $rates(median $median, mean $mean, most $worst;" \
        "at most $MAX_FPS on the median)"
    awk -v w="$median" -v m="$MAX_FPS" 'BEGIN {exit !(w <= m)}' ||
        e2e_fail "$scene: $median frames per second on the median of Wine's windows, more than $MAX_FPS:" \
            "the frames are not held to the display"
}

# Holds a key down until the window shows what it does: the screenshot
# $OUT_DIR/<name>.png has a lit share above the minimum in the rectangle,
# within the timeout (s). The game takes a key down at one poll of its frame
# loop; a tap of fixed length falls between two polls when a frame stalls,
# as the first one of a screen whose music starts may on a loaded machine.
hold_key_until_lit() {
    local wid=$1 key=$2 name=$3 x=$4 y=$5 w=$6 h=$7 min=$8 timeout=$9
    local deadline=$((SECONDS + timeout)) seen=""
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    xdotool keydown "$key"
    while [ $SECONDS -lt $deadline ]; do
        import -window "$wid" "$OUT_DIR/$name.png"
        if awk -v s="$(e2e_lit_share "$name" "$x" "$y" "$w" "$h")" -v m="$min" 'BEGIN {exit !(s > m)}'; then
            seen=yes
            break
        fi
        sleep 0.1
    done
    xdotool keyup "$key"
    [ -n "$seen" ] || e2e_fail "$key held ${timeout}s and $name never showed (lit share of ${w}x${h}+${x}+${y} at most $min)"
}

export WINEDEBUG=-all,+fps
e2e_start_game pace
game=$GAME_PID
wid=$(e2e_wait_window "$game" Tidemark 30 "640 480")
e2e_screenshot_drawn "$wid" title
sleep 1  # the music under way
measure_scene "windowed title"

# The placement board of a one-ship game, where nothing moves: the fleet
# size's question, the answer's prompt and the board, each key held until
# its screen shows.
hold_key_until_lit "$wid" space question 140 200 300 16 0.05 20
hold_key_until_lit "$wid" 1 answer 190 300 200 16 0.05 20
hold_key_until_lit "$wid" y board 0 0 640 480 0.05 20
sleep 1
e2e_screenshot "$wid" board
e2e_expect_lit "the board's frames" board 0 0 640 480 0.05
measure_scene "windowed still board"

e2e_quit_with_escape "$game" "$wid"
e2e_note "passed"
