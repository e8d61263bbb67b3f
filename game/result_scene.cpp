/*
 * Shows the winner's message each frame until Q hands over to the reset scene; with WINNER_NONE
 * only the key help is drawn.
 */
#include "game.h"
#include "text.h"

void RunResultScene() {
    GameState& g = gameState;
    PollKeyboard();

    if (g.winner == WINNER_PLAYER)
        DrawTextAt("自  軍  の  勝  利  で  す  ！", 205, 200, 0xFFFFFF00);
    else if (g.winner == WINNER_ENEMY)
        DrawTextAt("敵  軍  の  勝  利  で  す", 205, 200, 0xFFFF0064);

    if (g.keyQ == KS_PRESSED) g.scene = SCENE_RESET;

    DrawTextAt("ESCキー ・・・ 終了", 66, 416, 0xFFFFFFFF);
    DrawTextAt("Qキー   ・・・ タイトル画面へ", 66, 440, 0xFFFFFFFF);
}
