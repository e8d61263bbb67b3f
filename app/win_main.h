// The program's entry, the main window and the start-up and shut-down order.
#pragma once

#include <windows.h>

// Runs the whole program: 0 when another copy runs or the window cannot be
// created, otherwise 1 (also when graphics or music failed to start).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);

// Registers the window class, builds the accelerators and creates the shown
// main window; 1 when the window exists, 0 when it could not be created.
int CreateMainWindow(HINSTANCE instance, int showCommand);

// The class's window procedure until the frame loop installs MainWindowProc.
LRESULT CALLBACK StartupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
