#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game.h"
#include "text.h"

void RunPlacementScene() {
    GameState& g = gameState;
    PollKeyboard();
    MoveCursor();

    int32_t& cell = g.playerFleet[g.cursorRow][g.cursorCol];
    if (g.keyV == KS_PRESSED && cell == 0 && g.playerShipCount < g.fleetSize) {
        cell = 1;
        g.playerShipCount += 1;
    }

    DrawBattleScreen();

    DrawTextAt("Ｖキーを押して", 423, 271, 0xFFFFFFFF);
    DrawTextAt("自軍の戦艦の位置を", 423, 287, 0xFFFFFFFF);
    DrawTextAt("決めて下さい。", 423, 305, 0xFFFFFFFF);
    char cbuf[255];
    std::snprintf(cbuf, sizeof cbuf, "残り %d 隻です。", g.fleetSize - g.playerShipCount);
    DrawTextAt(cbuf, 423, 323, 0xFFFFFFFF);

    DrawTextAt("Vキー ・・・ 戦艦配置", 266, 416, 0xFFFFFFFF);
    DrawTextAt("Qキー ・・・ タイトル画面へ", 266, 440, 0xFFFFFFFF);

    // Q wins over a completion in the same frame, so that the next game still
    // starts from the reset.
    if (g.keyQ == KS_PRESSED) {
        g.scene = SCENE_RESET;
        return;
    }
    if (g.playerShipCount == g.fleetSize) {
        // Once per game, before the computer's first draw.
        std::srand((unsigned)std::time(nullptr));
        g.scene = SCENE_ENEMY_DEPLOY;
    }
}
