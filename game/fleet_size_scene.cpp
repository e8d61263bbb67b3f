#include <cstdio>

#include "game.h"
#include "music_player.h"
#include "text.h"

namespace {

// The smallest digit pressed this frame on either digit row, or 0.
int32_t PressedDigit() {
    const GameState& g = gameState;
    for (int n = 1; n <= 9; ++n)
        if (g.keyDigit[n - 1] == KS_PRESSED || g.keyNumpad[n - 1] == KS_PRESSED) return n;
    return 0;
}

}  // namespace

void RunFleetSizeScene() {
    GameState& g = gameState;
    PollKeyboard();

    const int32_t digit = PressedDigit();
    if (digit != 0) g.fleetSize = digit;

    if (g.fleetSize == 0) {
        DrawTextAt("戦艦配置数を１～９までで入力してください ： ", 140, 200, 0xFFFFFFFF);
    } else {
        char text[255];
        std::snprintf(text, sizeof text, "戦艦配置数を１～９までで入力してください ： %d", g.fleetSize);
        DrawTextAt(text, 140, 200, 0xFFFFFFFF);
        std::snprintf(text, sizeof text, "%d隻でよろしいですか？ y ／ n", g.fleetSize);
        DrawTextAt(text, 190, 250, 0xFFFFFFFF);
        if (g.keyY == KS_PRESSED) {
            g.scene = SCENE_PLACEMENT;
            StopMusic(BGM_SELECT);
        } else if (g.keyN == KS_PRESSED) {
            g.fleetSize = 0;
        }
        DrawTextAt("ＹキーかＮキーを押して下さい", 190, 300, 0xFF00FFFF);
    }

    DrawTextAt("ESCキー ・・・ 終了", 66, 416, 0xFFFFFFFF);
    DrawTextAt("Qキー   ・・・ タイトル画面へ", 66, 440, 0xFFFFFFFF);

    // Tested after Y, so Q and Y together still go back to the reset.
    if (g.keyQ == KS_PRESSED) g.scene = SCENE_RESET;
}
