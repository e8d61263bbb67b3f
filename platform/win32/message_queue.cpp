// The message queue of the process, fed from SDL events each time
// PeekMessage looks, with the key state it leaves behind, the accelerators,
// dispatch and the default processing.
#include "key_codes.h"
#include "win32_state.h"
#include "win32_test.h"
#include "window_bridge.h"
#include "x11_connection.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace win32 {
namespace {

std::deque<MSG> queue;

// A terminating signal or the session ending has asked the program to quit.
bool quitRequested = false;

// SDL's pump reads the X connection several times over even when nothing has
// come, once a frame. It is left out while nothing can be waiting for it; but
// SDL turns a terminating signal into SDL_QUIT only inside its pump, so it
// still runs at least this often.
constexpr DWORD kLongestPumpGapMs = 100;
bool pumpedOnce = false;
DWORD lastPumpTime = 0;

// Key state as of the key messages already taken from the queue.
bool keyDown[256];
bool keyToggled[256];

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};
std::map<HACCEL, std::unique_ptr<AcceleratorTable>> acceleratorTables;

constexpr LPARAM kExtendedBit = LPARAM{1} << 24;
constexpr LPARAM kContextBit = LPARAM{1} << 29;  // Alt was held
constexpr LPARAM kPreviousBit = LPARAM{1} << 30;  // the key was down before
constexpr LPARAM kTransitionBit = LPARAM{1} << 31;  // the key goes up

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    queue.push_back(msg);
}

HWND TargetOf(Uint32 sdlWindowId) {
    if (WindowRecord* rec = WindowOfSdlId(sdlWindowId)) return rec->handle;
    return MainWindowHandle();  // the keyboard goes to the main window
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    int vk = VirtualKeyOf(key.keysym);
    if (vk == 0) return;
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0 || (vk == VK_MENU && down);
    // Alt combinations, the Alt key itself and F10 are system keys.
    bool system = alt || vk == VK_MENU || vk == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    SDL_Scancode sc = key.keysym.scancode;
    LPARAM lParam = 1 | (static_cast<LPARAM>(sc & 0xFF) << 16);
    if (sc == SDL_SCANCODE_RCTRL || sc == SDL_SCANCODE_RALT || sc == SDL_SCANCODE_KP_ENTER ||
        (sc >= SDL_SCANCODE_RIGHT && sc <= SDL_SCANCODE_UP))
        lParam |= kExtendedBit;
    if (alt) lParam |= kContextBit;
    if (!down || key.repeat) lParam |= kPreviousBit;
    if (!down) lParam |= kTransitionBit;
    Post(TargetOf(key.windowID), message, static_cast<WPARAM>(vk), lParam);
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    WindowRecord* rec = WindowOfSdlId(event.windowID);
    if (!rec) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: Post(rec->handle, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Full-screen display can look maximised to some window managers:
        // that is no request.
        if (SDL_GetWindowFlags(rec->sdl) & SDL_WINDOW_FULLSCREEN) break;
        SDL_RestoreWindow(rec->sdl);  // the window keeps its fixed size
        Post(rec->handle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
    default: break;
    }
}

void TranslateMouseMotion(const SDL_MouseMotionEvent& motion) {
    WindowRecord* rec = WindowOfSdlId(motion.windowID);
    if (!rec) return;
    WPARAM buttons = 0;
    if (motion.state & SDL_BUTTON_LMASK) buttons |= MK_LBUTTON;
    if (motion.state & SDL_BUTTON_RMASK) buttons |= MK_RBUTTON;
    if (motion.state & SDL_BUTTON_MMASK) buttons |= MK_MBUTTON;
    Post(rec->handle, WM_MOUSEMOVE, buttons, MAKELPARAM(motion.x, motion.y));
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_MOUSEMOTION: TranslateMouseMotion(event.motion); break;
    case SDL_QUIT: RequestQuit(); break;
    default: break;
    }
}

// Whether SDL's pump may find something: on X, whatever the server sent; the
// dummy driver's pump reads nothing; elsewhere only the pump knows.
bool PumpMayFindEvents() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) return false;
    SDL_Window* main = PlatformSdlWindow(MainWindowHandle());
    return !main || !XConnectionQuiet(main);
}

bool PumpDue() {
    DWORD now = timeGetTime();
    if (!pumpedOnce || now - lastPumpTime >= kLongestPumpGapMs) return true;
    return PumpMayFindEvents();
}

