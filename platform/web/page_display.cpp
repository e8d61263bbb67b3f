// The page's canvas as the stand-in's display: no X server behind it, no
// window manager framing it, its size always the one SDL gives it.
#include "win32_state.h"
#include "window_bridge.h"
#include "x11_connection.h"

namespace win32 {

bool IsX11Window(SDL_Window*) { return false; }
bool WindowManagerRuns(SDL_Window*) { return false; }
// WebGL draws on the graphics card wherever the browser has one.
bool ServerRendersDirectly() { return true; }
// Only SDL's pump sees the page's events.
bool XConnectionQuiet(SDL_Window*) { return false; }

}  // namespace win32

bool PlatformAwaitRequestedSize(SDL_Window*) { return true; }
bool PlatformLacksWindowManager(SDL_Window*) { return false; }
