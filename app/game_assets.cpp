// Kept apart from the frame loop so that a test can stand in for the loading.
#include "frame_loop.h"

#include "device.h"
#include "music_player.h"
#include "texture_ids.h"
#include "texture_slots.h"

// Opaque pure green marks the transparent pixels of every sheet.
static const DWORD COLOR_KEY = 0xFF00FF00;

void LoadGameAssets() {
    LoadTextureSlot(TEX_RIPPLE, "Images/Hamon.bmp", COLOR_KEY);
    LoadTextureSlot(TEX_TITLE, "Images/TMozi.bmp", COLOR_KEY);
    LoadTextureSlot(TEX_CHIPS, "Images/Chip.bmp", COLOR_KEY);
    LoadTextureSlot(TEX_FRAMES, "Images/Frame.bmp", COLOR_KEY);
    LoadMusic(BGM_TITLE, "Sound/title.mid");
    LoadMusic(BGM_SELECT, "Sound/select.mid");
    // Replaces the 20-pixel font of graphics start-up.
    CreateTextFont(GAME_FONT_HEIGHT);
}