void Pump() {
    SDL_PumpEvents();
    pumpedOnce = true;
    lastPumpTime = timeGetTime();
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (msg.message == WM_QUIT) return true;  // never held back by a filter
    if (window && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

void SetKey(int vk, bool down) {
    if (down && !keyDown[vk]) keyToggled[vk] = !keyToggled[vk];
    keyDown[vk] = down;
}

// A taken key message moves the key state; Shift, Ctrl and Alt count as down
// while either of their two keys is.
void TakeKeyMessage(const MSG& msg) {
    int vk = static_cast<int>(msg.wParam & 0xFF);
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    int sc = static_cast<int>((msg.lParam >> 16) & 0xFF);
    int left = 0, right = 0, sided = 0;
    switch (vk) {
    case VK_SHIFT: left = VK_LSHIFT, right = VK_RSHIFT, sided = sc == SDL_SCANCODE_RSHIFT; break;
    case VK_CONTROL: left = VK_LCONTROL, right = VK_RCONTROL, sided = sc == SDL_SCANCODE_RCTRL; break;
    case VK_MENU: left = VK_LMENU, right = VK_RMENU, sided = sc == SDL_SCANCODE_RALT; break;
    default: SetKey(vk, down); return;
    }
    SetKey(sided ? right : left, down);
    SetKey(vk, keyDown[left] || keyDown[right]);
}

bool KeyHeld(int vk) { return keyDown[vk & 0xFF]; }

}  // namespace

// Ctrl+C, SIGTERM or the session ending: the program leaves through its own
// shut-down, as when its window is closed.
void RequestQuit() {
    quitRequested = true;
    if (HWND main = MainWindowHandle()) Post(main, WM_CLOSE, 0, 0);
}

bool QuitPending() {
    if (quitRequested) return true;
    for (const MSG& msg : queue)
        if (msg.message == WM_QUIT) return true;
    return false;
}

void TranslatePendingSdlEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (PumpDue()) Pump();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) Translate(event);
}

void DropMessagesFor(HWND window) {
    for (auto it = queue.begin(); it != queue.end();)
        it = it->hwnd == window && it->message != WM_QUIT ? queue.erase(it) : it + 1;
}

bool AltHeldAsTaken() { return KeyHeld(VK_MENU); }

void ResetQueue() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    queue.clear();
    quitRequested = false;
    pumpedOnce = false;
    for (int i = 0; i < 256; ++i) keyDown[i] = keyToggled[i] = false;
    acceleratorTables.clear();
}

}  // namespace win32

using namespace win32;

void Win32TestPushKey(int virtualKey, bool down, bool altHeld) {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    if (!KeyOfVirtualKey(virtualKey, scancode, keycode) || !PlatformEnsureVideo()) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    if (SDL_Window* main = PlatformSdlWindow(MainWindowHandle())) event.key.windowID = SDL_GetWindowID(main);
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = altHeld ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&event);
}

BOOL PeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    if (!msg) return FALSE;
    TranslatePendingSdlEvents();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        if (removeMessage & PM_REMOVE) {
            queue.erase(it);
            if (IsKeyMessage(msg->message)) TakeKeyMessage(*msg);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !LookUpWindow(window)) return FALSE;
    Post(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = LookUpWindow(window);
    if (!rec) return 0;
    if (!rec->proc) return DefWindowProc(window, message, wParam, lParam);
    return rec->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    // One quit per queue: a second request only changes the exit code.
    for (MSG& msg : queue)
        if (msg.message == WM_QUIT) {
            msg.wParam = static_cast<WPARAM>(exitCode);
            return;
        }
    Post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

BOOL TranslateMessage(const MSG* msg) { return msg && IsKeyMessage(msg->message) ? TRUE : FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    WindowRecord* rec = LookUpWindow(msg->hwnd);
    if (!rec || !rec->proc) return 0;
    return rec->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && ((lParam & kContextBit) || AltHeldAsTaken()))
            SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // SC_MAXIMIZE needs nothing more: the window keeps its fixed size.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    default: return 0;
    }
}

HACCEL CreateAcceleratorTable(ACCEL* entries, int count) {
    if (!entries || count <= 0) return nullptr;
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(entries, entries + count);
    HACCEL handle = reinterpret_cast<HACCEL>(table.get());
    acceleratorTables.emplace(handle, std::move(table));
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table) { return acceleratorTables.erase(table) ? TRUE : FALSE; }

int TranslateAccelerator(HWND window, HACCEL table, LPMSG msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
    auto found = acceleratorTables.find(table);
    if (found == acceleratorTables.end() || !LookUpWindow(window)) return 0;
    bool alt = KeyHeld(VK_MENU) || (msg->message == WM_SYSKEYDOWN && (msg->lParam & kContextBit));
    bool ctrl = KeyHeld(VK_CONTROL);
    bool shift = KeyHeld(VK_SHIFT);
    for (const ACCEL& entry : found->second->entries) {
        if (!(entry.fVirt & FVIRTKEY) || entry.key != msg->wParam) continue;
        // Exactly the modifiers named: Escape alone is not Shift+Escape.
        if (((entry.fVirt & FALT) != 0) != alt || ((entry.fVirt & FCONTROL) != 0) != ctrl ||
            ((entry.fVirt & FSHIFT) != 0) != shift)
            continue;
        SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    unsigned state = (keyDown[virtualKey] ? 0xFF80u : 0u) | (keyToggled[virtualKey] ? 1u : 0u);
    return static_cast<SHORT>(state);
}

void Win32TestResetAll() {
    ResetWindows();
    ResetQueue();
    ResetCursor();
    ResetIcons();
}
