// SDL's connection to the X server: whether anything waits there for SDL's
// pump, and a wait for it.
#include "x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <poll.h>

namespace win32 {
namespace {

Display* XDisplayOf(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace

// The requests made are sent and no event waits, in Xlib's queue, xcb's or
// the socket: the test SDL's own pump makes before it reads. XFlush reads
// the socket too, so it is called only while requests wait in Xlib's buffer.
bool XConnectionQuiet(SDL_Window* sdl) {
    Display* display = XDisplayOf(sdl);
    if (!display) return false;
    if (display->bufptr != display->buffer) XFlush(display);
    // After reading: libraries that talk to the server through xcb (the
    // OpenGL driver does, each frame) may have taken events off the socket
    // into xcb's queue, where neither Xlib's queue nor the socket shows them.
    // The read is one that does not wait.
    return XEventsQueued(display, QueuedAfterReading) == 0;
}

// Events already read count as come; a signal ends the wait early.
bool WaitOnXConnection(SDL_Window* sdl, int timeoutMs) {
    Display* display = XDisplayOf(sdl);
    if (!display) return false;
    if (display->bufptr != display->buffer) XFlush(display);
    if (XEventsQueued(display, QueuedAfterReading) > 0) return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
    return true;
}

}  // namespace win32
