// The message queue as the frame loop uses it: accelerators with exact
// modifiers, the quit path, default processing, and the SDL events that
// become messages.
#include "win32_fixture.h"

#include <SDL.h>

#include <csignal>
#include <string>

namespace {

// Feeds the message queue with key presses, posted messages and SDL events, then checks what
// PeekMessage hands out and what the window procedures saw. Each test makes its window before any
// input, because the resulting messages are aimed at a window. Some tests run the whole loop
// through PumpLikeFrameLoop and then read the SeenMessages() log, which the procedures here append
// to. Others take messages one at a time with PeekMessage to check order, target window and
// parameters, and dispatch by hand only where the procedure's reaction matters. The log outlives a
// single loop run, so a test that goes through several cases clears it for each one.
constexpr WORD CMD_QUIT = 0;
constexpr WORD CMD_SWITCH_DISPLAY = 1;
constexpr WORD CMD_ALT_TAB = 2;

// Each entry pairs a virtual key with the exact modifiers it needs: only the Tab entry has FALT,
// so Escape and F4 are to match with no modifier held and Tab only with Alt.
HACCEL MakeGameAccelerators() {
    ACCEL accel[3] = {
        {FVIRTKEY, VK_ESCAPE, CMD_QUIT},
        {FVIRTKEY, VK_F4, CMD_SWITCH_DISPLAY},
        {FVIRTKEY | FALT, VK_TAB, CMD_ALT_TAB},
    };
    // The count must equal the size of the array above; an entry beyond the count would not be in
    // the table.
    return CreateAcceleratorTable(accel, 3);
}

// The frame loop's message handling, until the queue is empty or WM_QUIT is
// taken. Returns true when WM_QUIT was taken (its message in *quit).
bool PumpLikeFrameLoop(HWND mainWindow, HACCEL accelerators, MSG* quit = nullptr) {
    MSG msg;
    // A null window with the range 0, 0 filters nothing, so messages of all windows come through.
    // PM_REMOVE is what makes the loop end: a message left in the queue would be found again on
    // every pass.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (quit) *quit = msg;
            return true;
        }
        // A nonzero result means the key has already been turned into a command and sent to the
        // window. Dispatching it as well would hand the same key press to the procedure a second
        // time.
        if (TranslateAccelerator(mainWindow, accelerators, &msg) == 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return false;
}

// Picks the command numbers out of the log in order of arrival, leaving the log as it is. An
// accelerator puts 1 in the high word and the command in the low one, so CMD_SWITCH_DISPLAY
// arrives as wParam 0x00010001 and comes out as 1.
std::vector<WORD> CommandsSeen() {
    std::vector<WORD> commands;
    for (const SeenMessage& m : SeenMessages()) {
        if (m.message != WM_COMMAND) continue;
        EXPECT_EQ(HIWORD(m.wParam), 1) << "accelerator commands carry 1 in the high word";
        commands.push_back(LOWORD(m.wParam));
    }
    return commands;
}

// Like the game's procedure: command 0 posts WM_CLOSE, WM_CLOSE destroys,
// WM_DESTROY posts the quit message.
LRESULT GameLikeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before anything is handled, so the log keeps arrival order even when handling one
    // message sends another: WM_CLOSE is logged before the WM_DESTROY that DestroyWindow sends
    // from inside it.
    SeenMessages().push_back({window, message, wParam, lParam});
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); break;
    // Returns at once because the default processing of WM_CLOSE would destroy the window again.
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_COMMAND:
        // Posted rather than sent, so the close waits in the queue until the command has been
        // handled and the loop looks again.
        if (LOWORD(wParam) == CMD_QUIT) PostMessage(window, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// value on error, so only 1 will do. A failed ASSERT leaves just this helper; the calling test
// runs on.
void PushSdlEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Starts from a zeroed event, so windowID stays 0 and the key names no window. The pressed state
// follows from the type, which keeps the two from disagreeing.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

using Win32MessageLoopTest = Win32Test;

// One key press with its held modifiers. An empty commands list means that the press must not
// match an accelerator at all.
struct AcceleratorCase {
    const char* name;
    std::vector<int> modifiers;  // held down, in this order, before the key
    int key;
    std::vector<WORD> commands;  // expected WM_COMMAND commands
};

TEST_F(Win32MessageLoopTest, AcceleratorsMatchOnlyWithExactlyTheirModifiers) {
    const AcceleratorCase cases[] = {
        {"Escape alone", {}, VK_ESCAPE, {CMD_QUIT}},
        {"F4 alone", {}, VK_F4, {CMD_SWITCH_DISPLAY}},
        {"Alt+Tab", {VK_MENU}, VK_TAB, {CMD_ALT_TAB}},
        {"Tab alone", {}, VK_TAB, {}},
        {"Alt+F4", {VK_MENU}, VK_F4, {}},
        {"Shift+Escape", {VK_SHIFT}, VK_ESCAPE, {}},
        {"Ctrl+F4", {VK_CONTROL}, VK_F4, {}},
        {"Alt+Escape", {VK_MENU}, VK_ESCAPE, {}},
        {"Ctrl+Alt+Tab", {VK_CONTROL, VK_MENU}, VK_TAB, {}},
        {"Shift+Alt+Tab", {VK_SHIFT, VK_MENU}, VK_TAB, {}},
    };
    for (const AcceleratorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture prepares a test once, not once per case, so windows, queued input and held
        // keys of the previous case are reset here, and the log is cleared separately.
        Win32TestResetAll();
        SeenMessages().clear();
        // Every message but WM_COMMAND goes to a procedure that does nothing
        // with it, so Alt+F4 cannot close the window in this test.
        HWND window = MakeWindow(kGameStyle, [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            SeenMessages().push_back({w, m, wp, lp});
            return 0;
        });
        ASSERT_NE(window, nullptr);
        HACCEL accelerators = MakeGameAccelerators();
        ASSERT_NE(accelerators, nullptr);

        // Becomes true at the Alt press and stays so for the keys after it. For Ctrl+Alt+Tab, Ctrl
        // is pushed with false, then Alt and Tab with true; for Shift+Escape it stays false
        // throughout.
        bool alt = false;
        for (int modifier : c.modifiers) {
            alt = alt || modifier == VK_MENU;
            Win32TestPushKey(modifier, true, alt);
        }
        Win32TestPushKey(c.key, true, alt);
        Win32TestPushKey(c.key, false, alt);
        // Modifiers go up in reverse order, after the key itself, so they are still held when the
        // key is pressed and released.
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it)
            Win32TestPushKey(*it, false, false);
        PumpLikeFrameLoop(window, accelerators);

        // Compares the whole list, so a second command from the key's release would fail the case
        // just as a missing one would.
        EXPECT_EQ(CommandsSeen(), c.commands);
        EXPECT_TRUE(IsWindow(window));
    }
}

