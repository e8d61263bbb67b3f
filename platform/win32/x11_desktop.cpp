// What the X desktop around a window is like: whether a window manager runs
// there (it frames windows and carries out full-screen requests; without one
// nobody does either).
#include "win32_state.h"
#include "window_bridge.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace win32 {
namespace {

bool xErrorSeen = false;

int NoteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// The window named by the WINDOW-typed property, 0 when there is none.
Window WindowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        type != None && format == 32 && count == 1 && data)
        found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return found;
}

}  // namespace

bool IsX11Window(SDL_Window* sdl) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return sdl && driver && std::strcmp(driver, "x11") == 0;
}

// A window manager that follows the desktop conventions names a window of
// its own on the root window, and that window names itself again; a name
// left behind by a window manager that has gone names a window that no
// longer exists.
bool WindowManagerRuns(SDL_Window* sdl) {
    if (!IsX11Window(sdl)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Window child = WindowProperty(display, DefaultRootWindow(display), check);
    if (!child) return false;
    XSync(display, False);
    xErrorSeen = false;
    auto previous = XSetErrorHandler(NoteXError);
    Window self = WindowProperty(display, child, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !xErrorSeen && self == child;
}

// The size the X server gives the window, which SDL may not know yet.
bool ServerWindowSize(SDL_Window* sdl, int* width, int* height) {
    if (!IsX11Window(sdl)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

// Whether the X server lets clients draw on a graphics card directly (DRI3,
// DRI2, or NVIDIA's own GLX). Without it OpenGL would be Mesa drawing on the
// processor, which maps some 50 MB of libraries for nothing: SDL's own
// software renderer draws the game for less. Asked on a connection of its
// own, before any window exists, since the window is made for the renderer.
bool ServerRendersDirectly() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    bool direct = false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, extension, &opcode, &event, &error)) direct = true;
    }
    XCloseDisplay(display);
    return direct;
}

}  // namespace win32

bool PlatformAwaitRequestedSize(SDL_Window* window) {
    constexpr Uint32 kWaitMs = 500;
    Uint32 start = SDL_GetTicks();
    for (;;) {
        int serverW = 0, serverH = 0, w = 0, h = 0;
        if (!win32::ServerWindowSize(window, &serverW, &serverH)) return true;
        SDL_GetWindowSize(window, &w, &h);
        if (serverW == w && serverH == h) return true;
        if (SDL_GetTicks() - start >= kWaitMs) return false;
        SDL_Delay(2);
        SDL_PumpEvents();
    }
}

bool PlatformLacksWindowManager(SDL_Window* window) {
    return win32::IsX11Window(window) && !win32::WindowManagerRuns(window);
}
