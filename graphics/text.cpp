// Text drawing with the current text font, from a point to the lower right
// corner of the back buffer.
#include "text.h"

#include "device.h"

int DrawTextAt(const char* text, int x, int y, DWORD color) {
    // With no font (none could be made) the text is skipped.
    if (textFont == nullptr) return 0;
    RECT rect = {x, y, 640, 480};
    return textFont->DrawTextA(text, -1, &rect, DT_EXPANDTABS, color);
}
