// SDL's connection to the X server, apart from the Windows declarations,
// whose BOOL Xlib's internal header declares otherwise.
#pragma once

struct SDL_Window;

namespace win32 {

// Nothing from the X server waits to be read (false off X).
bool XConnectionQuiet(SDL_Window* sdl);

// Waits until the X server has sent something or the time is up; false at
// once off X, where the caller must wait some other way.
bool WaitOnXConnection(SDL_Window* sdl, int timeoutMs);

}  // namespace win32
