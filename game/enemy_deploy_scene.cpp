#include "game.h"
#include "game_random.h"
#include "shuffle_tables.h"
#include "text.h"

const int32_t tateNum[9] = {2, 5, 8, 0, 3, 7, 4, 1, 6};
const int32_t yokoNum[9] = {6, 0, 7, 4, 1, 2, 8, 5, 3};

namespace {

// Masks of the draw for each position of the column order: a candidate takes a
// ship only when its masked draw is 0, so the columns differ in how often they
// are chosen.
const int32_t set_rand[9] = {7, 15, 3, 7, 3, 15, 1, 7, 3};

// True when no ship stands in the 3 x 3 block centred on the cell; the border
// ring is always water, so edge cells need no special case.
bool BlockIsEmpty(const SeaGrid& fleet, int row, int col) {
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = col - 1; c <= col + 1; ++c)
            if (fleet[r][c] != 0) return false;
    return true;
}

}  // namespace

void DeployEnemyFleet() {
    GameState& g = gameState;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            // Drawn for every candidate, so each pass uses 81 draws.
            int32_t r = NextRandom() & set_rand[j];
            int row = tateNum[i] + 1;
            int col = yokoNum[j] + 1;
            if (BlockIsEmpty(g.enemyFleet, row, col) && r == 0 &&
                g.enemyShipCount < g.fleetSize) {
                g.enemyFleet[row][col] = 1;
                g.enemyShipCount += 1;
            }
        }
    }
    DrawTextAt("しばらくお待ち下さい。", 439, 287, 0xFFFFFFFF);
}

void RunEnemyDeployScene() {
    DeployEnemyFleet();
    if (gameState.enemyShipCount == gameState.fleetSize) gameState.scene = SCENE_BATTLE;
}
