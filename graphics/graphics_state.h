// The device's own state, shared by the files of the display device.
#pragma once

#include <d3d8.h>

struct WindowSize {
    int width;
    int height;
};

extern IDirect3D8* direct3d;         // owning; null when there is none
extern HWND deviceWindow;            // the window InitGraphics was given
extern int isFullscreen;             // 1 full screen, 0 windowed
extern BYTE depthBufferEnabled;      // the device has an automatic 16-bit depth buffer
extern LONG_PTR savedWindowStyle;    // the style read right after start-up sizing
extern int frameExtraWidth;          // window width minus client width
extern int frameExtraHeight;         // window height minus client height
extern const WindowSize windowClientSize;
extern D3DPRESENT_PARAMETERS d3dppApp;
extern int deviceLost;           // 1 once Present has reported the display taken
extern int resetPending;         // 1 while a refused reset leaves the device unusable
extern DWORD lastResetAttempt;   // timeGetTime of the last refused reset

// Gives deviceWindow its 640 x 480 client area centred on the desktop.
void PlaceWindowCentred();
// Windowed display again after full screen (pointerHidden) or after a
// switch to full screen that the display refused.
void ReturnToWindow(bool pointerHidden);
