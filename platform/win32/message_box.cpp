// MessageBox: a modal SDL message box with the Shift-JIS text shown as UTF-8;
// where no box can be shown (no display, dummy driver) the text goes to
// stderr, so a failure report is never lost.
#include "win32_state.h"
#include "win32_test.h"
#include "window_bridge.h"

#include <cstdio>
#include <cstring>

namespace {
bool capturing = false;
std::vector<std::string> capturedTexts;

bool CanShowBoxes() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) return false;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return !(wanted && std::strcmp(wanted, "dummy") == 0);
}
}  // namespace

void Win32TestCaptureMessageBoxes(bool capture) { capturing = capture; }
const std::vector<std::string>& Win32TestMessageBoxTexts() { return capturedTexts; }
void Win32TestClearMessageBoxTexts() { capturedTexts.clear(); }

bool win32::CaptureMessageBoxText(const std::string& text) {
    if (!capturing) return false;
    capturedTexts.push_back(text);
    return true;
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (win32::CaptureMessageBoxText(text ? text : "")) return IDOK;
    return win32::ShowMessageBoxUtf8(owner, win32::AnsiToUtf8(text), win32::AnsiToUtf8(caption),
                                      type);
}

int win32::ShowMessageBoxUtf8(HWND owner, const std::string& body, const std::string& title,
                              UINT type) {
    Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (CanShowBoxes() &&
        SDL_ShowSimpleMessageBox(flags, title.c_str(), body.c_str(), PlatformSdlWindow(owner)) == 0)
        return IDOK;
    if (title.empty())
        std::fprintf(stderr, "%s\n", body.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
}
