#include "key_state.h"

#include <windows.h>

#include "game_state.h"

void PollKey(int32_t virtualKey, KeyState& slot) {
    // Only the down bit counts; the toggle bit (Caps Lock and the like) is ignored.
    const bool down = (GetKeyState(virtualKey) & 0x80) != 0;
    if (down) {
        // A fresh press needs the key to have been seen up at two polls in a row.
        slot = slot == KS_IDLE ? KS_PRESSED : KS_HELD;
    } else {
        slot = (slot == KS_PRESSED || slot == KS_HELD) ? KS_RELEASED : KS_IDLE;
    }
}

void PollKeyboard() {
    GameState& g = gameState;
    PollKey(VK_UP, g.keyUp);
    PollKey(VK_DOWN, g.keyDown);
    PollKey(VK_LEFT, g.keyLeft);
    PollKey(VK_RIGHT, g.keyRight);
    PollKey(VK_SPACE, g.keySpace);
    PollKey('X', g.keyX);
    PollKey('Y', g.keyY);
    PollKey('N', g.keyN);
    PollKey('V', g.keyV);
    PollKey('Q', g.keyQ);
    for (int n = 1; n <= 9; ++n) PollKey('0' + n, g.keyDigit[n - 1]);
    for (int n = 1; n <= 9; ++n) PollKey(VK_NUMPAD1 + (n - 1), g.keyNumpad[n - 1]);
}
