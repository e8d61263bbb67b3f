#include "show_error.h"

#include <vector>

#include "app_globals.h"

HWND mainWindow;
HINSTANCE appInstance;

// The texts are Shift-JIS whatever the system's own code page is: decoded as
// code page 932 and shown through the wide call, they read right on every
// Windows, not only a Japanese one.
static const UINT TEXT_CODE_PAGE = 932;

int ShowError(const char* text) {
    std::vector<WCHAR> wideText(1, 0);
    int length = MultiByteToWideChar(TEXT_CODE_PAGE, 0, text, -1, nullptr, 0);
    if (length > 0) {
        wideText.assign((size_t)length, 0);
        MultiByteToWideChar(TEXT_CODE_PAGE, 0, text, -1, wideText.data(), length);
    }
    static const WCHAR emptyCaption[] = {0};
    return MessageBoxW(mainWindow, wideText.data(), emptyCaption, MB_OK);
}
