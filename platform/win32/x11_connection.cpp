// Whether anything from the X server waits for SDL's pump.
#include "x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace win32 {

// The requests made are sent and no event waits, in Xlib's queue, xcb's or
// the socket: the test SDL's own pump makes before it reads. XFlush reads
// the socket too, so it is called only while requests wait in Xlib's buffer.
bool XConnectionQuiet(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (display->bufptr != display->buffer) XFlush(display);
    // After reading: libraries that talk to the server through xcb (the
    // OpenGL driver does, each frame) may have taken events off the socket
    // into xcb's queue, where neither Xlib's queue nor the socket shows them.
    // The read is one that does not wait.
    return XEventsQueued(display, QueuedAfterReading) == 0;
}

}  // namespace win32
