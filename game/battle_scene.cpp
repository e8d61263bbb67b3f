#include "frame_clock.h"
#include "game.h"

namespace {

constexpr float OUTCOME_SECONDS = 1.5f;

// The sea a shot falls on: the player's shots hit the computer's fleet and
// write the player's marks, the computer's the other way round.
struct ShotSide {
    SeaGrid& fleet;
    SeaGrid& marks;
    int32_t& shipCount;
};

ShotSide SideHitBy(int32_t turn) {
    GameState& g = gameState;
    if (turn == TURN_PLAYER) return {g.enemyFleet, g.playerMarks, g.enemyShipCount};
    return {g.playerFleet, g.enemyMarks, g.playerShipCount};
}

void MarkLandedShot(const ShotSide& side) {
    GameState& g = gameState;
    const int row = g.targetRow;
    const int col = g.targetCol;
    if (side.fleet[row][col] == 1) {
        // The ship stays afloat on its grid until the outcome has been shown.
        side.marks[row][col] = MARK_SUNK;
        g.shotResult = SHOT_SUNK;
    } else if (g.nearCount >= 1) {
        // A clear mark is firm knowledge and is never weakened to near.
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c)
                if (side.marks[r][c] != MARK_CLEAR) side.marks[r][c] = MARK_NEAR;
        side.marks[row][col] = MARK_CLEAR;
        g.shotResult = SHOT_NEAR;
    } else {
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c) side.marks[r][c] = MARK_CLEAR;
        g.shotResult = SHOT_CLEAR;
    }
}

}  // namespace

void PlayerFire() {
    GameState& g = gameState;
    if (g.seaView != 1 || g.keyX != KS_PRESSED || g.splashActive != 0 ||
        g.shotLanded != 0 || g.shotResult != SHOT_NONE)
        return;
    g.splashActive = 1;
    g.targetCol = g.cursorCol;
    g.targetRow = g.cursorRow;
    int32_t nearShips = 0;
    for (int r = g.targetRow - 1; r <= g.targetRow + 1; ++r)
        for (int c = g.targetCol - 1; c <= g.targetCol + 1; ++c) nearShips += g.enemyFleet[r][c];
    g.nearCount = nearShips;
}

void ResolveShot() {
    GameState& g = gameState;
    const ShotSide side = SideHitBy(g.turn);

    if (g.shotLanded == 1) {
        MarkLandedShot(side);
        g.shotLanded = 0;
        g.nearCount = 0;
    }

    if (g.shotResult == SHOT_NONE) return;
    g.turnTimer += GetFrameSeconds();
    if (!(g.turnTimer > OUTCOME_SECONDS)) return;

    if (g.shotResult == SHOT_SUNK) {
        side.marks[g.targetRow][g.targetCol] = MARK_CLEAR;
        side.fleet[g.targetRow][g.targetCol] = 0;
        side.shipCount -= 1;
    }
    g.turn = g.turn == TURN_PLAYER ? TURN_ENEMY : TURN_PLAYER;
    g.shotResult = SHOT_NONE;
    g.turnTimer = 0.0f;
}

void RunBattleScene() {
    GameState& g = gameState;
    PollKeyboard();
    MoveCursor();

    if (g.turn == TURN_PLAYER)
        PlayerFire();
    else if (g.turn == TURN_ENEMY)
        ChooseEnemyTarget();

    ResolveShot();

    if (g.splashActive == 0 && g.turn == TURN_PLAYER && g.keySpace == KS_PRESSED)
        g.seaView = g.seaView == 0 ? 1 : 0;

    // Q wins over the end of the battle in the same frame, so that the next
    // game still starts from the reset. The computer's fleet is checked first.
    if (g.keyQ == KS_PRESSED) {
        g.scene = SCENE_RESET;
    } else if (g.playerShipCount == 0 || g.enemyShipCount == 0) {
        g.winner = g.enemyShipCount == 0 ? WINNER_PLAYER : WINNER_ENEMY;
        g.scene = SCENE_RESULT;
    }

    DrawBattleScreen();
}
