/*
 * Paints one frame of the battle from gameState, back to front: the board and radar with their
 * frames, then the shot's ripple, the ships, the cursors and the texts. The board pieces are cut
 * from one chip sheet, the frames by way of the source tables below. Drawing also drives the game:
 * DrawRipple adds the frame time to the splash and raises shotLanded, which ResolveShot turns into
 * marks and an outcome in the next frame. DrawBattleScreen must therefore run once a frame; a
 * second call would speed the ripple up, and without it no shot would land.
 */
#include <cstdio>

#include "frame_clock.h"
#include "game.h"
#include "sprite.h"
#include "text.h"
#include "texture_ids.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr float RIPPLE_STEP_SECONDS = 0.1f;
constexpr int RIPPLE_RINGS = 6;

// Frame pieces, source x and y (y relative to row 80 of the chip sheet), one
// entry per piece position, sides in the order top, right, bottom, left.
// Main board: 18 pieces a side.
const int32_t set_u[72] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  16,
    64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 32,
    48, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80,
    0,  48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48,
};
const int32_t set_v[72] = {
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
};
// Radar: 9 pieces a side.
const int32_t set_u2[36] = {
    0,  0,  0,  0,  0,  0,  0,  0,  16,
    64, 64, 64, 64, 64, 64, 64, 64, 32,
    48, 80, 80, 80, 80, 80, 80, 80, 80,
    0,  48, 48, 48, 48, 48, 48, 48, 48,
};
const int32_t set_v2[36] = {
    16, 16, 16, 16, 16, 16, 16, 16, 0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  16, 16, 16, 16, 16, 16, 16, 16,
};

// Ring k of the ripple sheet is a square of side 16(k + 1).
const int32_t rippleSrcX[RIPPLE_RINGS] = {0, 16, 48, 96, 0, 80};
// Rings 0 to 3 lie in one row, each starting where the last one ends (16 + 32 = 48, 48 + 48 = 96).
// Rings 4 and 5 start a new row at 64, just below ring 3, which is 64 high.
const int32_t rippleSrcY[RIPPLE_RINGS] = {0, 0, 0, 0, 64, 64};
const int32_t rippleSize[RIPPLE_RINGS] = {16, 32, 48, 64, 80, 96};

void DrawChip(int x, int y, int srcX, int srcY, int size) {
    DrawSprite(x, y, TEX_CHIPS, srcX, srcY, size, size);
}

void DrawBackground() {
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 20; ++c) DrawChip(32 * c, 32 * r, 64, 0, 32);
}

// Each side starts one piece past a corner, so the four close into a ring and no corner is drawn
// twice: the top with k = 17 reaches the right column at x = 80 + 272 = 352, and the right side
// begins below it at y = 96.
void DrawMainFrame() {
    for (int k = 0; k < 18; ++k) {
        DrawChip(80 + 16 * k, 80, set_u[k], 80 + set_v[k], 16);
        DrawChip(64 + 16 * k, 368, set_u[36 + k], 80 + set_v[36 + k], 16);
        DrawChip(352, 96 + 16 * k, set_u[18 + k], 80 + set_v[18 + k], 16);
        DrawChip(64, 80 + 16 * k, set_u[54 + k], 80 + set_v[54 + k], 16);
    }
}

void DrawMainSea() {
    const int srcY = gameState.seaView == 1 ? 32 : 0;
    // The sea spans 72 to 360 across and 88 to 376 down, over the inner 8 pixels of the frame
    // pieces, so it has to come after DrawMainFrame.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) DrawChip(72 + 32 * c, 88 + 32 * r, 32, srcY, 32);
}

void DrawRadarFrame() {
    for (int k = 0; k < 9; ++k) {
        DrawChip(427 + 16 * k, 67, set_u2[k], 80 + set_v2[k], 16);
        DrawChip(411 + 16 * k, 211, set_u2[18 + k], 80 + set_v2[18 + k], 16);
        DrawChip(555, 83 + 16 * k, set_u2[9 + k], 80 + set_v2[9 + k], 16);
        DrawChip(411, 67 + 16 * k, set_u2[27 + k], 80 + set_v2[27 + k], 16);
    }
}

void DrawRadarCells() {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // The grids count the sea's cells from 1. MarkLandedShot also writes the neighbours of
            // a shot at the edge, and those outside 1 to 9 are not shown.
            const int32_t mark = gameState.playerMarks[r + 1][c + 1];
            // MARK_UNKNOWN 0 .. MARK_SUNK -3 lie side by side in the sheet.
            if (mark > MARK_UNKNOWN || mark < MARK_SUNK) continue;
            DrawChip(419 + 16 * c, 75 + 16 * r, -16 * mark, 64, 16);
        }
    }
}

