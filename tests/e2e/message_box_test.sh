#!/usr/bin/env bash
# The start-up failure box, with no audio output (an audio driver that does
# not exist): the game's two texts in boxes of their own, centred over the
# game window, their glyphs those of a Mincho face, each text also on stderr;
# Enter closes the first and a click on OK the second, and the game ends with
# the start-up failure status 1. SIGTERM or Ctrl+C (SIGINT) while a box is up
# ends the game the same way. Where no Japanese face is installed the box
# still comes, its text drawn as what the face has. On a desktop with a window manager (openbox) the
# box is framed and centred too, and the window manager's close (Alt+F4)
# closes it.
# Arguments: <tidemark executable> <output dir> <e2e_render_text executable>
source "$(dirname "$0")/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"
RENDER_TEXT=$(readlink -f "$3")

export SDL_AUDIODRIVER=tidemark-no-such-driver
FIRST_TEXT="パフォーマンスの初期化に失敗"
SECOND_TEXT="ダイレクトオーディオの初期化に失敗しました"
TEXT_POINT_SIZE=16  # the size the box draws its text at

# Waits for a shown window of the game other than its main window, unlike
# the one given (the box before it), and prints its id.
wait_box() {
    local pid=$1 main=$2 before=${3:-} deadline=$((SECONDS + 20)) wid
    while [ $SECONDS -lt $deadline ]; do
        e2e_alive "$pid" || e2e_fail "the game ended with no box up"
        for wid in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null || true); do
            [ "$wid" != "$main" ] && [ "$wid" != "$before" ] || continue
            xwininfo -id "$wid" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
            echo "$wid"
            return 0
        done
        sleep 0.1
    done
    e2e_fail "no message box within 20s"
}

# "X Y W H" of a window's client area on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print x, y, w, h}'
}

expect_centred_over() {
    local box=$1 main=$2 what=$3 bx by bw bh mx my mw mh
    read -r bx by bw bh <<<"$(geometry "$box")"
    read -r mx my mw mh <<<"$(geometry "$main")"
    local dx=$(((2 * bx + bw) - (2 * mx + mw))) dy=$(((2 * by + bh) - (2 * my + mh)))
    e2e_note "$what: box ${bw}x$bh at ($bx, $by), game window ${mw}x$mh at ($mx, $my)"
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || e2e_fail "$what: the box is not centred over the game window"
}

# The first row of the button strip: the first whose left pixel is not the
# white of the text area.
strip_top() {
    convert "$OUT_DIR/$1.png" -crop 1x+0+0 +repage txt:- |
        awk -F'[,:]' 'NR > 1 && $0 !~ /#FFFFFF/ {print $2; exit}'
}

# The ink (dark pixels) of an image region, trimmed to its bounding box, as a
# black and white PNG; prints its size "WxH".
ink_mask() {
    local image=$1 region=$2 out=$3
    convert "$image" -crop "$region" +repage -colorspace Gray -threshold 50% -trim +repage "$out"
    identify -format '%wx%h' "$out"
}

# The share of pixels that differ between two masks of one size, or 1.
mask_difference() {
    local a=$1 b=$2 count size
    [ -s "$a" ] && [ -s "$b" ] || { echo 1; return; }
    [ "$(identify -format '%wx%h' "$a")" = "$(identify -format '%wx%h' "$b")" ] || { echo 1; return; }
    count=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    [[ "$count" =~ ^[0-9]+$ ]] || { echo 1; return; }
    size=$(identify -format '%[fx:w*h]' "$a")
    awk -v c="$count" -v n="$size" 'BEGIN {printf "%.4f\n", c / n}'
}

# The smallest share of the box's text ink that differs from the text as
# SDL_ttf draws it in one of the installed Mincho faces.
mincho_difference() {
    local shot=$1 text=$2 strip w best=1 file diff
    strip=$(strip_top "$shot")
    w=$(identify -format '%w' "$OUT_DIR/$shot.png")
    [ -n "$strip" ] && [ "$strip" -gt 0 ] || e2e_fail "$shot: no button strip found"
    ink_mask "$OUT_DIR/$shot.png" "${w}x${strip}+0+0" "$OUT_DIR/$shot-ink.png" >/dev/null
    while read -r file; do
        "$RENDER_TEXT" "$file" "$TEXT_POINT_SIZE" "$text" "$OUT_DIR/reference.bmp" ||
            e2e_fail "cannot render with $file"
        ink_mask "$OUT_DIR/reference.bmp" "100%x100%+0+0" "$OUT_DIR/reference-ink.png" >/dev/null
        diff=$(mask_difference "$OUT_DIR/$shot-ink.png" "$OUT_DIR/reference-ink.png")
        e2e_note "$shot against \"$text\" in $(basename "$file"): $diff differs" >&2
        awk -v d="$diff" -v b="$best" 'BEGIN {exit !(d < b)}' && best=$diff
    done <<<"$MINCHO_FILES"
    echo "$best"
}

# The box shows its text in a Mincho face, and the comparison tells it from
# the other text.
expect_mincho_text() {
    local shot=$1 text=$2 other=$3 diff
    diff=$(mincho_difference "$shot" "$text")
    awk -v d="$diff" 'BEGIN {exit !(d <= 0.02)}' || e2e_fail "$shot: the text is not drawn in a Mincho face"
    diff=$(mincho_difference "$shot" "$other")
    awk -v d="$diff" 'BEGIN {exit !(d > 0.2)}' || e2e_fail "$shot: the comparison cannot tell the texts apart"
}

