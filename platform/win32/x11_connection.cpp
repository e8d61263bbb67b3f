// Whether anything from the X server waits for SDL's pump.
#include "x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <poll.h>

namespace win32 {

// The requests made are sent, Xlib holds no event already read and none waits
// on the socket: the test SDL's own pump makes before it reads. XFlush reads
// the socket too, so it is called only while requests wait in Xlib's buffer.
bool XConnectionQuiet(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (display->bufptr != display->buffer) XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) return false;
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    return poll(&socket, 1, 0) == 0;
}

}  // namespace win32
