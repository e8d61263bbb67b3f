# Helpers for the end-to-end tests: the game runs in a real X window on its own
# Xvfb server, driven with xdotool and photographed with ImageMagick.
# Each test script sources it, calls e2e_enter_xvfb "$@" and then
# e2e_setup "$@" with its arguments: <tidemark executable> <output dir>.

set -euo pipefail

# Re-runs the calling script under its own Xvfb server (E2E_SCREEN, by default
# 1024 x 768, 24 bits), with SDL on X11 and the dummy audio driver. The server
# picks a free display number itself and says it once it takes connections,
# so that two runs started together never share a display; its end is waited
# for, so that the next run never meets its socket. Only clients with the
# run's cookie may connect. It never resets: by default an X server starts
# afresh whenever its last client leaves, and drops a client still connecting
# then, so that a game started while the previous one (or a poll of xdotool)
# ends would find no display.
e2e_enter_xvfb() {
    [ -n "${TIDEMARK_E2E_UNDER_XVFB:-}" ] && return 0
    export TIDEMARK_E2E_UNDER_XVFB=1
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy
    local dir cookie number status=0
    dir=$(mktemp -d -t tidemark-xvfb.XXXXXX)
    export XAUTHORITY=$dir/Xauthority
    cookie=$(mcookie)
    : >"$XAUTHORITY"
    # The server takes every cookie in the file, whatever display it names;
    # clients look for their own display's, added below.
    xauth add :65535 . "$cookie"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$dir/display" 2>"$dir/xvfb.log" &
    E2E_XVFB_PID=$!
    E2E_XVFB_DIR=$dir
    trap 'e2e_end_xvfb' EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    local i
    for i in $(seq 300); do
        [ -s "$dir/display" ] && break
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    number=$(head -n 1 "$dir/display" 2>/dev/null || true)
    if [ -z "$number" ]; then
        echo "FAIL: Xvfb did not start" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    xauth add ":$number" . "$cookie"
    DISPLAY=:$number bash "$0" "$@" || status=$?
    exit "$status"
}

e2e_end_xvfb() {
    if [ -n "${E2E_XVFB_PID:-}" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    [ -n "${E2E_XVFB_DIR:-}" ] && rm -rf "$E2E_XVFB_DIR"
    return 0
}

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_stop_all
    exit 1
}

e2e_note() { echo "-- $*"; }

GAME_PIDS=()

# Starts the game in the background; sets GAME_PID. Its output goes to
# $OUT_DIR/<name>.log.
e2e_start_game() {
    local name=$1
    (cd /tmp && exec "$TIDEMARK") >"$OUT_DIR/$name.log" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
}

e2e_stop_all() {
    local pid
    for pid in "${GAME_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}

# Starts openbox with its stock configuration (HOME decides which) and waits
# until it manages the screen; it is stopped with the games at the end.
e2e_start_openbox() {
    openbox --sm-disable >"$OUT_DIR/openbox.log" 2>&1 &
    GAME_PIDS+=("$!")
    local deadline=$((SECONDS + 10))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $SECONDS -lt $deadline ] || e2e_fail "openbox did not start: $(cat "$OUT_DIR/openbox.log")"
        sleep 0.1
    done
}

e2e_alive() { kill -0 "$1" 2>/dev/null; }

# Prints the ids of the windows of the given process with the exact caption.
e2e_windows_of() {
    local pid=$1 caption=$2
    xdotool search --all --pid "$pid" --name "^${caption}\$" 2>/dev/null || true
}

# Waits up to the timeout (s) for a shown window of the process with the
# caption, with the client size "W H" if one is given, and prints its id. The
# id is looked up anew on every poll: the graphics may replace the first X
# window while they start.
e2e_wait_window() {
    local pid=$1 caption=$2 timeout=${3:-20} size=${4:-}
    local deadline=$((SECONDS + timeout)) wid seen=""
    while [ $SECONDS -lt $deadline ]; do
        e2e_alive "$pid" || e2e_fail "the game ended before its window appeared"
        for wid in $(e2e_windows_of "$pid" "$caption"); do
            xwininfo -id "$wid" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
            seen=$(e2e_client_size "$wid" 2>/dev/null || true)
            if [ -z "$size" ] || [ "$seen" = "$size" ]; then
                echo "$wid"
                return 0
            fi
        done
        sleep 0.1
    done
    if [ -n "$seen" ]; then
        e2e_fail "window \"$caption\": client area ${seen/ /x}, expected ${size/ /x}"
    fi
    e2e_fail "no window \"$caption\" within ${timeout}s"
}

# The client size "W H": without a window manager the X window is the client.
e2e_client_size() {
    xwininfo -id "$1" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w, h}'
}

