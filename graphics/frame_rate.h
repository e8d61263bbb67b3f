// The frame-rate figure.
#pragma once

#include <windows.h>

extern DWORD fpsPrevTime;
extern DWORD fpsNowTime;

// Draws "FPS : %3.3f" with the frames per second since the previous call at
// (x, y) in opaque cyan; no figure when no time has passed.
void DrawFrameRate(int x, int y);
