#!/usr/bin/env bash
# tidemark.exe's window under Wine, as Win32 sees it (window_probe.exe) and
# as X shows it: the caption and the 640 x 480 client area, centred; no
# message box at start-up (graphics and music started); a second copy that
# ends at once through the real FindWindow; four F4s on a screen without the
# full-screen mode, each refused and the game back in its window, drawing;
# Escape ending the program with WinMain's return value.
source "$(dirname "$0")/../../e2e/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"
source "$(dirname "$0")/title_blink_lib.sh"
: "${WINDOW_PROBE:?window_probe.exe is not given}"
# The display settings' channel: one line for each mode the game asks for.
export WINEDEBUG=-all,+system

# The probe's lines for the game's window ("DX SAMPLE") and any dialog box.
probe() { wine "$WINDOW_PROBE" "DX SAMPLE" 2>/dev/null | tr -d '\r'; }
game_window() { probe | awk '$1 == "window" && $2 == "DX" {print}' | sed 's/^window DX SAMPLE //'; }

e2e_start_game first
first=$GAME_PID
wid=$(e2e_wait_window "$first" Tidemark 30 "640 480")
e2e_screenshot_drawn "$wid" window

read -r style width height x y caption <<<"$(game_window)"
e2e_note "Win32: style $style, client ${width}x$height at ($x, $y), caption \"$caption\""
[ "$caption" = Tidemark ] || e2e_fail "caption \"$caption\", expected \"Tidemark\""
[ "$width $height" = "640 480" ] || e2e_fail "client area ${width}x$height, expected 640x480"
# Centred on the 1024 x 768 screen: the frame is as wide on the left as on
# the right; above the client area it also holds the caption.
[ "$x" = 192 ] || e2e_fail "client area from x $x, expected 192"
[ "$y" -ge 144 ] && [ "$y" -le 170 ] || e2e_fail "client area from y $y, expected 144..170"
windowed_style=$style

# Start-up showed no message box: the graphics and the music started.
sleep 2
dialogs=$(probe | awk '$1 == "window" && $2 == "#32770"')
[ -z "$dialogs" ] || e2e_fail "a message box is shown: $dialogs"

# A second copy while the first runs: ends at once with 0, no window.
e2e_expect_second_copy_ends "$first" 15

# F4, four times. This screen offers no 640 x 480 mode, so each switch to
# full screen is refused (Wine's +system channel logs the refusal of the
# mode): the game goes back to its window at once, with the style read at
# start-up and its centred client area, and draws there again. The switch
# into full screen itself is tested on a virtual desktop that has the mode
# (fullscreen_test.sh).
window_shot() { e2e_screenshot "$wid" "$1" >/dev/null; }
refusals() { grep -c 'ChangeDisplaySettings.*returned' "$OUT_DIR/first.log" || true; }
for press in 1 2 3 4; do
    e2e_key "$wid" F4
    deadline=$((SECONDS + 15))
    until [ "$(refusals)" -ge "$press" ]; do
        e2e_alive "$first" || e2e_fail "F4 $press: the game ended"
        [ $SECONDS -lt $deadline ] || e2e_fail "F4 $press: no switch of the display mode tried within 15s"
        sleep 0.1
    done
    deadline=$((SECONDS + 10))
    while :; do
        read -r style width height x y caption <<<"$(game_window)"
        [ "$style $width $height $x" = "$windowed_style 640 480 192" ] && break
        [ $SECONDS -lt $deadline ] ||
            e2e_fail "F4 $press: style $style, client ${width}x$height at x $x; expected the window back" \
                "(style $windowed_style, 640x480 at x 192)"
        sleep 0.3
    done
    e2e_note "F4 $press refused: style $style, client ${width}x$height at ($x, $y)"
    wid=$(e2e_wait_window "$first" Tidemark 10 "640 480")
    expect_title_blinking "windowed-$press" window_shot 10
done
screen=$(probe | awk '$1 == "screen" {print $2 "x" $3}')
[ "$screen" = 1024x768 ] || e2e_fail "the screen is $screen after the refused switches"

# Escape: WinMain returns 1, the exit status.
e2e_quit_with_escape "$first" "$wid"
e2e_note "passed"
