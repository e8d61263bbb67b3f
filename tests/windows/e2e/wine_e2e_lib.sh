# The end-to-end helpers of tests/e2e/e2e_lib.sh, for the Windows build under
# Wine: sourced after it (through E2E_PLATFORM_LIB), it replaces only what
# differs. The X server is the one tools/test_windows.sh started (all of a
# prefix's programs must share one display), the program runs under Wine in
# the build tree's private prefix, and WinMain's return value is the exit
# status.

# WINE_E2E_DIR: the prefix folder (tools/wine_prefix.sh).
: "${WINE_E2E_DIR:?the Wine prefix folder is not set}"
source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wine_prefix.sh" "$WINE_E2E_DIR"
export LANG=${WINE_E2E_LANG:-C.UTF-8}

# Runs on the shared X server: there is no own Xvfb to enter.
e2e_enter_xvfb() {
    [ -n "${DISPLAY:-}" ] || { echo "no X server (DISPLAY is not set)" >&2; exit 1; }
}

e2e_start_game() {
    local name=$1
    (cd "$OUT_DIR" && exec wine "$TIDEMARK") >"$OUT_DIR/$name.log" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
}

# WinMain returns 1 when the program ends normally.
E2E_NORMAL_EXIT=1
