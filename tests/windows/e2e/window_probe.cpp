// Prints what Win32 itself says of the program's windows, one line a window:
//   window <class> <style hex> <client w> <client h> <client x> <client y> <caption>
// for every visible top-level window of the class given as argument and for
// every visible dialog box (class #32770, such as a message box); then
//   screen <w> <h>
// the size of the primary display, and
//   foreground <class>
// the class of the foreground window ("none" when there is none), all on the
// desktop the probe runs on.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const char* wantedClass;

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    char className[256] = "";
    GetClassNameA(window, className, sizeof className);
    if (!IsWindowVisible(window)) return TRUE;
    if (std::strcmp(className, wantedClass) && std::strcmp(className, "#32770")) return TRUE;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    wchar_t caption[256] = L"";
    GetWindowTextW(window, caption, 256);
    char utf8[1024] = "";
    WideCharToMultiByte(CP_UTF8, 0, caption, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("window %s %08lx %ld %ld %ld %ld %s\n", className,
                (unsigned long)GetWindowLongA(window, GWL_STYLE), client.right - client.left,
                client.bottom - client.top, origin.x, origin.y, utf8);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_probe <window class>\n");
        return 2;
    }
    wantedClass = argv[1];
    EnumWindows(PrintWindow, 0);
    std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    char foreground[256] = "none";
    if (HWND window = GetForegroundWindow()) GetClassNameA(window, foreground, sizeof foreground);
    std::printf("foreground %s\n", foreground);
    return 0;
}
