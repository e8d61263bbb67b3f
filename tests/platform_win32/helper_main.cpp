// The other process of the cross-process tests.
//   win32_test_helper hold CLASS    creates a window of CLASS, prints "ready"
//                                   and waits until it is killed
//   win32_test_helper module        prints GetModuleFileNameA's result
#include <windows.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

static LRESULT HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = HolderProc;
        wc.lpszClassName = argv[2];
        RegisterClassEx(&wc);
        if (!CreateWindowEx(0, argv[2], "holder", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {
            std::puts("failed");
            return 1;
        }
        std::puts("ready");
        std::fflush(stdout);
        for (;;) pause();
    }
    if (argc == 2 && std::strcmp(argv[1], "module") == 0) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
        std::printf("%lu %s\n", static_cast<unsigned long>(n), path);
        return 0;
    }
    return 2;
}