// The key press becomes WM_COMMAND, whose handler posts WM_CLOSE; the next pass dispatches that,
// DestroyWindow sends WM_DESTROY, and its handler posts the quit that ends the loop.
TEST_F(Win32MessageLoopTest, EscapeLeadsToCommandCloseDestroyAndQuitInThatOrder) {
    HWND window = MakeWindow(kGameStyle, GameLikeProc);
    ASSERT_NE(window, nullptr);
    HACCEL accelerators = MakeGameAccelerators();
    Win32TestPushKey(VK_ESCAPE, true);

    MSG quit{};
    ASSERT_TRUE(PumpLikeFrameLoop(window, accelerators, &quit));
    std::vector<UINT> order;
    // Other messages, such as those sent while the window is created, are skipped so that the
    // comparison covers just this chain.
    for (UINT kind : SeenKinds())
        if (kind == WM_COMMAND || kind == WM_CLOSE || kind == WM_DESTROY) order.push_back(kind);
    // WM_QUIT belongs to no window and is never dispatched, so it cannot be in the log; it is
    // added from the message the loop handed back.
    order.push_back(quit.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_QUIT}));
    EXPECT_EQ(quit.wParam, 0u);
    EXPECT_EQ(CommandsSeen(), std::vector<WORD>{CMD_QUIT});
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(PlatformSdlWindow(window), nullptr);
}

