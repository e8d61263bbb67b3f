// The frame-rate figure: the frames per second of the frame just ended.
#include "frame_rate.h"

#include "text.h"

#include <cstdio>

DWORD fpsPrevTime = 0;
DWORD fpsNowTime = 0;

static const DWORD FPS_COLOR = 0xFF00FFFF;

void DrawFrameRate(int x, int y) {
    fpsNowTime = timeGetTime();
    DWORD elapsed = fpsNowTime - fpsPrevTime;  // unsigned: survives the clock's wrap
    // Within the same millisecond there is no finite rate to show.
    if (elapsed != 0) {
        double rate = 1000.0 / elapsed;
        char buf[100];
        std::snprintf(buf, sizeof buf, "FPS : %3.3f", rate);
        DrawTextAt(buf, x, y, FPS_COLOR);
    }
    fpsPrevTime = fpsNowTime;
}
