/*
 * Checks the game's state after a frame against the rules it must keep, and reports the first
 * broken one as text. BrokenInvariant first tests the new state alone, with the grid helpers for
 * fleets and marks, then compares it with the state before the frame. Each rule is a REQUIRE,
 * which returns Describe's text at once; an empty string means that all the rules hold. Nothing is
 * changed or remembered between calls, so the caller must keep the earlier state and pass states
 * one frame apart.
 */
#include "soak_invariants.h"

#include <sstream>

namespace {

// Counts over the whole 11 x 11 grid, ring included. A cell holding anything but 1 is not counted,
// which is why the cell values are checked separately.
int CountShips(const SeaGrid& grid) {
    int n = 0;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) n += grid[r][c] == 1;
    return n;
}

bool FleetCellsValid(const SeaGrid& grid) {
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            if (grid[r][c] != 0 && grid[r][c] != 1) return false;
    return true;
}

// The ring is row and column 0 and 10, around the playable cells 1 to 9. It lets code look at all
// neighbours of an edge cell without leaving the array.
bool RingIsWater(const SeaGrid& grid) {
    for (int i = 0; i < 11; ++i)
        if (grid[0][i] || grid[10][i] || grid[i][0] || grid[i][10]) return false;
    return true;
}

// Mark grids, ring included (the 3 x 3 marking may write into the ring).
bool MarksValid(const SeaGrid& grid) {
    // MARK_SUNK is the lowest mark and MARK_UNKNOWN the highest; each whole number between them is
    // accepted.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            if (grid[r][c] > MARK_UNKNOWN || grid[r][c] < MARK_SUNK) return false;
    return true;
}

// Diagonal neighbours count as touching. The outer loops stay within 1 to 9, so a neighbour's
// index lies within 0 to 10, and the test on dr and dc keeps a ship from touching itself.
bool TwoShipsTouch(const SeaGrid& fleet) {
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc) && fleet[r][c] == 1 && fleet[r + dr][c + dc] == 1) return true;
    return false;
}

}  // namespace

