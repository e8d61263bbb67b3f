// Windows of the Windows stand-in: window classes, top-level windows (one SDL
// window each), their placement, style and procedure.
#include "win32_state.h"
#include "win32_test.h"
#include "window_bridge.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace win32 {
namespace {

struct ClassRecord {
    std::string name;
    WNDCLASSEX wc{};
    WORD atom = 0;
};

// Handles are small numbers that are never given twice in one run, so a stale
// handle never reaches a newer window.
constexpr uintptr_t kFirstWindowId = 0x10000;
constexpr uintptr_t kWindowIdStep = 0x10;
const HWND kDesktopHandle = reinterpret_cast<HWND>(uintptr_t{0xFFF0});

uintptr_t nextWindowId = kFirstWindowId;
WORD nextAtom = 0xC000;
// Ordered by creation: the first entry is the main window.
std::map<uintptr_t, std::unique_ptr<WindowRecord>> windows;
std::map<std::string, ClassRecord> classes;  // keyed by the folded name

// Frame extents set by a test, in place of what the window manager reports.
bool extentsFaked = false;
Borders fakedExtents;

bool videoTried = false;
bool videoReady = false;

bool WantsFrame(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) != 0;
}

bool IsShown(SDL_Window* sdl) { return (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) != 0; }

void SetShown(WindowRecord& rec, bool show) {
    if (show) {
        SDL_ShowWindow(rec.sdl);
        rec.style |= WS_VISIBLE;
    } else {
        SDL_HideWindow(rec.sdl);
        rec.style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
}

void ApplyDecorations(WindowRecord& rec) {
    SDL_SetWindowBordered(rec.sdl, WantsFrame(rec.style) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(rec.sdl, (rec.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

// A window manager reports the frame of a newly shown or newly framed window
// a moment later; wait briefly for it, so that the first measurement of the
// window rectangle includes the frame. Where no window manager runs (or
// headless) no frame is coming, and nothing is waited for.
constexpr Uint32 kFrameExtentsWaitMs = 500;

void AwaitFrameExtents(WindowRecord& rec) {
    if (WantsFrame(rec.style) && !extentsFaked) AwaitFrame(rec.sdl);
}

// Places the window by its outer rectangle (frame included), as Windows does.
void PlaceOuter(WindowRecord& rec, bool move, int x, int y, bool size, int cx, int cy) {
    Borders b = BordersOf(rec);
    if (size) {
        int w = std::max(1, cx - b.left - b.right);
        int h = std::max(1, cy - b.top - b.bottom);
        SDL_SetWindowSize(rec.sdl, w, h);
    }
    if (move) SDL_SetWindowPosition(rec.sdl, x + b.left, y + b.top);
}

uintptr_t IdOf(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// SDL windows of destroyed windows. The program destroys its window before it
// releases the graphics device made on it (the quit path), so the SDL window
// only disappears from the screen then and is freed at the next reset: the
// device's renderer never meets a freed window.
std::vector<SDL_Window*> retiredSdlWindows;

void ForgetWindow(uintptr_t id) {
    auto it = windows.find(id);
    if (it == windows.end()) return;
    std::string className = it->second->className;
    if (SDL_Window* sdl = it->second->sdl) {
        SDL_HideWindow(sdl);
        retiredSdlWindows.push_back(sdl);
    }
    windows.erase(it);
    if (!ClassHasWindows(className)) ReleaseClassLock(className);
}

}  // namespace

void AwaitFrame(SDL_Window* sdl) {
    if (!WindowManagerRuns(sdl)) return;
    Uint32 start = SDL_GetTicks();
    do {
        SDL_PumpEvents();
        Borders b;
        if (SDL_GetWindowBordersSize(sdl, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
        if (b.top || b.left || b.bottom || b.right) return;
        SDL_Delay(2);
    } while (SDL_GetTicks() - start < kFrameExtentsWaitMs);
}

std::string FoldCase(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

WindowRecord* LookUpWindow(HWND window) {
    auto it = windows.find(IdOf(window));
    return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* WindowOfSdlId(Uint32 sdlWindowId) {
    for (auto& [id, rec] : windows)
        if (rec->sdl && SDL_GetWindowID(rec->sdl) == sdlWindowId) return rec.get();
    return nullptr;
}

HWND MainWindowHandle() {
    for (auto& [id, rec] : windows)
        if (!rec->destroying) return rec->handle;
    return nullptr;
}

bool ClassHasWindows(const std::string& className) {
    std::string folded = FoldCase(className);
    for (auto& [id, rec] : windows)
        if (FoldCase(rec->className) == folded) return true;
    return false;
}

HWND FindOwnWindow(LPCSTR className, LPCSTR windowName) {
    std::string folded = className ? FoldCase(className) : std::string();
    for (auto& [id, rec] : windows) {
        if (rec->destroying) continue;
        if (className && FoldCase(rec->className) != folded) continue;
        if (windowName && rec->title != windowName) continue;
        return rec->handle;
    }
    return nullptr;
}

Borders BordersOf(const WindowRecord& rec) {
    // The style decides, not SDL's flags: some video drivers (the dummy one)
    // keep no decorations and never change the flag.
    Borders b;
    if (!WantsFrame(rec.style) || (SDL_GetWindowFlags(rec.sdl) & SDL_WINDOW_FULLSCREEN)) return b;
    if (extentsFaked) return fakedExtents;
    if (SDL_GetWindowBordersSize(rec.sdl, &b.top, &b.left, &b.bottom, &b.right) != 0) return Borders{};
    return b;
}

void ResetWindows() {
    while (!windows.empty()) ForgetWindow(windows.begin()->first);
    for (SDL_Window* sdl : retiredSdlWindows) SDL_DestroyWindow(sdl);
    retiredSdlWindows.clear();
    classes.clear();
    ReleaseAllClassLocks();
    extentsFaked = false;
}

}  // namespace win32

using namespace win32;

void Win32TestSetFrameExtents(int top, int left, int bottom, int right) {
    extentsFaked = true;
    fakedExtents = Borders{top, left, bottom, right};
}

bool PlatformEnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (videoTried && !videoReady) return false;
    videoTried = true;
    // The program leaves through its own shut-down: closing a window or a
    // quit request arrives as a message, never as SDL deciding to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // Where no display answers, SDL falls back to drawing off screen, where
    // nobody would ever see the game: that counts as no display, unless the
    // off-screen driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    const bool unseen = driver && SDL_strcmp(driver, "offscreen") == 0 && !(wanted && *wanted);
    if (unseen || SDL_GetNumVideoDisplays() < 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    videoReady = true;
    // Keys arrive as key messages only; no input method should catch them.
    SDL_StopTextInput();
    ApplyCursor();  // the cursor counter may have moved before there was a display
    return true;
}

// The device tries an OpenGL renderer first wherever there is a display
// with a graphics card to draw it, unless a renderer is named. On X that is
// told by the server's direct rendering; the answer is kept, since every
// window must be made alike.
bool PlatformWindowsUseOpenGl() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string name = driver;
    if (name == "dummy" || name == "offscreen" || name == "evdev") return false;
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (wanted && wanted[0]) return std::string(wanted).rfind("opengl", 0) == 0;
    if (name != "x11") return true;
    static const bool direct = ServerRendersDirectly();
    return direct;
}

SDL_Window* PlatformSdlWindow(HWND window) {
    WindowRecord* rec = LookUpWindow(window);
    return rec ? rec->sdl : nullptr;
}

WORD RegisterClassEx(const WNDCLASSEX* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpszClassName[0]) return 0;
    std::string key = FoldCase(wc->lpszClassName);
    if (classes.count(key)) return 0;
    ClassRecord rec;
    rec.name = wc->lpszClassName;
    rec.wc = *wc;
    rec.wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
    rec.wc.lpszMenuName = nullptr;
    rec.atom = nextAtom++;
    WORD atom = rec.atom;
    classes.emplace(key, std::move(rec));
    return atom;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    if (!className) return nullptr;
    auto cls = classes.find(FoldCase(className));
    if (cls == classes.end()) return nullptr;
    if (!PlatformEnsureVideo()) return nullptr;

    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!WantsFrame(style)) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    std::string title = windowName ? windowName : "";
    std::string utf8Title = AnsiToUtf8(title.c_str());
    SDL_Window* sdl = nullptr;
    // Made ready for OpenGL from the start: a renderer needing it would
    // otherwise replace the X window, losing its frame and its place.
    if (PlatformWindowsUseOpenGl())
        sdl = SDL_CreateWindow(utf8Title.c_str(), x, y, std::max(1, width), std::max(1, height),
                               flags | SDL_WINDOW_OPENGL);
    if (!sdl)
        sdl = SDL_CreateWindow(utf8Title.c_str(), x, y, std::max(1, width), std::max(1, height),
                               flags);
    if (!sdl) return nullptr;

    if (SDL_Surface* icon = LoadIconSurface(cls->second.wc.hIcon)) {
        SDL_SetWindowIcon(sdl, icon);
        SDL_FreeSurface(icon);
    }

    auto rec = std::make_unique<WindowRecord>();
    uintptr_t id = nextWindowId;
    nextWindowId += kWindowIdStep;
    rec->handle = reinterpret_cast<HWND>(id);
    rec->className = cls->second.name;
    rec->title = title;
    rec->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    rec->exStyle = exStyle;
    rec->proc = cls->second.wc.lpfnWndProc;
    rec->sdl = sdl;
    HWND handle = rec->handle;
    bool firstOfClass = !ClassHasWindows(rec->className);
    std::string lockName = rec->className;
    windows.emplace(id, std::move(rec));
    if (firstOfClass) HoldClassLock(lockName);

    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    WindowRecord* created = LookUpWindow(handle);
    if (!created) return nullptr;
    if (style & WS_VISIBLE) {
        SetShown(*created, true);
        AwaitFrameExtents(*created);
        PlaceOuter(*created, true, x, y, true, width, height);
    }
    return handle;
}

BOOL ShowWindow(HWND window, int showCommand) {
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return FALSE;
    BOOL wasVisible = (rec->style & WS_VISIBLE) ? TRUE : FALSE;
    SetShown(*rec, showCommand != SW_HIDE);
    if (!wasVisible && showCommand != SW_HIDE) AwaitFrameExtents(*rec);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) { return LookUpWindow(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
    WindowRecord* rec = LookUpWindow(window);
    if (!rec || rec->destroying) return FALSE;
    rec->destroying = true;
    SendMessage(window, WM_DESTROY, 0, 0);
    ForgetWindow(IdOf(window));
    DropMessagesFor(window);
    return TRUE;
}

BOOL IsWindow(HWND window) { return LookUpWindow(window) ? TRUE : FALSE; }

HWND GetDesktopWindow() { return kDesktopHandle; }

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (!rect) return FALSE;
    if (window == kDesktopHandle) {
        SDL_Rect bounds;
        if (!PlatformEnsureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) return FALSE;
        *rect = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        return TRUE;
    }
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return FALSE;
    int x, y, w, h;
    SDL_GetWindowPosition(rec->sdl, &x, &y);
    SDL_GetWindowSize(rec->sdl, &w, &h);
    Borders b = BordersOf(*rec);
    *rect = RECT{x - b.left, y - b.top, x + w + b.right, y + h + b.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (!rect) return FALSE;
    if (window == kDesktopHandle) {
        RECT desktop;
        if (!GetWindowRect(window, &desktop)) return FALSE;
        *rect = RECT{0, 0, desktop.right - desktop.left, desktop.bottom - desktop.top};
        return TRUE;
    }
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return FALSE;
    int w, h;
    SDL_GetWindowSize(rec->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(rec->sdl, SDL_TRUE);
        if (insertAfter == HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(rec->sdl, SDL_FALSE);
    }
    if ((flags & SWP_SHOWWINDOW) && !(rec->style & WS_VISIBLE)) {
        SetShown(*rec, true);
        AwaitFrameExtents(*rec);
    }
    if (flags & SWP_HIDEWINDOW) SetShown(*rec, false);
    PlaceOuter(*rec, !(flags & SWP_NOMOVE), x, y, !(flags & SWP_NOSIZE), cx, cy);
    return TRUE;
}

LONG_PTR GetWindowLong(HWND window, int index) {
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(rec->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(rec->exStyle);
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(rec->proc);
    default: return 0;
    }
}

LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR newLong) {
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return 0;
    LONG_PTR old = GetWindowLong(window, index);
    switch (index) {
    case GWL_STYLE: {
        DWORD style = static_cast<DWORD>(newLong);
        bool show = (style & WS_VISIBLE) != 0;
        bool hadFrame = WantsFrame(rec->style);
        rec->style = style;
        ApplyDecorations(*rec);
        if (show != IsShown(rec->sdl)) SetShown(*rec, show);
        if (show && !hadFrame) AwaitFrameExtents(*rec);
        break;
    }
    case GWL_EXSTYLE: rec->exStyle = static_cast<DWORD>(newLong); break;
    case GWL_WNDPROC: rec->proc = reinterpret_cast<WNDPROC>(newLong); break;
    default: return 0;
    }
    return old;
}
