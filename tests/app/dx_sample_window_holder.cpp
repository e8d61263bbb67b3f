// A stand-in for a copy of the game that already runs: opens a window of the
// game's class, says "ready" on stdout and keeps the window until its stdin
// closes.
#include <windows.h>

#include <cstdio>
#include <unistd.h>

static LRESULT HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

int main() {
    static char instanceTag;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceTag);
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HolderProc;
    wc.hInstance = instance;
    wc.lpszClassName = "DX SAMPLE";
    RegisterClassEx(&wc);
    HWND window = CreateWindowEx(0, "DX SAMPLE", "holder", WS_VISIBLE, 0, 0, 64, 64, nullptr,
                                 nullptr, instance, nullptr);
    if (window == nullptr) {
        fprintf(stderr, "holder: no window\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    char c;
    while (read(0, &c, 1) > 0) {
    }
    DestroyWindow(window);
    return 0;
}
