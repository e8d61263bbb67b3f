// The display device, the text font and the switch between windowed and
// full-screen display.
#pragma once

#include <d3dx8.h>

extern IDirect3DDevice8* d3dDevice;  // owning; null when there is none
extern ID3DXFont* textFont;          // owning; null while absent or being replaced
extern D3DVIEWPORT8 screenViewport;  // the whole 640 x 480 back buffer, depth 0 to 1
extern D3DLIGHT8 defaultLight;       // light 0, as SetLighting (0) fills it
extern D3DMATERIAL8 defaultMaterial;

// Creates the device for the window, gives the window a 640 x 480 client area
// centred on the desktop, sets the drawing states, the 20-pixel font and empty
// texture slots. 1 when the device is ready, 0 otherwise.
int InitGraphics(HWND window);
// Releases the slot textures, the font, the device and the Direct3D object,
// whatever part of start-up succeeded.
void ShutdownGraphics();

IDirect3DDevice8* GetDevice();
HRESULT PresentFrame();
int IsFullscreen();

// What the frame loop may do with the device this frame.
enum { DEVICE_READY = 0, DEVICE_RESTORED = 1, DEVICE_UNUSABLE = 2 };
// Whether the device can be drawn on now. One whose display another program
// took (Present said so) is reset for the current mode once Direct3D allows
// it; one that a reset refused is reset again at most once a second.
// DEVICE_RESTORED: it has just been reset and has no font; the caller makes
// the one it draws with.
int PrepareDeviceForFrame();

// Replaces textFont by a Mincho face of the given cell height in pixels.
HRESULT CreateTextFont(int height);
// Toggles windowed and full-screen display by resetting the device.
void SwitchDisplayMode();
bool ResetDevice();
// 0: default light and material, lighting on; 1: lighting on; else off.
void SetLighting(int mode);
