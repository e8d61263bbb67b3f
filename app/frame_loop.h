// The frame loop: one window message or one frame per pass.
#pragma once

// The text height the game draws with: set with the assets and again after
// every display switch.
enum { GAME_FONT_HEIGHT = 16 };

// Loads the assets, installs MainWindowProc and runs until WM_QUIT.
void RunFrameLoop();

// The four texture sheets, the two pieces of music and the 16-pixel font.
void LoadGameAssets();

// The game's end hook, called once after the loop.
void FinishGame();
