// The program's globals that the texture slots and sprites use, defined here
// because the fuzz entries link those two sources without the rest of the
// graphics and the shell.
#include "app_globals.h"
#include "device.h"

HWND mainWindow;
HINSTANCE appInstance;
IDirect3DDevice8* d3dDevice;
