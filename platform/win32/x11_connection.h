// SDL's connection to the X server, apart from the Windows declarations,
// whose BOOL Xlib's internal header declares otherwise.
#pragma once

struct SDL_Window;

namespace win32 {

// Nothing from the X server waits to be read (false off X).
bool XConnectionQuiet(SDL_Window* sdl);

}  // namespace win32
