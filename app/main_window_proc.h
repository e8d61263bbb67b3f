// The main window's procedure: quit, display switch, close, mouse position.
#pragma once

#include <windows.h>

// Commands of the accelerator table, in the low word of WM_COMMAND's wParam.
enum {
    CMD_QUIT = 0,            // Escape
    CMD_SWITCH_DISPLAY = 1,  // F4
    CMD_ALT_TAB = 2,         // Alt+Tab
};

extern int mouseX;  // client x of the last WM_MOUSEMOVE, 0..65535
extern int mouseY;  // client y of the last WM_MOUSEMOVE, 0..65535

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetMainWindow();
int GetMouseX();
int GetMouseY();
