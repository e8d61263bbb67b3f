#include "frame_clock.h"
#include "game.h"

namespace {

constexpr float CURSOR_REPEAT_SECONDS = 0.1f;

// One step of each kind, refused at the edge of the field; the cell and both
// pixel positions move together.
void StepUp() {
    if (gameState.cursorRow <= 1) return;
    gameState.cursorY -= 32;
    gameState.radarCursorY -= 16;
    gameState.cursorRow -= 1;
}

void StepDown() {
    if (gameState.cursorRow >= 9) return;
    gameState.cursorY += 32;
    gameState.radarCursorY += 16;
    gameState.cursorRow += 1;
}

void StepLeft() {
    if (gameState.cursorCol <= 1) return;
    gameState.cursorX -= 32;
    gameState.radarCursorX -= 16;
    gameState.cursorCol -= 1;
}

void StepRight() {
    if (gameState.cursorCol >= 9) return;
    gameState.cursorX += 32;
    gameState.radarCursorX += 16;
    gameState.cursorCol += 1;
}

bool AnyArrowIs(KeyState state) {
    return gameState.keyUp == state || gameState.keyDown == state ||
           gameState.keyLeft == state || gameState.keyRight == state;
}

}  // namespace

void MoveCursor() {
    GameState& g = gameState;
    g.repeatTimer += GetFrameSeconds();

    // A fresh press moves at once and restarts the repeat; held keys wait for
    // the repeat period. Either way at most one step per key per frame.
    KeyState moving;
    if (AnyArrowIs(KS_PRESSED)) {
        moving = KS_PRESSED;
    } else if (AnyArrowIs(KS_HELD) && g.repeatTimer > CURSOR_REPEAT_SECONDS) {
        moving = KS_HELD;
    } else {
        return;
    }
    g.repeatTimer = 0.0f;

    if (g.keyUp == moving) StepUp();
    if (g.keyDown == moving) StepDown();
    if (g.keyLeft == moving) StepLeft();
    if (g.keyRight == moving) StepRight();
}
