#!/usr/bin/env bash
# tidemark.exe in full screen on a Wine virtual desktop under a window
# manager (openbox), left for another window and come back to:
#  - an X client beside the desktop (xmessage), reached and left with
#    openbox's own Alt+Tab: Wine keeps the game the foreground window of its
#    desktop and its display mode, so its device is never lost;
#  - a second Wine program on the same desktop (Wine's notepad), which takes
#    the foreground: Wine gives the desktop its own mode back and minimizes
#    the game, whose device is lost; SwitchToThisWindow, what Alt+Tab does on
#    Windows, brings the game back, and the device must be reset for full
#    screen.
# After each return the game is full screen again and within 5 s its title
# is drawn and blinks. Escape then ends it with WinMain's return value.
source "$(dirname "$0")/../../e2e/e2e_lib.sh"
command -v openbox >/dev/null ||
    { echo "FAIL: openbox is not installed (tools/setup.sh installs it)" >&2; exit 1; }
e2e_enter_xvfb "$@"
e2e_setup "$@"
source "$(dirname "$0")/virtual_desktop_lib.sh"
source "$(dirname "$0")/title_blink_lib.sh"
: "${SWITCH_TO:?switch_to.exe is not given}"

FULL_STYLE=14000000

# openbox with its stock configuration (a HOME of the test's own).
HOME=$LOCK_DIR e2e_start_openbox
e2e_note "openbox running"

active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# *//p'; }
# Waits up to 5 s for openbox to call the X window active.
wait_active() {
    local when=$1 wid=$2 deadline=$((SECONDS + 5))
    until [ "$(printf '0x%x' "$(active_window)")" = "$(printf '0x%x' "$wid")" ]; do
        [ $SECONDS -lt $deadline ] ||
            e2e_fail "$when: the active X window is $(active_window), expected $(printf '0x%x' "$wid")"
        sleep 0.1
    done
}

e2e_start_game game
wait_game_xwindow 40 >/dev/null
desk=$(desktop_xwindow)

game_key F4
wait_game_state "full screen" 10 "$FULL_STYLE" "640 480" "640 480"
wait_desktop_size "full screen" "640 480"
expect_title_blinking fullscreen client_screenshot 15

# An X client beside the desktop, reached and left with openbox's Alt+Tab.
xmessage -geometry 300x100+700+560 "another window" >/dev/null 2>&1 &
GAME_PIDS+=("$!")
deadline=$((SECONDS + 10))
until other=$(xdotool search --onlyvisible --classname '^xmessage$' 2>/dev/null | head -n 1) &&
    [ -n "$other" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "xmessage showed no window within 10s"
    sleep 0.1
done
xdotool windowactivate --sync "$desk" 2>/dev/null || xdotool windowactivate "$desk"
wait_active "before Alt+Tab" "$desk"
xdotool key --clearmodifiers alt+Tab
wait_active "Alt+Tab to xmessage" "$other"
probe_game
probe_note "xmessage active"
[ "$FOREGROUND $SCREEN" = "DX SAMPLE 640 480" ] &&
    e2e_note "Wine keeps the game in front on its desktop and the mode: no lost device"
xdotool key --clearmodifiers alt+Tab
wait_active "Alt+Tab back" "$desk"
wait_game_state "back from xmessage" 10 "$FULL_STYLE" "640 480" "640 480"
wait_desktop_size "back from xmessage" "640 480"
expect_title_blinking back-from-xmessage client_screenshot 5

# A second Wine program on the desktop takes the foreground.
(exec wine "$DESKTOP_RUN" "$DESKTOP" "$DESKTOP_SIZE" notepad.exe) >"$OUT_DIR/notepad.log" 2>&1 &
GAME_PIDS+=("$!")
deadline=$((SECONDS + 20))
while probe_game; [ "$FOREGROUND" != Notepad ]; do
    [ $SECONDS -lt $deadline ] || { probe_note "notepad"; e2e_fail "notepad did not take the foreground"; }
    sleep 0.3
done
# Wine deactivates the game a moment later: the desktop's mode back, the game
# minimized (WS_MINIMIZE), and with that its device lost.
minimized() { [ -n "$GAME_STYLE" ] && [ $((0x$GAME_STYLE & 0x20000000)) != 0 ]; }
deadline=$((SECONDS + 10))
until minimized && [ "$SCREEN" = "1024 768" ]; do
    [ $SECONDS -lt $deadline ] || break
    sleep 0.3
    probe_game
done
probe_note "notepad in front"
if minimized && [ "$SCREEN" = "1024 768" ]; then
    e2e_note "Wine gave the desktop its mode back and minimized the game: its device is lost"
else
    e2e_note "Wine left the game's display alone: its device may not be lost"
fi
on_desktop "$SWITCH_TO" "DX SAMPLE" || e2e_fail "switch_to found no game window"
wait_game_state "back from notepad" 10 "$FULL_STYLE" "640 480" "640 480"
[ "$FOREGROUND" = "DX SAMPLE" ] || e2e_fail "back from notepad: the foreground is $FOREGROUND"
wait_desktop_size "back from notepad" "640 480"
expect_title_blinking back-from-notepad client_screenshot 5

game_quit_with_escape
e2e_note "passed"
