// MessageBox: the Shift-JIS text goes to stderr as one UTF-8 line, always, so
// that a terminal or a log keeps it; then, where a display can show it, a
// modal box of our own says it too. Where no box can be shown (no display,
// the dummy driver) stderr is all; where no face at all is installed, SDL's
// own box stands in.
#include "message_box_layout.h"
#include "message_box_window.h"
#include "win32_state.h"
#include "win32_test.h"
#include "window_bridge.h"

#include <cstdio>
#include <cstring>

namespace {
bool capturing = false;
std::vector<std::string> capturedTexts;
win32::BoxDriver testDriver = nullptr;

// Headless drivers draw where nobody sees, and nobody could close the box.
bool CanShowBoxes() {
    if (!PlatformEnsureVideo()) return false;
    if (testDriver) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
}  // namespace

void Win32TestCaptureMessageBoxes(bool capture) { capturing = capture; }
const std::vector<std::string>& Win32TestMessageBoxTexts() { return capturedTexts; }
void Win32TestClearMessageBoxTexts() { capturedTexts.clear(); }
void Win32TestDriveMessageBoxes(Win32TestBoxDriver driver) { testDriver = driver; }

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (capturing) {
        capturedTexts.emplace_back(text ? text : "");
        return IDOK;
    }
    std::string body = win32::AnsiToUtf8(text);
    std::string title = win32::AnsiToUtf8(caption);
    std::fprintf(stderr, "%s\n", win32::StderrLine(title, body).c_str());
    std::fflush(stderr);
    // Once the program is asked to quit, no box waits for a reply.
    if (win32::QuitPending() || !CanShowBoxes()) return IDOK;
    if (win32::RunOwnMessageBox(owner, title, body, testDriver)) return IDOK;
    Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, title.c_str(), body.c_str(), PlatformSdlWindow(owner));
    return IDOK;
}