# Waits for the process (a child of this shell) to end and sets EXIT_STATUS to
# its exit status, or to "timeout". Not for a subshell: only this shell can
# collect the status of its children.
e2e_wait_exit() {
    local pid=$1 timeout=${2:-10}
    local deadline=$((SECONDS + timeout))
    EXIT_STATUS=timeout
    while [ $SECONDS -lt $deadline ]; do
        if ! e2e_alive "$pid"; then
            EXIT_STATUS=0
            wait "$pid" 2>/dev/null || EXIT_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
}

# Gives the window the keyboard focus and types the keys (xdotool names).
e2e_key() {
    local wid=$1
    shift
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    local k
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
        sleep 0.05
    done
}

# A second copy started while the first one runs: it must end at once with
# status 0, having shown no window, and leave the first one running.
e2e_expect_second_copy_ends() {
    local first=$1 timeout=${2:-10}
    e2e_start_game second
    local second=$GAME_PID windows="" deadline=$((SECONDS + timeout))
    while e2e_alive "$second" && [ $SECONDS -lt $deadline ]; do
        windows+=$(e2e_windows_of "$second" Tidemark)
        sleep 0.02
    done
    e2e_wait_exit "$second" 1
    [ "$EXIT_STATUS" = 0 ] || e2e_fail "second copy: exit status $EXIT_STATUS, expected 0"
    [ -z "$windows" ] || e2e_fail "second copy showed a window"
    e2e_alive "$first" || e2e_fail "the first copy ended with the second"
}

# Holds a key down for the given seconds (the game polls once per frame, so a
# tap shorter than a frame could fall between two polls). One xdotool does
# the press, the wait and the release: on a loaded machine, starting a
# process for each would stretch the hold by their start-up.
e2e_hold_key() {
    local wid=$1 key=$2 seconds=${3:-0.15}
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    xdotool keydown "$key" sleep "$seconds" keyup "$key"
    sleep 0.05
}

# Photographs the window into $OUT_DIR/<name>.png.
e2e_screenshot() {
    local wid=$1 name=$2
    import -window "$wid" "$OUT_DIR/$name.png"
    e2e_note "screenshot $OUT_DIR/$name.png"
}

# Photographs the window into $OUT_DIR/<name>.png once something is drawn in
# it (the first frames come after the pictures, fonts and music are loaded).
e2e_screenshot_drawn() {
    local wid=$1 name=$2 timeout=${3:-15}
    local deadline=$((SECONDS + timeout))
    while :; do
        import -window "$wid" "$OUT_DIR/$name.png"
        awk -v s="$(e2e_lit_share "$name" 0 0 640 480)" 'BEGIN {exit !(s > 0.001)}' && break
        [ $SECONDS -lt $deadline ] || e2e_fail "nothing drawn in the window within ${timeout}s"
        sleep 0.1
    done
    e2e_note "screenshot $OUT_DIR/$name.png"
}

# The share (0..1) of pixels in the rectangle whose brightest channel exceeds
# the threshold (0..255): how much is drawn there on the black background.
e2e_lit_share() {
    local image=$1 x=$2 y=$3 w=$4 h=$5 threshold=${6:-48}
    convert "$OUT_DIR/$image.png" -crop "${w}x${h}+${x}+${y}" +repage \
        -channel RGB -separate -evaluate-sequence max \
        -threshold "$(awk -v t="$threshold" 'BEGIN {printf "%.2f%%", t * 100 / 255}')" \
        -format '%[fx:mean]' info:
}

# Fails unless the share of lit pixels in the rectangle is within [min, max].
e2e_expect_lit() {
    local what=$1 image=$2 x=$3 y=$4 w=$5 h=$6 min=$7 max=${8:-1}
    local share
    share=$(e2e_lit_share "$image" "$x" "$y" "$w" "$h")
    e2e_note "$what: lit share $share in ${w}x${h}+${x}+${y} of $image (expected $min..$max)"
    awk -v s="$share" -v lo="$min" -v hi="$max" 'BEGIN {exit !(s >= lo && s <= hi)}' ||
        e2e_fail "$what: lit share $share outside $min..$max"
}

# The colour "R G B" of one pixel of a screenshot.
e2e_pixel() {
    local image=$1 x=$2 y=$3
    convert "$OUT_DIR/$image.png" -format "%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]" info:
}

# The exit status of a normal end.
E2E_NORMAL_EXIT=0

# Ends the game with Escape (retrying, since a key can be typed before the
# window takes the focus) and expects the exit status of a normal end.
e2e_quit_with_escape() {
    local pid=$1 wid=$2 attempt
    for attempt in 1 2 3 4 5; do
        e2e_key "$wid" Escape 2>/dev/null || true
        e2e_wait_exit "$pid" 3
        [ "$EXIT_STATUS" != timeout ] && break
        e2e_note "Escape not taken yet (attempt $attempt)"
    done
    [ "$EXIT_STATUS" = "$E2E_NORMAL_EXIT" ] ||
        e2e_fail "exit status after Escape: $EXIT_STATUS (expected $E2E_NORMAL_EXIT)"
}

