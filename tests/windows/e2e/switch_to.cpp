// Brings a top-level window of the given class back to the front, as
// choosing it with Alt+Tab does (a minimized one is restored), on the desktop
// this program runs on: switch_to <window class>. Ends with 1 when there is
// no such window.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: switch_to <window class>\n");
        return 2;
    }
    HWND window = FindWindowA(argv[1], nullptr);
    if (window == nullptr) return 1;
    SwitchToThisWindow(window, TRUE);
    return 0;
}
