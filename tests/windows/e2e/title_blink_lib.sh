# The title screen seen drawing, for the Windows window tests: sourced after
# tests/e2e/e2e_lib.sh and e2e_setup.
#
# expect_title_blinking <name> <shot command> [timeout s, 5 by default]
# The shot command, called with a file name, photographs the game's 640 x 480
# client area into $OUT_DIR/<file name>.png. Within the timeout the title must
# appear; from then on, in shots taken one after the other for at least
# BLINK_WATCH_SECONDS, the title must be in every one (a picture that goes
# black between frames fails) and the yellow prompt must be seen both shown
# and hidden (it shows 1.0 s and hides 0.5 s), so a picture standing still
# fails too.
BLINK_WATCH_SECONDS=2
BLINK_GIVE_UP_SECONDS=15
BLINK_GIVE_UP_SHOTS=15

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# "<lit> <yellow>" for a shot, in one ImageMagick run: the share of lit
# pixels in the title's cells (as e2e_lit_share) and of yellow ones where the
# prompt is (as e2e_colour_share).
title_shares() {
    convert "$OUT_DIR/$1.png" \
        \( -clone 0 -crop 280x80+185+120 +repage -channel RGB -separate -evaluate-sequence max \
           -threshold "$(awk 'BEGIN {printf "%.2f%%", 48 * 100 / 255}')" \) \
        \( -clone 0 -crop 300x18+170+300 +repage -fx "($YELLOW) ? 1 : 0" \) \
        -delete 0 -format '%[fx:mean] ' info:
}

expect_title_blinking() {
    local when=$1 shot=$2 timeout=${3:-5}
    local i=0 lit yellow shown="" hidden="" first="" first_shot=0 start deadline watched=0
    start=$(now_ms)
    deadline=$((start + timeout * 1000))
    while :; do
        i=$((i + 1))
        $shot "$when-$i"
        read -r lit yellow <<<"$(title_shares "$when-$i")"
        if awk -v s="$lit" 'BEGIN {exit !(s >= 0.1)}'; then
            [ -n "$first" ] || { first=$(now_ms); first_shot=$i; }
            if awk -v s="$yellow" 'BEGIN {exit !(s > 0.02)}'; then
                [ -n "$shown" ] || shown="$when-$i"
            elif awk -v s="$yellow" 'BEGIN {exit !(s == 0)}'; then
                [ -n "$hidden" ] || hidden="$when-$i"
            fi
            watched=$(($(now_ms) - first))
            [ -n "$shown" ] && [ -n "$hidden" ] && [ $watched -ge $((BLINK_WATCH_SECONDS * 1000)) ] &&
                break
        elif [ -n "$first" ]; then
            e2e_fail "$when: the title is gone from shot $when-$i, $watched ms after it appeared" \
                "(lit share $lit in its cells)"
        fi
        if [ "$(now_ms)" -ge $deadline ] && [ -z "$first" ]; then
            e2e_fail "$when: no title drawn within ${timeout}s ($i shots)"
        fi
        # The watch may run past the timeout; it ends by itself once both
        # states were seen, and gives up after BLINK_GIVE_UP_SECONDS and
        # BLINK_GIVE_UP_SHOTS shots with the title (on a loaded machine a
        # shot may take seconds).
        [ -n "$first" ] && [ $watched -ge $((BLINK_GIVE_UP_SECONDS * 1000)) ] &&
            [ $((i - first_shot)) -ge $BLINK_GIVE_UP_SHOTS ] && break
    done
    [ -n "$shown" ] || e2e_fail "$when: the prompt never showed in ${watched} ms ($i shots)"
    [ -n "$hidden" ] || e2e_fail "$when: the prompt never blinked off in ${watched} ms ($i shots)"
    e2e_note "$when: title in every shot from the first over $watched ms; prompt shown in $shown," \
        "hidden in $hidden"
}
