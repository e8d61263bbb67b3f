#include "main_window_proc.h"

#include "app_globals.h"
#include "device.h"
#include "frame_loop.h"

int mouseX;
int mouseY;

// The switch leaves the default 20-pixel font; the game draws with 16.
static void SwitchDisplayAndRestoreFont() {
    SwitchDisplayMode();
    CreateTextFont(GAME_FONT_HEIGHT);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == CMD_QUIT) PostMessage(window, WM_CLOSE, 0, 0);
        else if (LOWORD(wParam) == CMD_SWITCH_DISPLAY) SwitchDisplayAndRestoreFont();
        break;  // CMD_ALT_TAB and anything else: nothing
    case WM_SYSCOMMAND:
        // Maximising the window means full screen; full screen stays as it is.
        if ((wParam & ~static_cast<WPARAM>(0xF)) == SC_MAXIMIZE && IsFullscreen() == 0)
            SwitchDisplayAndRestoreFont();
        break;
    case WM_MOUSEMOVE:
        mouseX = LOWORD(lParam);
        mouseY = HIWORD(lParam);
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

HWND GetMainWindow() { return mainWindow; }
int GetMouseX() { return mouseX; }
int GetMouseY() { return mouseY; }
