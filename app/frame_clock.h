// The frame clock: the time between the starts of the last two frames.
#pragma once

#include <windows.h>

extern DWORD lastFrameTime;  // timeGetTime at the start of the previous frame
extern float frameSeconds;   // seconds between the last two frame starts

// The only clock the scenes read.
float GetFrameSeconds();
