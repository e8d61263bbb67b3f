// The main window and the program's instance, shared with graphics and music.
#pragma once

#include <windows.h>

extern HWND mainWindow;
extern HINSTANCE appInstance;
