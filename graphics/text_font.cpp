// The text font of DrawTextAt: a Mincho face at a given cell height.
#include "device.h"

#include <cstring>

// Replaces the shared text font with one of the requested height, built on d3dDevice, which must
// exist first.
static LOGFONT logFont;

HRESULT CreateTextFont(int height) {
    if (textFont != nullptr) {
        textFont->Release();
        // Cleared before the new font is made, so a failed creation leaves no pointer to the
        // released one.
        textFont = nullptr;
    }
    std::memset(&logFont, 0, sizeof logFont);
    // A positive height means the cell height, internal leading included.
    logFont.lfHeight = height;
    logFont.lfWidth = 0;
    logFont.lfEscapement = 0;
    logFont.lfOrientation = 0;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfItalic = 0;
    logFont.lfUnderline = 0;
    logFont.lfStrikeOut = 0;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::strcpy(logFont.lfFaceName, "標準明朝");
    return D3DXCreateFontIndirect(d3dDevice, &logFont, &textFont);
}
