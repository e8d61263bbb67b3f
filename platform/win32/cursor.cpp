// ShowCursor with the Windows display counter: the cursor shows while the
// counter is zero or more.
#include "win32_state.h"

namespace win32 {
namespace {
int cursorCount = 0;
}

void ApplyCursor() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void ResetCursor() {
    cursorCount = 0;
    ApplyCursor();
}

}  // namespace win32

int ShowCursor(BOOL show) {
    win32::cursorCount += show ? 1 : -1;
    win32::ApplyCursor();
    return win32::cursorCount;
}
