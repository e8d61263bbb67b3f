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

// Gives deviceWindow its 640 x 480 client area centred on the desktop.
void PlaceWindowCentred();
