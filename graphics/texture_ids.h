// The texture slots the game loads and draws from.
#pragma once

enum {
    TEX_RIPPLE = 2,  // Images/Hamon.bmp
    TEX_TITLE = 3,   // Images/TMozi.bmp
    TEX_CHIPS = 5,   // Images/Chip.bmp
    TEX_FRAMES = 6,  // Images/Frame.bmp
};