// F4 is in the table without FALT, so with Alt held it does not match and is dispatched.
// DefWindowProc turns it into WM_SYSCOMMAND with SC_CLOSE, and that into WM_CLOSE.
TEST_F(Win32MessageLoopTest, AltF4IsNoAcceleratorButClosesThroughTheDefaultProcessing) {
    HWND window = MakeWindow(kGameStyle, GameLikeProc);
    ASSERT_NE(window, nullptr);
    HACCEL accelerators = MakeGameAccelerators();
    Win32TestPushKey(VK_MENU, true, true);
    Win32TestPushKey(VK_F4, true, true);

    ASSERT_TRUE(PumpLikeFrameLoop(window, accelerators));
    EXPECT_TRUE(CommandsSeen().empty());
    std::vector<UINT> order;
    for (const SeenMessage& m : SeenMessages()) {
        if (m.message == WM_SYSCOMMAND) {
            // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system and must be
            // masked off before comparing: 0xF063 would still count as SC_CLOSE, 0xF060.
            EXPECT_EQ(m.wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
        }
        if (m.message == WM_SYSCOMMAND || m.message == WM_CLOSE || m.message == WM_DESTROY)
            order.push_back(m.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Win32MessageLoopTest, F4WithoutAltIsLeftAloneByTheDefaultProcessing) {
    HWND window = MakeWindow(kGameStyle, GameLikeProc);
    Win32TestPushKey(VK_F4, true);
    EXPECT_FALSE(PumpLikeFrameLoop(window, nullptr));  // no table: straight to the procedure
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32MessageLoopTest, QuitComesAfterTheMessagesPostedBeforeIt) {
    HWND window = MakeWindow(kGameStyle);
    PostMessage(window, WM_USER, 7, 8);
    PostQuitMessage(3);
    PostQuitMessage(4);  // one quit: only its exit code changes

    MSG msg;
    // PM_NOREMOVE only looks, so the next call must return the same WM_USER message again.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 8);
    // PeekMessage returns true for WM_QUIT as for other messages, unlike GetMessage, so callers
    // must test the message itself.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 4u);
    // Taking the quit uses it up, although PostQuitMessage was called twice.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32MessageLoopTest, FiltersPassOnlyTheirWindowAndRange) {
    HWND first = MakeWindow(kGameStyle);
    HWND second = CreateWindowEx(0, "TEST CLASS", "second", kGameStyle, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    PostMessage(first, WM_USER, 1, 0);
    PostMessage(second, WM_USER + 1, 2, 0);
    MSG msg;
    // The first window's message was posted earlier, yet the window filter must pass over it and
    // leave it queued.
    ASSERT_TRUE(PeekMessage(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // What remains is WM_USER, one below the range, so nothing matches even though the queue is
    // not empty.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 1, WM_USER + 5, PM_REMOVE));
    // Both ends of the range are inclusive, so equal ends select a single message kind.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(Win32MessageLoopTest, DestroyingAWindowSendsDestroyAndDropsItsPostedMessages) {
    HWND window = MakeWindow(kGameStyle);
    PostMessage(window, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(window));
    // WM_DESTROY is sent during DestroyWindow, not posted, so it is in the log without any
    // pumping.
    EXPECT_EQ(SeenKinds().back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    // The handle is dead by now, so posting must fail instead of queueing a message for no window.
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32MessageLoopTest, SdlQuitBecomesCloseOfTheMainWindow) {
    HWND first = MakeWindow(kGameStyle, GameLikeProc);
    HWND second = CreateWindowEx(0, "TEST CLASS", "second", kGameStyle, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    PushSdlEvent(quit);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    // SDL_QUIT names no window, so with two alive the close must go to the one made first.
    EXPECT_EQ(msg.hwnd, first);

    // Through the program's own procedure it ends in the quit message.
    DispatchMessage(&msg);
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));

    // The next window alive is now the main one.
    PushSdlEvent(quit);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(msg.hwnd, second);
}

TEST_F(Win32MessageLoopTest, WindowEventsBecomeCloseAndMaximiseRequests) {
    HWND other = MakeWindow(kGameStyle, RecordingProc, "TEST CLASS", "first");
    HWND window = CreateWindowEx(0, "TEST CLASS", "second", kGameStyle, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(window, nullptr);
    // The events carry the second window's id. It is not the main window, so the checks on hwnd
    // below show that the id decides the target.
    Uint32 id = SDL_GetWindowID(PlatformSdlWindow(window));

    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    PushSdlEvent(event);
    event.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    PushSdlEvent(event);

    MSG msg;
    // The close is taken but not dispatched, so the window is still alive for the maximise request
    // that follows.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(msg.hwnd, window);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SC_MAXIMIZE));
    EXPECT_EQ(msg.hwnd, window);

    // The default processing of a maximise request leaves the window as it was.
    DispatchMessage(&msg);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32MessageLoopTest, MouseMotionCarriesClientCoordinatesInLParam) {
    HWND window = MakeWindow(kGameStyle);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(PlatformSdlWindow(window));
    event.motion.x = 613;
    event.motion.y = 471;
    event.motion.state = SDL_BUTTON_LMASK;
    PushSdlEvent(event);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(msg.hwnd, window);
    // The low word holds x and the high word y: 613 is 0x0265 and 471 is 0x01D7, giving an lParam
    // of 0x01D70265.
    EXPECT_EQ(LOWORD(msg.lParam), 613);
    EXPECT_EQ(HIWORD(msg.lParam), 471);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(MK_LBUTTON));
}

// One SDL key event and the message it must become. Both scancode (the key's position) and sym
// (what the layout puts there) are given, because either can decide the virtual key.
struct KeyTranslationCase {
    const char* name;
    Uint32 type;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    UINT message;
    int virtualKey;
};

// A Latin letter follows the layout: sym 'a' at the Q position gives 'A'. Where sym is no Latin
// letter or digit, the position decides: 0x43C at V gives 'V', and 0xE7 at 9 gives 0x39. Keypad
// digits keep their VK_NUMPAD codes whether Num Lock is on or off. Alt held, Alt itself and F10
// select the WM_SYS variants.
TEST_F(Win32MessageLoopTest, KeyEventsBecomeKeyMessagesWithVirtualKeys) {
    const KeyTranslationCase cases[] = {
        {"letter", SDL_KEYDOWN, SDL_SCANCODE_X, 'x', KMOD_NONE, WM_KEYDOWN, 'X'},
        {"letter with Shift", SDL_KEYDOWN, SDL_SCANCODE_Y, 'y', KMOD_LSHIFT, WM_KEYDOWN, 'Y'},
        {"letter with Caps Lock", SDL_KEYDOWN, SDL_SCANCODE_N, 'n', KMOD_CAPS, WM_KEYDOWN, 'N'},
        {"letter of another layout", SDL_KEYDOWN, SDL_SCANCODE_Q, 'a', KMOD_NONE, WM_KEYDOWN, 'A'},
        {"letter key with no Latin letter", SDL_KEYDOWN, SDL_SCANCODE_V, 0x43C, KMOD_NONE, WM_KEYDOWN, 'V'},
        {"main digit", SDL_KEYDOWN, SDL_SCANCODE_1, '1', KMOD_NONE, WM_KEYDOWN, 0x31},
        {"main digit of another layout", SDL_KEYDOWN, SDL_SCANCODE_9, 0xE7, KMOD_NONE, WM_KEYDOWN, 0x39},
        {"keypad digit, Num Lock on", SDL_KEYDOWN, SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, WM_KEYDOWN, VK_NUMPAD1},
        {"keypad digit, Num Lock off", SDL_KEYDOWN, SDL_SCANCODE_KP_9, SDLK_PAGEUP, KMOD_NONE, WM_KEYDOWN, VK_NUMPAD9},
        {"arrow", SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, WM_KEYDOWN, VK_UP},
        {"Space", SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, WM_KEYDOWN, VK_SPACE},
        {"Escape up", SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, WM_KEYUP, VK_ESCAPE},
        {"Tab", SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, WM_KEYDOWN, VK_TAB},
        {"letter with Alt", SDL_KEYDOWN, SDL_SCANCODE_Q, 'q', KMOD_LALT, WM_SYSKEYDOWN, 'Q'},
        {"F4 with Alt", SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT, WM_SYSKEYDOWN, VK_F4},
        {"F4 up with Alt", SDL_KEYUP, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, WM_SYSKEYUP, VK_F4},
        {"F10", SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, WM_SYSKEYDOWN, VK_F10},
        {"Alt itself", SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, WM_SYSKEYDOWN, VK_MENU},
        {"right Shift", SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, WM_KEYDOWN, VK_SHIFT},
        {"Ctrl", SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, WM_KEYDOWN, VK_CONTROL},
    };
    HWND window = MakeWindow(kGameStyle);
    for (const KeyTranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        PushSdlEvent(KeyEvent(c.type, c.scancode, c.sym, c.mod));
        MSG msg;
        // One message is taken per event, so a surplus message from one case would surface in the
        // next and fail it there.
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, c.message);
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.virtualKey));
        EXPECT_EQ(msg.hwnd, window);  // no window named: the keyboard's window is the main one
    }
}

TEST_F(Win32MessageLoopTest, KeysWithNoVirtualKeyGiveNoMessage) {
    MakeWindow(kGameStyle);
    PushSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, KMOD_NONE));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// SDL's pump is left out while nothing can be waiting for it, yet nothing
// waits long: what SDL already holds (a key, a window event) is taken at the
// next look, and a terminating signal, which only the pump turns into a quit
// event, within a tenth of a second of the clock.
struct ArrivalCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // window as an argument.
    void (*happen)(HWND window);
    UINT message;
    // Zero means that the very first look after the event must find the message.
    DWORD longestWaitMs;
};

TEST_F(Win32MessageLoopTest, InputArrivesWhilePumpsAreLeftOut) {
    const ArrivalCase cases[] = {
        {"key press", [](HWND) { Win32TestPushKey(VK_SPACE, true); }, WM_KEYDOWN, 0},
        {"window closed",
         [](HWND window) {
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.windowID = SDL_GetWindowID(PlatformSdlWindow(window));
             event.window.event = SDL_WINDOWEVENT_CLOSE;
             PushSdlEvent(event);
         },
         WM_CLOSE, 0},
        {"SIGTERM", [](HWND) { std::raise(SIGTERM); }, WM_CLOSE, 100},
        {"SIGINT", [](HWND) { std::raise(SIGINT); }, WM_CLOSE, 100},
    };
    // With the virtual clock, time moves only through the calls below, so the waits are counted
    // exactly and the test does not sleep.
    Win32TestUseVirtualClock(true);
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Win32TestResetAll();
        Win32TestSetClock(50000);
        HWND window = MakeWindow(kGameStyle);
        MSG msg;
        // Looks at a steady pace, as the frame loop does, before and after.
        for (int i = 0; i < 5; ++i) {
            // Five empty looks, 16 ms apart, bring the clock to 50080. They also show that the
            // queue is empty, so the message found later comes from the event itself.
            EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
            Win32TestAdvanceClock(16);
        }
        c.happen(window);
        DWORD waited = 0;
        // Looks before advancing, so a message that is there at once leaves waited at 0. If none
        // comes, the loop gives up with waited at 1001, which is over each limit in the table.
        while (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && waited <= 1000) {
            Win32TestAdvanceClock(1);
            ++waited;
        }
        EXPECT_LE(waited, c.longestWaitMs);
        EXPECT_EQ(msg.message, c.message);
        EXPECT_EQ(msg.hwnd, window);
    }
    Win32TestUseVirtualClock(false);
}

}  // namespace
