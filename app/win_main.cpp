#include "win_main.h"

#include <cstdlib>

#include "app_globals.h"
#include "device.h"
#include "frame_loop.h"
#include "main_window_proc.h"
#include "music_player.h"
#include "shell_state.h"
#include "show_error.h"

HACCEL accelerators;
int startupFailed;
int windowCreationFailed;

// A window of this class is also the sign that a copy already runs.
static const char* const MAIN_WINDOW_CLASS = "DX SAMPLE";
static const char* const MAIN_WINDOW_CAPTION = "Tidemark";
// A fixed frame (no WS_THICKFRAME): the client area stays 640 x 480.
static const DWORD MAIN_WINDOW_STYLE =
    WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

static WNDCLASSEX wc;
static ACCEL accel[3];

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    startupFailed = 0;
    windowCreationFailed = 0;

    if (FindWindow(MAIN_WINDOW_CLASS, nullptr) != nullptr) return 0;

    if (!CreateMainWindow(instance, showCommand)) {
        startupFailed = 1;
        windowCreationFailed = 1;
        return 0;
    }

    if (!InitGraphics(mainWindow)) {
        startupFailed = 1;
        ShowError("ダイレクトグラフィックスの初期化に失敗しました");
    } else if (!InitMusic()) {
        // InitMusic has already shown what failed.
        startupFailed = 1;
        ShowError("ダイレクトオーディオの初期化に失敗しました");
    } else {
        srand(timeGetTime());
        timeBeginPeriod(1);
        RunFrameLoop();
    }

    // The one shut-down; each step copes with what start-up never made.
    ShutdownGraphics();
    ShutdownMusic();
    ShowCursor(TRUE);
    timeEndPeriod(1);
    return 1;
}

int CreateMainWindow(HINSTANCE instance, int showCommand) {
    wc.cbSize = sizeof(WNDCLASSEX);
    wc.style = CS_CLASSDC;
    wc.lpfnWndProc = StartupWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "IDI_ICON1");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    wc.hIconSm = LoadIcon(instance, "IDI_ICON1");
    // A failed registration shows up as a failed window creation.
    RegisterClassEx(&wc);

    accel[0] = {FVIRTKEY, VK_ESCAPE, CMD_QUIT};
    accel[1] = {FVIRTKEY, VK_F4, CMD_SWITCH_DISPLAY};
    accel[2] = {FVIRTKEY | FALT, VK_TAB, CMD_ALT_TAB};
    accelerators = CreateAcceleratorTable(accel, 3);

    // Created at (0, 0) with no size: InitGraphics gives it its client area
    // and centres it.
    mainWindow = CreateWindowEx(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_CAPTION, MAIN_WINDOW_STYLE, 0, 0,
                                0, 0, GetDesktopWindow(), nullptr, instance, nullptr);
    if (mainWindow == nullptr) return 0;
    appInstance = instance;

    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return 1;
}

LRESULT CALLBACK StartupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}
