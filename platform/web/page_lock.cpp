// FindWindow in the browser: a page is one process with one copy of the game.
// A second tab of the same page is told apart by the page itself (a Web Lock
// it takes before the program starts), so here only this page's own windows
// count.
#include "win32_state.h"

namespace win32 {

void HoldClassLock(const std::string&) {}
void ReleaseClassLock(const std::string&) {}
void ReleaseAllClassLocks() {}
bool ClassLockHeldElsewhere(const std::string&) { return false; }

}  // namespace win32

std::string Win32TestLockFilePath(const char*) { return std::string(); }

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    return win32::FindOwnWindow(className, windowName);
}
