#!/usr/bin/env bash
# tidemark.exe's window under Wine, as Win32 sees it (window_probe.exe) and
# as X shows it: the caption and the 640 x 480 client area, centred; no
# message box at start-up (graphics and music started); a second copy that
# ends at once through the real FindWindow; F4 to full screen and back;
# Escape ending the program with WinMain's return value.
source "$(dirname "$0")/../../e2e/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"
: "${WINDOW_PROBE:?window_probe.exe is not given}"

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

# F4: full screen. The window loses its caption and frame (style WS_VISIBLE
# alone, beside the WS_CLIPSIBLINGS that Win32 keeps on every top-level
# window) and the picture goes on being drawn.
e2e_key "$wid" F4
sleep 2
e2e_alive "$first" || e2e_fail "the game ended after F4"
read -r style width height x y caption <<<"$(game_window)"
e2e_note "after F4: style $style, client ${width}x$height at ($x, $y)"
[ "$style" = 14000000 ] ||
    e2e_fail "full-screen style $style, expected 14000000 (WS_VISIBLE, WS_CLIPSIBLINGS)"
import -window root "$OUT_DIR/fullscreen.png"
e2e_note "screenshot $OUT_DIR/fullscreen.png"
e2e_expect_lit "picture on the screen in full screen" fullscreen 0 0 1024 768 0.01
screen=$(probe | awk '$1 == "screen" {print $2 "x" $3}')
if [ "$screen" != 640x480 ]; then
    e2e_note "NOT SHOWN UNDER WINE ON XVFB: the display mode 640 x 480 of full screen" \
        "(Xvfb offers Wine no other mode: the screen stays $screen)"
fi

# F4 again: back to the window, its style and its centred client area. No
# more switches: on this screen the full-screen reset fails, and Wine then
# damages its heap; a second switch to full screen crashes the program
# (README, "Windows").
e2e_key "$wid" F4
sleep 2
wid=$(e2e_wait_window "$first" Tidemark 10 "640 480")
read -r style width height x y caption <<<"$(game_window)"
e2e_note "after F4 again: style $style, client ${width}x$height at ($x, $y)"
[ "$style" = "$windowed_style" ] || e2e_fail "style $style after the return, expected $windowed_style"
[ "$width $height $x" = "640 480 192" ] || e2e_fail "client ${width}x$height at x $x after the return"
e2e_screenshot_drawn "$wid" windowed-again

# Escape: WinMain returns 1, the exit status.
e2e_quit_with_escape "$first" "$wid"
e2e_note "passed"
