# Helpers for the tests of tidemark.exe on a Wine virtual desktop, sourced
# after tests/e2e/e2e_lib.sh and e2e_setup. Wine draws the desktop in one X
# window and sets its display modes itself, so full screen at 640 x 480 is
# entered for real on the shared Xvfb, whose own one mode Wine cannot change.
# The desktop has a name of its own: the other tests' programs stay on the
# default desktop, and they find no window of these (FindWindow looks on the
# caller's desktop only).
#
# DESKTOP_RUN: desktop_run.exe; WINDOW_PROBE: window_probe.exe.
: "${DESKTOP_RUN:?desktop_run.exe is not given}"
: "${WINDOW_PROBE:?window_probe.exe is not given}"

DESKTOP=TidemarkE2E
DESKTOP_SIZE=1024x768

# The display mode is the wineserver's, shared by every desktop: a game
# killed in full screen (by a failing test) would leave 640 x 480 to all the
# tests after this one. At the end, once the game is gone, the mode kept in
# the registry is set back.
virtual_desktop_end() {
    local pid deadline=$((SECONDS + 10))
    e2e_stop_all
    for pid in "${GAME_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    while [ -n "$(game_xwindow)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    wine "$DESKTOP_RUN" --restore-display >/dev/null 2>&1 || true
    rm -rf "$LOCK_DIR"
}
trap virtual_desktop_end EXIT

# Runs a Windows program on the desktop.
on_desktop() { wine "$DESKTOP_RUN" "$DESKTOP" "$DESKTOP_SIZE" "$@"; }

# The game on the desktop; GAME_PID is desktop_run's, which ends with the
# game's exit status and, when killed, takes the game with it.
e2e_start_game() {
    local name=$1
    (cd "$OUT_DIR" && exec wine "$DESKTOP_RUN" "$DESKTOP" "$DESKTOP_SIZE" "$TIDEMARK") \
        >"$OUT_DIR/$name.log" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
}

# Win32's view from the desktop (window_probe.exe): sets GAME_STYLE,
# GAME_CLIENT ("W H"), GAME_ORIGIN ("X Y", on the desktop), SCREEN ("W H")
# and FOREGROUND (a class name); GAME_STYLE is empty with no game window.
probe_game() {
    local lines w h x y
    lines=$(on_desktop "$WINDOW_PROBE" "DX SAMPLE" 2>/dev/null | tr -d '\r')
    GAME_STYLE="" GAME_CLIENT="" GAME_ORIGIN=""
    read -r GAME_STYLE w h x y _ <<<"$(awk '$1 == "window" && $2 == "DX" {$1 = $2 = $3 = ""; print}' <<<"$lines")"
    [ -n "$GAME_STYLE" ] && GAME_CLIENT="$w $h" GAME_ORIGIN="$x $y"
    SCREEN=$(awk '$1 == "screen" {print $2, $3}' <<<"$lines")
    FOREGROUND=$(awk '$1 == "foreground" {print $2, $3}' <<<"$lines")
    FOREGROUND=${FOREGROUND% }
}

probe_note() {
    e2e_note "$1: style ${GAME_STYLE:-none}, client ${GAME_CLIENT/ /x} at (${GAME_ORIGIN/ /, })," \
        "screen ${SCREEN/ /x}, foreground $FOREGROUND"
}

# Waits up to the timeout (s) until Win32 shows the game's window with the
# style, client size "W H" and screen size "W H" given, the client area then
# at GAME_ORIGIN; fails with the last view otherwise.
wait_game_state() {
    local when=$1 timeout=$2 style=$3 client=$4 screen=$5
    local deadline=$((SECONDS + timeout))
    while :; do
        e2e_alive "$GAME_PID" || e2e_fail "$when: the game ended"
        probe_game
        [ "$GAME_STYLE $GAME_CLIENT $SCREEN" = "$style $client $screen" ] && break
        [ $SECONDS -lt $deadline ] || {
            probe_note "$when"
            e2e_fail "$when: expected style $style, client ${client/ /x}, screen ${screen/ /x}"
        }
        sleep 0.3
    done
    probe_note "$when"
}

# The X windows: the desktop's, and the game's inside it (for the keys).
desktop_xwindow() {
    xdotool search --onlyvisible --name "^$DESKTOP - Wine desktop\$" 2>/dev/null | head -n 1
}
game_xwindow() {
    local wid
    for wid in $(xdotool search --onlyvisible --classname '^tidemark\.exe$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = Tidemark ] && { echo "$wid"; return; }
    done
}

# Waits up to the timeout (s) for the game's X window and prints its id.
wait_game_xwindow() {
    local timeout=$1 wid deadline=$((SECONDS + $1))
    until wid=$(game_xwindow) && [ -n "$wid" ]; do
        e2e_alive "$GAME_PID" || e2e_fail "the game ended: $(cat "$OUT_DIR/game.log")"
        [ $SECONDS -lt $deadline ] || e2e_fail "no game window on the desktop within ${timeout}s"
        sleep 0.2
    done
    echo "$wid"
}

# Types keys to the game (e2e_key), and ends it with Escape, on its window.
game_key() {
    local wid
    wid=$(wait_game_xwindow 10) || exit 1
    e2e_key "$wid" "$@"
}
game_quit_with_escape() {
    local wid
    wid=$(wait_game_xwindow 10) || exit 1
    e2e_quit_with_escape "$GAME_PID" "$wid"
}

# Waits up to 10 s for the desktop's X window to be the size "W H", and sets
# DESKTOP_ORIGIN ("X Y") to where it is on the X screen.
wait_desktop_size() {
    local when=$1 size=$2 desk seen="" deadline=$((SECONDS + 10))
    while :; do
        desk=$(desktop_xwindow)
        if [ -n "$desk" ]; then
            seen=$(xwininfo -id "$desk" 2>/dev/null |
                awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w, h}')
            [ "$seen" = "$size" ] && break
        fi
        [ $SECONDS -lt $deadline ] ||
            e2e_fail "$when: the desktop's X window is ${seen/ /x}, expected ${size/ /x}"
        sleep 0.1
    done
    DESKTOP_ORIGIN=$(xwininfo -id "$desk" |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
}

# Photographs the game's 640 x 480 client area from the X screen (the game's
# place on the desktop from the last probe, the desktop's from the last
# wait_desktop_size) into $OUT_DIR/<name>.png.
client_screenshot() {
    local name=$1 dx dy gx gy
    read -r dx dy <<<"$DESKTOP_ORIGIN"
    read -r gx gy <<<"$GAME_ORIGIN"
    import -window root -crop "640x480+$((dx + gx))+$((dy + gy))" +repage "$OUT_DIR/$name.png"
}
