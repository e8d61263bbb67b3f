#!/usr/bin/env bash
# tidemark.exe switching into full screen and back for real, on a Wine
# virtual desktop that offers 640 x 480 beside its 1024 x 768: four F4s, each
# checked from Win32 (window_probe.exe: the style, the client area, the
# display's size) and from the X screen (the desktop's X window takes the
# mode's size; the title is drawn and its prompt blinks). Escape then ends
# the program with WinMain's return value.
source "$(dirname "$0")/../../e2e/e2e_lib.sh"
e2e_enter_xvfb "$@"
e2e_setup "$@"
source "$(dirname "$0")/virtual_desktop_lib.sh"
source "$(dirname "$0")/title_blink_lib.sh"

FULL_STYLE=14000000  # WS_VISIBLE, and the WS_CLIPSIBLINGS Win32 keeps on top-level windows

e2e_start_game game
wait_game_xwindow 40 >/dev/null
# The style Win32 gives the window at start-up, that of every return.
windowed_style=14cb0000  # WS_VISIBLE, WS_CLIPSIBLINGS, WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX
wait_game_state "windowed at start" 10 "$windowed_style" "640 480" "1024 768"
read -r x y <<<"$GAME_ORIGIN"
[ "$x" = 192 ] && [ "$y" -ge 144 ] && [ "$y" -le 170 ] ||
    e2e_fail "client area at ($x, $y), expected centred: x 192, y 144..170"
wait_desktop_size "windowed at start" "1024 768"
expect_title_blinking windowed-0 client_screenshot 15

# Odd presses go to full screen, even ones back to the window.
for press in 1 2 3 4; do
    game_key F4
    if [ $((press % 2)) = 1 ]; then
        wait_game_state "F4 $press: full screen" 10 "$FULL_STYLE" "640 480" "640 480"
        [ "$GAME_ORIGIN" = "0 0" ] || e2e_fail "F4 $press: client area at ($GAME_ORIGIN), expected (0, 0)"
        wait_desktop_size "F4 $press" "640 480"
        expect_title_blinking "fullscreen-$press" client_screenshot
    else
        wait_game_state "F4 $press: windowed" 10 "$windowed_style" "640 480" "1024 768"
        read -r x y <<<"$GAME_ORIGIN"
        [ "$x" = 192 ] || e2e_fail "F4 $press: client area from x $x, expected 192"
        wait_desktop_size "F4 $press" "1024 768"
        expect_title_blinking "windowed-$press" client_screenshot
    fi
done

game_quit_with_escape
e2e_note "passed"