expect_log_line() {
    local name=$1 line=$2
    grep -qxF "$line" "$OUT_DIR/$name.log" || e2e_fail "no stderr line \"$line\" in $name.log"
}

MINCHO_FILES=$(fc-list ':lang=ja:outline=true' file family | grep -i 'mincho\|明朝' |
    sed 's/: .*//' | grep -E '\.(ttf|otf)$' | sort -u)
[ -n "$MINCHO_FILES" ] || e2e_fail "no Mincho face installed (tools/setup.sh installs one)"
# Enter closes the first box, a click on OK the second.
e2e_start_game keys
game=$GAME_PID
main=$(e2e_wait_window "$game" Tidemark 20)
box=$(wait_box "$game" "$main")
sleep 0.3
e2e_screenshot "$box" first-box
import -window root "$OUT_DIR/first-box-screen.png"
e2e_note "screenshot $OUT_DIR/first-box-screen.png"
expect_centred_over "$box" "$main" "first box"
expect_log_line keys "$FIRST_TEXT"
expect_mincho_text first-box "$FIRST_TEXT" "$SECOND_TEXT"
e2e_key "$box" Return
second=$(wait_box "$game" "$main" "$box")
sleep 0.3
e2e_screenshot "$second" second-box
expect_centred_over "$second" "$main" "second box"
expect_mincho_text second-box "$SECOND_TEXT" "$FIRST_TEXT"
read -r _ _ w h <<<"$(geometry "$second")"
strip=$(strip_top second-box)
xdotool mousemove --window "$second" $((w / 2)) $(((strip + h) / 2)) click 1
e2e_wait_exit "$game" 10
[ "$EXIT_STATUS" = 1 ] || e2e_fail "exit status after the boxes: $EXIT_STATUS (expected 1)"
expect_log_line keys "$SECOND_TEXT"
e2e_note "Enter and a click closed the boxes; exit status 1"

# A terminating signal while the box is up: the box goes, no second box
# waits, the game ends with the status of a failed start-up.
for signal in TERM INT; do
    e2e_start_game "sig$signal"
    game=$GAME_PID
    main=$(e2e_wait_window "$game" Tidemark 20)
    box=$(wait_box "$game" "$main")
    kill -s "$signal" "$game"
    e2e_wait_exit "$game" 10
    [ "$EXIT_STATUS" = 1 ] || e2e_fail "exit status after SIG$signal: $EXIT_STATUS (expected 1)"
    expect_log_line "sig$signal" "$FIRST_TEXT"
    expect_log_line "sig$signal" "$SECOND_TEXT"
    e2e_note "SIG$signal closed the box; exit status 1"
done

# With only a face without Japanese (fontconfig shown one file): a box still
# comes, with ink in its text area.
latin=$(fc-list ':outline=true' file | sed 's/: *$//' | grep -E '\.(ttf|otf)$' | sort | while read -r f; do
    fc-query -f '%{lang}\n' "$f" 2>/dev/null | grep -qw ja || { echo "$f"; break; }
done)
[ -n "$latin" ] || e2e_fail "no face without Japanese to try"
mkdir -p "$OUT_DIR/latin-fonts" "$OUT_DIR/latin-cache"
ln -sf "$latin" "$OUT_DIR/latin-fonts/"
cat >"$OUT_DIR/latin-fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$OUT_DIR/latin-fonts</dir><cachedir>$OUT_DIR/latin-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$OUT_DIR/latin-fonts.conf e2e_start_game latin
game=$GAME_PID
main=$(e2e_wait_window "$game" Tidemark 20)
box=$(wait_box "$game" "$main")
sleep 0.3
e2e_screenshot "$box" latin-box
strip=$(strip_top latin-box)
read -r _ _ w _ <<<"$(geometry "$box")"
ink=$(convert "$OUT_DIR/latin-box.png" -crop "${w}x${strip}+0+0" +repage -colorspace Gray \
    -threshold 50% -negate -format '%[fx:mean]' info:)
e2e_note "box with $(basename "$latin") only: ink share $ink in its text area"
awk -v s="$ink" 'BEGIN {exit !(s > 0.005)}' || e2e_fail "nothing drawn in the box's text area"
kill -s TERM "$game"
e2e_wait_exit "$game" 10
[ "$EXIT_STATUS" = 1 ] || e2e_fail "exit status after SIGTERM: $EXIT_STATUS (expected 1)"

# With a window manager: framed and centred over the framed game window; its
# close (Alt+F4 in openbox's stock bindings) closes the box.
command -v openbox >/dev/null || e2e_fail "openbox is not installed (tools/setup.sh installs it)"
export HOME=$LOCK_DIR
e2e_start_openbox
e2e_start_game wm
game=$GAME_PID
main=$(e2e_wait_window "$game" Tidemark 20 "640 480")
box=$(wait_box "$game" "$main")
deadline=$((SECONDS + 5))
until xprop -id "$box" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the box got no frame"
    sleep 0.1
done
sleep 0.5
expect_centred_over "$box" "$main" "framed box"
import -window root "$OUT_DIR/wm-screen.png"
e2e_note "screenshot $OUT_DIR/wm-screen.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
second=$(wait_box "$game" "$main" "$box")
xdotool windowfocus --sync "$second" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
e2e_wait_exit "$game" 10
[ "$EXIT_STATUS" = 1 ] || e2e_fail "exit status after the window manager's close: $EXIT_STATUS (expected 1)"
e2e_note "passed"
