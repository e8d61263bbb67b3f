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

// True on an X display where no window manager runs: nobody there carries out
// a full-screen request, so the window has to be made to cover the display
// itself. False on every other display (and headless).
bool PlatformLacksWindowManager(SDL_Window* window);

// Waits briefly until the window really has the size SDL takes it to have (a
// window manager carries out size and full-screen requests a moment later).
// False when it still has not after the wait; true at once off X.
bool PlatformAwaitRequestedSize(SDL_Window* window);

// True when windows are made ready for an OpenGL renderer, so that making
// one later does not replace the window (which would lose its frame).
bool PlatformWindowsUseOpenGl();
