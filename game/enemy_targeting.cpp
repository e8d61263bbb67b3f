#include "game.h"
#include "game_random.h"
#include "shuffle_tables.h"

namespace {

// Fires the computer's shot at the 0-based cell (r, c) of the player's sea.
void FireAt(int r, int c) {
    GameState& g = gameState;
    g.enemyAimX = 32 * c + 72;
    g.enemyAimY = 32 * r + 88;
    g.turn = TURN_ENEMY_FIRED;
    g.targetCol = c + 1;
    g.targetRow = r + 1;
    g.splashActive = 1;
    g.seaView = 0;  // the ripple is drawn on the own sea
    int32_t nearShips = 0;
    for (int row = g.targetRow - 1; row <= g.targetRow + 1; ++row)
        for (int col = g.targetCol - 1; col <= g.targetCol + 1; ++col)
            nearShips += g.playerFleet[row][col];
    g.nearCount = nearShips;
}

// Follows up a near mark: each cell in reading order passes with one chance
// in two, and the first near cell that passes is taken.
bool FollowUpNearMark() {
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            if (NextRandom() & 1) continue;
            if (gameState.enemyMarks[i + 1][j + 1] == MARK_NEAR) {
                FireAt(i, j);
                return true;
            }
        }
    }
    return false;
}

// Tries 81 cells picked through the shuffle tables; each try takes three
// draws, in this order, whether or not it succeeds.
bool FireAtUnmarkedCell() {
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            int32_t go = NextRandom() & 7;
            int32_t r = tateNum[(NextRandom() * i) % 9];
            int32_t c = yokoNum[(NextRandom() * j) % 9];
            if (go == 7 && gameState.enemyMarks[r + 1][c + 1] == MARK_UNKNOWN) {
                FireAt(r, c);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void ChooseEnemyTarget() {
    if (gameState.turn != TURN_ENEMY) return;
    // When neither phase picks a cell nothing changes, and the next frame
    // tries again with fresh draws.
    if (FollowUpNearMark()) return;
    FireAtUnmarkedCell();
}
