/*
 * Draws the title and a blinking prompt each frame until a press of Space swaps the music and
 * moves on to the fleet-size scene.
 */
#include "frame_clock.h"
#include "game.h"
#include "music_player.h"
#include "sprite.h"
#include "texture_ids.h"
#include "text.h"

namespace {

constexpr float PROMPT_SHOWN_SECONDS = 1.0f;
constexpr float PROMPT_HIDDEN_SECONDS = 0.5f;

}  // namespace

void RunTitleScene() {
    GameState& g = gameState;
    PollKeyboard();

    DrawSprite(185, 120, TEX_TITLE, 0, 0, 80, 80);
    DrawSprite(285, 120, TEX_TITLE, 80, 0, 80, 80);
    DrawSprite(385, 120, TEX_TITLE, 160, 0, 80, 80);

    DrawTextAt("Ｖｅｒ.０.９３", 270, 230, 0xFF00FFFF);
    if (g.blinkHidden == 0)
        DrawTextAt("Ｐ Ｕ Ｓ Ｈ  Ｓ Ｐ Ａ Ｃ Ｅ  Ｋ Ｅ Ｙ", 170, 300, 0xFFFFFF00);
    DrawTextAt("着弾の報告から敵艦の位置を推理して撃沈する海戦ゲームです", 110, 380, 0xFFFFFFFF);

    // The prompt was drawn above, so a change made here shows from the next frame.
    g.blinkTimer += GetFrameSeconds();
    // Each flip restarts the timer, so the prompt stays up just over 1.0 second, then away just
    // over 0.5. The else matters: one frame flips the phase at most once, however long it took.
    if (g.blinkHidden == 0 && g.blinkTimer > PROMPT_SHOWN_SECONDS) {
        g.blinkHidden = 1;
        g.blinkTimer = 0.0f;
    } else if (g.blinkHidden == 1 && g.blinkTimer > PROMPT_HIDDEN_SECONDS) {
        g.blinkHidden = 0;
        g.blinkTimer = 0.0f;
    }

    if (g.keySpace == KS_PRESSED) {
        StopMusic(BGM_TITLE);
        PlayMusic(BGM_SELECT, 1, 0);
        g.scene = SCENE_FLEET_SIZE;
    }
}
