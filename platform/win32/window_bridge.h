// What the other parts of the platform layer (the Direct3D stand-in) need to
// know of a window. Not for the program: it speaks to windows through
// windows.h only.
#pragma once

#include <windows.h>

struct SDL_Window;

// The SDL window behind a window handle; null when the handle is not a live
// window. After DestroyWindow the SDL window is hidden but stays valid until
// Win32TestResetAll, so a renderer made on it can still be released.
SDL_Window* PlatformSdlWindow(HWND window);

// Starts SDL's video and event subsystems once (a no-op afterwards). Returns
// false when no video driver can be opened (no display).
bool PlatformEnsureVideo();