// Draws the ripple of the shot in flight and moves it on; raises shotLanded in
// the frame of its last step.
void DrawRipple() {
    GameState& g = gameState;
    if (g.splashActive != 1) return;

    if (g.splashFrame == 0) {
        // Taken once per shot, so later cursor moves leave the ripple in place.
        if (g.splashLatched == 0) {
            if (g.turn == TURN_PLAYER) {
                // The first ring is 16 wide and the cell 32, so 8 on each side centres it.
                g.splashX = g.cursorX + 8;
                g.splashY = g.cursorY + 8;
            } else {
                g.splashX = g.enemyAimX + 8;
                g.splashY = g.enemyAimY + 8;
            }
            g.splashLatched = 1;
        }
        DrawSprite(g.splashX, g.splashY, TEX_RIPPLE, rippleSrcX[0], rippleSrcY[0],
                   rippleSize[0], rippleSize[0]);
    } else {
        // Earlier rings stay visible as the ripple grows. Ring k is 16 wider than the last and
        // moves out by 8, which keeps the centre: ring 2 is 48 wide from splashX - 16, with its
        // middle at splashX + 8.
        for (int k = 0; k <= g.splashFrame && k < RIPPLE_RINGS; ++k)
            DrawSprite(g.splashX - 8 * k, g.splashY - 8 * k, TEX_RIPPLE, rippleSrcX[k],
                       rippleSrcY[k], rippleSize[k], rippleSize[k]);
    }

    g.splashTimer += GetFrameSeconds();
    if (g.splashTimer > RIPPLE_STEP_SECONDS) {
        // The timer is cleared, not reduced by the step, so a long frame still moves the ripple on
        // by one ring only.
        g.splashTimer = 0.0f;
        if (g.splashFrame >= RIPPLE_RINGS - 1) {
            g.splashFrame = 0;
            g.splashLatched = 0;
            g.splashActive = 0;
            // ResolveShot runs before the drawing and so takes this up in the next frame. Until
            // then the flag keeps PlayerFire from starting another shot, as splashActive no longer
            // does.
            g.shotLanded = 1;
        } else {
            g.splashFrame += 1;
        }
    }
}

void DrawOwnShips() {
    if (gameState.seaView != 0) return;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (gameState.playerFleet[r + 1][c + 1] == 1) DrawChip(72 + 32 * c, 88 + 32 * r, 0, 32, 32);
}

void DrawCursorsAndCaptions() {
    const GameState& g = gameState;
    DrawChip(g.cursorX, g.cursorY, 0, 0, 32);
    if (g.seaView == 1) DrawChip(g.radarCursorX, g.radarCursorY, 64, 64, 16);

    DrawSprite(146, 42, TEX_FRAMES, 0, g.seaView == 1 ? 64 : 0, 141, 23);
    DrawSprite(421, 42, TEX_FRAMES, 0, 32, 141, 23);

    DrawTextAt(g.seaView == 0 ? "自　軍　海　域" : "敵　軍　海　域", 158, 45, WHITE);
    DrawTextAt("自 軍 レ ー ダ", 435, 45, WHITE);
}

struct BattleMessage {
    const char* upper;  // at (423, 271), or null
    const char* lower;  // at (423, 287), or null
    uint32_t color;
};

// An outcome goes before the prompts. While it is shown turn still names the side that fired,
// since ResolveShot changes turn and clears shotResult together.
BattleMessage ChooseMessage() {
    const GameState& g = gameState;
    const bool playerTurn = g.turn == TURN_PLAYER;
    switch (g.shotResult) {
        case SHOT_SUNK:
            return {nullptr, playerTurn ? "敵艦を撃沈しました！！" : "味方艦が撃沈されました！！",
                    0xFFFF0000};
        case SHOT_CLEAR:
            return {nullptr, playerTurn ? "着弾付近に敵艦なし" : "着弾付近に味方艦なし", 0xFF0000FF};
        case SHOT_NEAR:
            return {nullptr, playerTurn ? "着弾付近に敵艦あり！" : "着弾付近に味方艦あり！",
                    0xFFFFFF00};
        default:
            break;
    }
    if (!playerTurn) return {"敵軍の攻撃です", nullptr, WHITE};
    // PlayerFire ignores the X key outside sea view 1, so the player is asked to switch first.
    if (g.seaView == 0) return {"スペースキーを押して", "海域を切り替えて下さい", WHITE};
    return {"Ｘキーを押して", "砲撃座標を決めて下さい", WHITE};
}

void DrawBattleTexts() {
    const GameState& g = gameState;
    const BattleMessage message = ChooseMessage();
    if (message.upper) DrawTextAt(message.upper, 423, 271, message.color);
    if (message.lower) DrawTextAt(message.lower, 423, 287, message.color);

    char cbuf[255];
    std::snprintf(cbuf, sizeof cbuf, "自軍残り %d 隻", g.playerShipCount);
    DrawTextAt(cbuf, 439, 323, WHITE);
    std::snprintf(cbuf, sizeof cbuf, "敵軍残り %d 隻", g.enemyShipCount);
    DrawTextAt(cbuf, 439, 341, WHITE);

    DrawTextAt("ｽﾍﾟｰｽキー ・・・ 海域切り替え", 266, 416, WHITE);
    DrawTextAt("Qキー     ・・・ タイトル画面へ", 266, 440, WHITE);
    DrawTextAt("Xキー   ・・・ 砲撃", 66, 440, WHITE);
}

}  // namespace

// Later draws cover earlier ones: own ships over the computer's ripple, the
// cursor over both. The computer's ships are never drawn.
void DrawBattleScreen() {
    DrawBackground();
    DrawMainFrame();
    DrawMainSea();
    DrawRadarFrame();
    DrawRadarCells();
    DrawRipple();
    DrawOwnShips();
    DrawCursorsAndCaptions();
    // RunBattleScene has already chosen the next scene by now, so the frame that leaves the battle
    // omits these texts.
    if (gameState.scene == SCENE_BATTLE) DrawBattleTexts();
    DrawTextAt("ESCキー ・・・ 終了", 66, 416, WHITE);
}