// Returns from the function it stands in, which must return a std::string and have a GameState
// named g. The do-while makes it one statement, so it can follow an if without braces.
#define REQUIRE(condition)                                  \
    do {                                                    \
        if (!(condition)) return Describe(#condition, g);   \
    } while (0)

// Gives the text of the failed condition and the main fields of the state after the frame; the
// state before is not shown.
static std::string Describe(const char* what, const GameState& g) {
    std::ostringstream out;
    out << "broken: " << what << " (scene " << g.scene << ", fleetSize " << g.fleetSize
        << ", ships " << g.playerShipCount << "/" << g.enemyShipCount << ", turn " << g.turn
        << ", shotResult " << g.shotResult << ", splash " << g.splashActive << "/"
        << g.splashFrame << "/" << g.splashLatched << " timer " << g.splashTimer
        << ", shotLanded " << g.shotLanded << ", nearCount " << g.nearCount << ", turnTimer "
        << g.turnTimer << ", cursor (" << g.cursorRow << "," << g.cursorCol << ") at ("
        << g.cursorX << "," << g.cursorY << ") radar (" << g.radarCursorX << ","
        << g.radarCursorY << "))";
    return out.str();
}

std::string BrokenInvariant(const GameState& before, const GameState& g) {
    REQUIRE(g.scene >= SCENE_RESET && g.scene <= SCENE_RESULT);
    REQUIRE(g.fleetSize >= 0 && g.fleetSize <= 9);
    // Fewer ships than fleetSize is allowed, as ships may still be missing during placement or
    // already sunk in battle.
    REQUIRE(g.playerShipCount >= 0 && g.playerShipCount <= g.fleetSize);
    REQUIRE(g.enemyShipCount >= 0 && g.enemyShipCount <= g.fleetSize);

    // Ships and their counts come and go together.
    REQUIRE(FleetCellsValid(g.playerFleet) && FleetCellsValid(g.enemyFleet));
    REQUIRE(RingIsWater(g.playerFleet) && RingIsWater(g.enemyFleet));
    // CountShips takes in the ring, but the ring is known to be water by now, so this compares the
    // playable cells.
    REQUIRE(g.playerShipCount == CountShips(g.playerFleet));
    REQUIRE(g.enemyShipCount == CountShips(g.enemyFleet));
    REQUIRE(MarksValid(g.playerMarks) && MarksValid(g.enemyMarks));

    // The cursor's pixel fields follow its cell.
    REQUIRE(g.cursorRow >= 1 && g.cursorRow <= 9 && g.cursorCol >= 1 && g.cursorCol <= 9);
    // Cells are 32 pixels apart here: row 1, column 1 is at (72, 88) and row 9, column 9 at (328,
    // 344).
    REQUIRE(g.cursorX == 40 + 32 * g.cursorCol && g.cursorY == 56 + 32 * g.cursorRow);
    // The radar shows the same cell at half the spacing, so row 1, column 1 is at (419, 75).
    REQUIRE(g.radarCursorX == 403 + 16 * g.cursorCol && g.radarCursorY == 59 + 16 * g.cursorRow);

    // One shot at a time, in one phase: in flight, landed, or its outcome shown.
    REQUIRE((g.splashActive != 0) + (g.shotLanded != 0) + (g.shotResult != SHOT_NONE) <= 1);
    REQUIRE(g.splashActive == 0 || g.splashActive == 1);
    REQUIRE(g.shotLanded == 0 || g.shotLanded == 1);
    REQUIRE(g.shotResult == SHOT_NONE || g.shotResult == SHOT_SUNK || g.shotResult == SHOT_CLEAR ||
            g.shotResult == SHOT_NEAR);
    // The count belongs to a shot in flight or landed, so it must be back at 0 once the outcome is
    // shown.
    REQUIRE(g.nearCount == 0 || g.splashActive == 1 || g.shotLanded == 1);
    // Nine is the number of cells in a 3 x 3 block.
    REQUIRE(g.nearCount >= 0 && g.nearCount <= 9);
    REQUIRE(g.shotResult != SHOT_NONE || g.turnTimer == 0.0f);
    REQUIRE(g.splashActive == 1 ||
            (g.splashFrame == 0 && g.splashLatched == 0 && g.splashTimer == 0.0f));
    REQUIRE(g.splashFrame >= 0 && g.splashFrame <= 5);
    // Outside these three phases the target is not checked, as it then belongs to no current shot.
    if (g.splashActive == 1 || g.shotLanded == 1 || g.shotResult != SHOT_NONE)
        REQUIRE(g.targetRow >= 1 && g.targetRow <= 9 && g.targetCol >= 1 && g.targetCol <= 9);

    // A timer that passes its threshold fires and starts again from 0.
    REQUIRE(g.turnTimer >= 0.0f && g.turnTimer <= 1.5f);
    REQUIRE(g.splashTimer >= 0.0f && g.splashTimer <= 0.1f);
    // The limit depends on the phase of the blink: 0.6 is fine while shown, but too long while
    // hidden.
    REQUIRE(g.blinkTimer >= 0.0f && g.blinkTimer <= (g.blinkHidden ? 0.5f : 1.0f));
    REQUIRE(g.blinkHidden == 0 || g.blinkHidden == 1);

    REQUIRE(g.seaView == 0 || g.seaView == 1);
    REQUIRE(g.turn == TURN_PLAYER || g.turn == TURN_ENEMY || g.turn == TURN_ENEMY_FIRED);
    REQUIRE(g.winner == WINNER_NONE || g.winner == WINNER_PLAYER || g.winner == WINNER_ENEMY);

    // The scenes' own promises.
    if (g.scene == SCENE_TITLE || g.scene == SCENE_FLEET_SIZE)
        REQUIRE(g.playerShipCount == 0 && g.enemyShipCount == 0 && g.winner == WINNER_NONE);
    if (g.scene == SCENE_PLACEMENT) REQUIRE(g.fleetSize >= 1 && g.seaView == 0 && g.splashActive == 0);
    if (g.scene == SCENE_BATTLE) {
        REQUIRE(g.playerShipCount > 0 && g.enemyShipCount > 0 && g.winner == WINNER_NONE);
        // Asked of the enemy's fleet alone; the player's ships are not tested for touching.
        REQUIRE(!TwoShipsTouch(g.enemyFleet));
    }
    if (g.scene == SCENE_RESULT) {
        REQUIRE(g.playerShipCount == 0 || g.enemyShipCount == 0);
        // The winner must follow from the fleets: no enemy ships left means the player won,
        // otherwise the enemy did.
        REQUIRE(g.winner == (g.enemyShipCount == 0 ? WINNER_PLAYER : WINNER_ENEMY));
    }
    // Ships are lost only in battle, one shot at a time.
    if (before.scene == SCENE_BATTLE && g.scene != SCENE_RESET) {
        // The frame that ends the battle is covered too, since just the scene before it counts. A
        // return to SCENE_RESET is left out, so a fleet emptied there is not taken for losses.
        REQUIRE(g.playerShipCount <= before.playerShipCount);
        REQUIRE(g.enemyShipCount <= before.enemyShipCount);
        // Takes both fleets together: from 5 and 4 ships, 5 and 3 is allowed, but 4 and 3 is not.
        REQUIRE(before.playerShipCount + before.enemyShipCount -
                    (g.playerShipCount + g.enemyShipCount) <= 1);
    }
    // What a shot found clear stays clear until the next game.
    if (before.scene != SCENE_RESET) {
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) {
                REQUIRE(before.playerMarks[r][c] != MARK_CLEAR || g.playerMarks[r][c] == MARK_CLEAR);
                REQUIRE(before.enemyMarks[r][c] != MARK_CLEAR || g.enemyMarks[r][c] == MARK_CLEAR);
            }
    }
    // The computer fires at a cell it has not cleared, and aims at that cell.
    if (before.turn == TURN_ENEMY && g.turn == TURN_ENEMY_FIRED) {
        // Reads the mark from before the frame, because the shot may have changed it since.
        const int32_t m = before.enemyMarks[g.targetRow][g.targetCol];
        REQUIRE(m == MARK_NEAR || m == MARK_UNKNOWN);
        // The aim uses the cursor's formula, so row 3, column 5 gives (200, 152).
        REQUIRE(g.enemyAimX == 40 + 32 * g.targetCol && g.enemyAimY == 56 + 32 * g.targetRow);
    }
    // A scene moves only along the table of transitions.
    if (g.scene != before.scene) {
        // A scene may go to the next number, or back to SCENE_RESET from SCENE_FLEET_SIZE onward,
        // though not from SCENE_ENEMY_DEPLOY. SCENE_RESULT has no next scene and can just reset.
        const Scene from = before.scene, to = g.scene;
        const bool next = to == from + 1 && from != SCENE_RESULT;
        const bool quit = to == SCENE_RESET && from >= SCENE_FLEET_SIZE && from != SCENE_ENEMY_DEPLOY;
        REQUIRE(next || quit);
    }
    return std::string();
}
