#include "show_error.h"

#include "app_globals.h"

HWND mainWindow;
HINSTANCE appInstance;

int ShowError(const char* text) { return MessageBox(mainWindow, text, "", MB_OK); }
