// The main window's procedure: quit, display switch, close, mouse position.
#pragma once

#include <windows.h>

// Commands of the accelerator table, in the low word of WM_COMMAND's wParam.
// None is 0: Windows looks an accelerator's command up in the window's system
// menu first, where the separators carry the ID 0, and sends nothing for a
// command that names a separator (so Escape would do nothing).
enum {
    CMD_QUIT = 3,            // Escape
    CMD_SWITCH_DISPLAY = 1,  // F4
    CMD_ALT_TAB = 2,         // Alt+Tab
};

extern int mouseX;  // client x of the last WM_MOUSEMOVE, 0..65535
extern int mouseY;  // client y of the last WM_MOUSEMOVE, 0..65535

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetMainWindow();
int GetMouseX();
int GetMouseY();