# For a game started as $GAME_PID with its output in $OUT_DIR/<name>.log:
# waits for its 640 x 480 window, sees the title's letters drawn from the
# picture files and nothing printed, and ends it with Escape (status 0).
e2e_title_then_escape() {
    local name=$1 wid
    wid=$(e2e_wait_window "$GAME_PID" Tidemark 20 "640 480")
    e2e_screenshot_drawn "$wid" "$name"
    sleep 0.3
    e2e_screenshot "$wid" "$name"
    e2e_expect_lit "title cells" "$name" 185 120 280 80 0.1
    [ ! -s "$OUT_DIR/$name.log" ] || e2e_fail "the game printed: $(cat "$OUT_DIR/$name.log")"
    e2e_quit_with_escape "$GAME_PID" "$wid"
}

# e2e_setup <tidemark executable> <output dir>
e2e_setup() {
    TIDEMARK=$(readlink -f "$1")
    OUT_DIR=$2
    mkdir -p "$OUT_DIR"
    [ -x "$TIDEMARK" ] || { echo "no executable at $TIDEMARK" >&2; exit 1; }
    # The games of this test share a lock folder of their own, so that a copy
    # running elsewhere (another test, a game being played) is not seen.
    LOCK_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR=$LOCK_DIR
    trap 'e2e_stop_all; rm -rf "$LOCK_DIR"' EXIT
}

# The share (0..1) of pixels in the rectangle that match an ImageMagick fx
# test on r, g, b (0..1), e.g. "r>0.7 && g>0.7 && b<0.3" for yellow.
e2e_colour_share() {
    local image=$1 x=$2 y=$3 w=$4 h=$5 test=$6
    convert "$OUT_DIR/$image.png" -crop "${w}x${h}+${x}+${y}" +repage \
        -fx "($test) ? 1 : 0" -format '%[fx:mean]' info:
}

# Fails unless the share of pixels of the colour in the rectangle is within
# [min, max].
e2e_expect_colour() {
    local what=$1 image=$2 x=$3 y=$4 w=$5 h=$6 test=$7 min=$8 max=${9:-1}
    local share
    share=$(e2e_colour_share "$image" "$x" "$y" "$w" "$h" "$test")
    e2e_note "$what: share $share of ($test) in ${w}x${h}+${x}+${y} of $image (expected $min..$max)"
    awk -v s="$share" -v lo="$min" -v hi="$max" 'BEGIN {exit !(s >= lo && s <= hi)}' ||
        e2e_fail "$what: share $share outside $min..$max"
}

# The share (0..1) of pixels of the rectangle that differ (by more than 10 %)
# between two screenshots.
e2e_changed_share() {
    local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6 count
    local crop="[${w}x${h}+${x}+${y}]"
    count=$(compare -metric AE -fuzz 10% "$OUT_DIR/$a.png$crop" "$OUT_DIR/$b.png$crop" null: 2>&1 || true)
    [[ "$count" =~ ^[0-9]+$ ]] || e2e_fail "cannot compare $a and $b: $count"
    awk -v c="$count" -v n=$((w * h)) 'BEGIN {printf "%.6f\n", c / n}'
}

# Fails unless at least the given share of the rectangle changed between the
# two screenshots.
e2e_expect_changed() {
    local what=$1 a=$2 b=$3 x=$4 y=$5 w=$6 h=$7 min=$8 share
    share=$(e2e_changed_share "$a" "$b" "$x" "$y" "$w" "$h")
    e2e_note "$what: $share of ${w}x${h}+${x}+${y} changed from $a to $b (expected at least $min)"
    awk -v s="$share" -v lo="$min" 'BEGIN {exit !(s >= lo)}' || e2e_fail "$what: only $share changed"
}

# The cells of the 3 x 3 block round (row, column) other than itself that lie
# on the 9 x 9 sea, one "row column" line each: where a ship reported near
# must be.
e2e_cells_round() {
    local r=$1 c=$2 dr dc nr nc
    for dr in -1 0 1; do for dc in -1 0 1; do
        nr=$((r + dr)) nc=$((c + dc))
        [ "$dr$dc" = 00 ] && continue
        [ $nr -ge 1 ] && [ $nr -le 9 ] && [ $nc -ge 1 ] && [ $nc -le 9 ] && echo "$nr $nc"
    done; done
}

# Colour tests for the texts' colours.
WHITE="r>0.6 && g>0.6 && b>0.6"
YELLOW="r>0.6 && g>0.6 && b<0.35"
CYAN="r<0.35 && g>0.6 && b>0.6"

# Another platform's build (the Windows one under Wine) replaces what differs
# for it.
if [ -n "${E2E_PLATFORM_LIB:-}" ]; then
    source "$E2E_PLATFORM_LIB"
fi
