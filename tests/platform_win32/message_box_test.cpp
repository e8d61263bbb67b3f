// MessageBox: captured texts for tests, stderr always, and the box itself on
// the dummy driver, fed events by a test driver: what closes it, what it keeps
// from its owner, where it opens and how a quit request ends it.
#include "win32_fixture.h"
#include "win32_state.h"

#include <SDL.h>

#include <algorithm>

#include <csignal>
#include <functional>

namespace {

// What the test driver does: pushes `first` at its first call, then, once
// every event is taken and the box is still up, pushes `closing`. Should the
// box stay up after that, a quit request ends it so that no test hangs.
struct BoxScript {
    // Gets the box's SDL window id and the rectangle of its OK button, in the client coordinates
    // that mouse events use.
    std::function<void(Uint32 box, const RECT& ok)> first;
    std::function<void(Uint32 box, const RECT& ok)> closing;
    int calls = 0;
    // The number of the call that pushed `closing`, or 0 while that hasn't happened. A 0 at the
    // end means the box closed earlier, by itself or through `first`.
    int closingCall = 0;
    bool forcedQuit = false;
    SDL_Rect boxArea{};  // where the box was, client area
    // Is -1 if the box's surface could not be read.
    int inkAboveButton = 0;  // dark pixels above the button when first drawn
};
// Shared by Drive, which is handed over as a plain function and can carry no state, and by the
// tests, which fill it in and read the results. SetUp starts it afresh.
BoxScript script;

// Counts the pixels whose three channels are all below 128, in the rows above `bottom`. Steps four
// bytes per pixel, so it relies on a 32-bit window surface.
int DarkPixelsAbove(SDL_Window* box, int bottom) {
    SDL_Surface* surface = SDL_GetWindowSurface(box);
    if (!surface || SDL_LockSurface(surface) != 0) return -1;
    int dark = 0;
    for (int y = 0; y < std::min(bottom, surface->h); ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                      y * surface->pitch + x * 4);
            Uint8 r, g, b;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            if (r < 128 && g < 128 && b < 128) ++dark;
        }
    SDL_UnlockSurface(surface);
    return dark;
}

// Called again and again while the box is up. The first call records the box and pushes the
// opening input; later calls wait for an empty queue, push the closing input once, and then only
// count.
void Drive(SDL_Window* box, const RECT& ok) {
    Uint32 id = SDL_GetWindowID(box);
    if (++script.calls == 1) {
        // Recorded at the first call, because the box is gone by the time the test can look.
        SDL_GetWindowPosition(box, &script.boxArea.x, &script.boxArea.y);
        SDL_GetWindowSize(box, &script.boxArea.w, &script.boxArea.h);
        script.inkAboveButton = DarkPixelsAbove(box, ok.top);
        if (script.first) script.first(id, ok);
        return;
    }
    // Pumping brings waiting system events into the queue first, so that an empty queue really
    // means the box has taken everything so far.
    SDL_PumpEvents();
    // Without this wait, the closing input could come before the opening input was dealt with, and
    // a box closed wrongly by the latter would go unnoticed.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (!script.closingCall) {
        script.closingCall = script.calls;
        if (script.closing) script.closing(id, ok);
    } else if (script.calls > script.closingCall + 20 && !script.forcedQuit) {
        // Pushed once only. If `closing` went out at call 5, this can happen from call 26 on; the
        // test then fails on forcedQuit instead of hanging.
        script.forcedQuit = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

// The window id decides whose key it is, which lets a test address the owner while the box is up.
void PushKey(Uint32 window, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window;
    event.key.state = SDL_PRESSED;
    // A repeat is what a key held down sends; it must not count as a fresh press.
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// The position is relative to the given window, so the same numbers can be sent to the box or to
// its owner.
void PushButton(Uint32 type, Uint32 window, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = window;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Both halves at one point; tests that let go elsewhere call PushButton themselves.
void PushClick(Uint32 window, int x, int y) {
    PushButton(SDL_MOUSEBUTTONDOWN, window, x, y);
    PushButton(SDL_MOUSEBUTTONUP, window, x, y);
}

void PushWindowEvent(Uint32 window, Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = what;
    SDL_PushEvent(&event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Halfway between the edges, which for a button is a point well inside it.
int CentreX(const RECT& r) { return (r.left + r.right) / 2; }
int CentreY(const RECT& r) { return (r.top + r.bottom) / 2; }

class Win32MessageBoxTest : public Win32Test {
protected:
    void SetUp() override {
        Win32Test::SetUp();
        // Needed for each test: with calls left over from the last one, Drive would skip its first
        // step.
        script = BoxScript{};
    }
    void TearDown() override {
        // Capture, recorded texts and driver are set outside the fixture object and would carry
        // over into the next test.
        Win32TestCaptureMessageBoxes(false);
        Win32TestClearMessageBoxTexts();
        Win32TestDriveMessageBoxes(nullptr);
        Win32Test::TearDown();
    }

    // MessageBox with the box shown on the dummy driver; stderr is dropped.
    int ShowDriven(HWND owner, const char* text) {
        // Returns only when the box has closed, so whatever closes it must already be in `script`.
        // TearDown takes the driver away again.
        Win32TestDriveMessageBoxes(Drive);
        testing::internal::CaptureStderr();
        int result = MessageBox(owner, text, "", MB_OK);
        testing::internal::GetCapturedStderr();
        return result;
    }

    // Empties the queue without dispatching, so the messages can be compared as they were queued
    // and the window procedure is not run for them.
    static std::vector<MSG> TakeAll() {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg);
        return taken;
    }
};

// "ダイレクトグラフィックスの初期化に失敗しました" as the program stores it.
const char kGraphicsFailure[] =
    "\x83\x5F\x83\x43\x83\x8C\x83\x4E\x83\x67\x83\x4F\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4E"
    "\x83\x58\x82\xCC\x8F\x89\x8A\xFA\x89\xBB\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD";

// Also checks that the texts are kept as Shift-JIS bytes, not converted to UTF-8, and that nothing
// is written to stderr meanwhile.
TEST_F(Win32MessageBoxTest, CaptureRecordsTheBytesAsPassedInOrder) {
    HWND window = MakeWindow(kGameStyle);
    Win32TestCaptureMessageBoxes(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(window, kGraphicsFailure, "", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "[Sound\\title.mid]", "", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing shown while capturing";
    ASSERT_EQ(Win32TestMessageBoxTexts().size(), 2u);
    EXPECT_EQ(Win32TestMessageBoxTexts()[0], kGraphicsFailure);
    EXPECT_EQ(Win32TestMessageBoxTexts()[1], "[Sound\\title.mid]");
    Win32TestClearMessageBoxTexts();
    EXPECT_TRUE(Win32TestMessageBoxTexts().empty());
}

// No driver is set here, so no box waits for input and both calls return at once. The Shift-JIS
// bytes come out as UTF-8, one line per call, with the caption in front only where there is one.
TEST_F(Win32MessageBoxTest, WithNoDisplayTheTextGoesToStderrAsUtf8) {
    HWND window = MakeWindow(kGameStyle);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(window, kGraphicsFailure, "", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(window, "\x8E\xB8\x94\x73", "Tidemark", MB_OK | MB_ICONERROR), IDOK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ダイレクトグラフィックスの初期化に失敗しました\nTidemark: 失敗\n");
    EXPECT_TRUE(Win32TestMessageBoxTexts().empty());
}

struct CloseCase {
    const char* what;
    std::function<void(Uint32 box, const RECT& ok)> close;
};

// Joins the fixture's set-up and ShowDriven with a parameter, the one input that must close the
// box.
class Win32MessageBoxCloseTest : public Win32MessageBoxTest,
                                 public ::testing::WithParamInterface<CloseCase> {};

// Before the closing input, input that must leave the box up: other keys, a
// held key repeating, keys and a close for the owner, clicks off the button,
// a press on OK let go elsewhere, the right button.
TEST_P(Win32MessageBoxCloseTest, OnlyOkInputClosesTheBox) {
    HWND owner = MakeWindow(kGameStyle);
    // Events are addressed by SDL window id, so the owner's is looked up before the box comes up.
    Uint32 ownerId = SDL_GetWindowID(PlatformSdlWindow(owner));
    // The id is captured by value, as the function is stored in `script` and called later from
    // Drive.
    script.first = [ownerId](Uint32 box, const RECT& ok) {
        PushKey(box, SDLK_a);
        PushKey(box, SDLK_RETURN, true);
        PushKey(ownerId, SDLK_RETURN);
        PushWindowEvent(ownerId, SDL_WINDOWEVENT_CLOSE);
        PushClick(box, ok.left - 5, CentreY(ok));
        PushClick(ownerId, CentreX(ok), CentreY(ok));
        // Pressed on OK but let go five pixels below it: press and release must both be on the
        // button to count as a click.
        PushButton(SDL_MOUSEBUTTONDOWN, box, CentreX(ok), CentreY(ok));
        PushButton(SDL_MOUSEBUTTONUP, box, CentreX(ok), ok.bottom + 5);
        PushButton(SDL_MOUSEBUTTONDOWN, box, CentreX(ok), CentreY(ok), SDL_BUTTON_RIGHT);
        PushButton(SDL_MOUSEBUTTONUP, box, CentreX(ok), CentreY(ok), SDL_BUTTON_RIGHT);
    };
    script.closing = GetParam().close;
    EXPECT_EQ(ShowDriven(owner, kGraphicsFailure), IDOK);
    // Drive sets closingCall only once the queue is empty with the box still up, so a value above
    // 0 proves that the box outlived every input pushed before.
    EXPECT_GT(script.closingCall, 0) << "closed before the closing input";
    EXPECT_FALSE(script.forcedQuit) << GetParam().what << " left the box up";
    // The key, the close and the click meant for the owner are dropped, not kept for later.
    EXPECT_TRUE(TakeAll().empty()) << "the owner got input while the box was up";
    EXPECT_FALSE(win32::QuitPending());
}

// The corner case clicks at ok.left and ok.bottom - 1, as a RECT includes its left and top edges
// but not its right and bottom ones. The close request is sent to the box itself, unlike the one
// for the owner above.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Win32MessageBoxCloseTest,
    ::testing::Values(
        CloseCase{"Enter", [](Uint32 box, const RECT&) { PushKey(box, SDLK_RETURN); }},
        CloseCase{"keypad Enter", [](Uint32 box, const RECT&) { PushKey(box, SDLK_KP_ENTER); }},
        CloseCase{"Space", [](Uint32 box, const RECT&) { PushKey(box, SDLK_SPACE); }},
        CloseCase{"Escape", [](Uint32 box, const RECT&) { PushKey(box, SDLK_ESCAPE); }},
        CloseCase{"a click on OK",
                  [](Uint32 box, const RECT& ok) { PushClick(box, CentreX(ok), CentreY(ok)); }},
        CloseCase{"a click on OK's corner",
                  [](Uint32 box, const RECT& ok) { PushClick(box, ok.left, ok.bottom - 1); }},
        CloseCase{"the window manager's close",
                  [](Uint32 box, const RECT&) { PushWindowEvent(box, SDL_WINDOWEVENT_CLOSE); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return "Case" + std::to_string(info.index); });

// Tells apart two kinds of owner input: what was queued before the box must come through in order,
// and what arrives while it is up must vanish. Hence exactly two messages at the end, and none for
// the Y key or the close.
TEST_F(Win32MessageBoxTest, TheOwnersQueuedMessagesWaitUntouchedForAfterTheBox) {
    HWND owner = MakeWindow(kGameStyle);
    Uint32 ownerId = SDL_GetWindowID(PlatformSdlWindow(owner));
    // Creating the window may have sent messages already; they must not count.
    SeenMessages().clear();
    ASSERT_TRUE(PostMessage(owner, WM_USER + 7, 1, 2));
    Win32TestPushKey('X', true);  // typed before the box came up
    script.first = [ownerId](Uint32, const RECT&) {
        PushKey(ownerId, SDLK_y);
        PushWindowEvent(ownerId, SDL_WINDOWEVENT_CLOSE);
    };
    script.closing = [](Uint32 box, const RECT&) { PushKey(box, SDLK_RETURN); };
    ASSERT_EQ(ShowDriven(owner, kGraphicsFailure), IDOK);
    // Checked before TakeAll: the box runs its own loop and must not pass the owner's messages to
    // the window procedure.
    EXPECT_TRUE(SeenMessages().empty()) << "nothing dispatched while the box was up";
    std::vector<MSG> after = TakeAll();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].message, WM_USER + 7u);
    EXPECT_EQ(after[0].wParam, 1u);
    EXPECT_EQ(after[0].lParam, 2);
    EXPECT_EQ(after[1].message, WM_KEYDOWN);
    EXPECT_EQ(after[1].wParam, WPARAM{'X'});
    EXPECT_EQ(after[1].hwnd, owner);
}

struct PlacementCase {
    const char* what;
    DWORD ownerStyle;  // 0: no owner
    // Whether the box belongs over the owner; otherwise it is measured against the display.
    bool overOwner;
};

class Win32MessageBoxPlacementTest : public Win32MessageBoxTest,
                                     public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Win32MessageBoxPlacementTest, OpensCentredOverItsShownOwnerElseTheDisplay) {
    const PlacementCase& c = GetParam();
    HWND owner = nullptr;
    if (c.ownerStyle) {
        owner = MakeWindow(c.ownerStyle);
        // Moved to a place whose centre is 310, 240, so that centring over the owner can be told
        // from centring on a display of another size.
        ASSERT_TRUE(SetWindowPos(owner, nullptr, 60, 40, 500, 400, SWP_NOZORDER));
    }
    script.closing = [](Uint32 box, const RECT&) { PushKey(box, SDLK_RETURN); };
    ASSERT_EQ(ShowDriven(owner, kGraphicsFailure), IDOK);
    RECT area;
    if (c.overOwner) {
        ASSERT_TRUE(GetWindowRect(owner, &area));
    } else {
        SDL_Rect display;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0);
        // SDL gives width and height, a RECT holds edges, so the far edges are position plus size.
        area = RECT{display.x, display.y, display.x + display.w, display.y + display.h};
    }
    const SDL_Rect& box = script.boxArea;
    EXPECT_GT(box.w, 0);
    // Halving odd sizes rounds, so the centres may differ by one pixel.
    EXPECT_LE(std::abs(box.x + box.w / 2 - CentreX(area)), 1) << c.what;
    EXPECT_LE(std::abs(box.y + box.h / 2 - CentreY(area)), 1) << c.what;
}

// The hidden owner has the same style without WS_VISIBLE. It is moved just like the shown one, yet
// the box must ignore its place.
INSTANTIATE_TEST_SUITE_P(
    Owners, Win32MessageBoxPlacementTest,
    ::testing::Values(PlacementCase{"shown owner", kGameStyle, true},
                      PlacementCase{"hidden owner", kGameStyle & ~WS_VISIBLE, false},
                      PlacementCase{"no owner", 0, false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Win32MessageBoxTest, TheBoxDrawsItsTextAndStillWritesTheStderrLine) {
    HWND owner = MakeWindow(kGameStyle);
    script.closing = [](Uint32 box, const RECT&) { PushKey(box, SDLK_RETURN); };
    Win32TestDriveMessageBoxes(Drive);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(owner, kGraphicsFailure, "", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ダイレクトグラフィックスの初期化に失敗しました\n");
    // Makes sure a box was really up; the stderr line alone would come without one too.
    EXPECT_GT(script.calls, 0) << "no box was shown";
    // Far more than a few stray pixels, so it takes real glyphs. A surface that could not be read
    // counts as -1 and fails here as well.
    EXPECT_GT(script.inkAboveButton, 200) << "no text drawn above the button";
}

struct QuitCase {
    const char* what;
    // A plain function pointer; the lambdas in the list convert to it because they capture
    // nothing.
    void (*request)();
};

class Win32MessageBoxQuitTest : public Win32MessageBoxTest,
                                public ::testing::WithParamInterface<QuitCase> {};

// The quit request closes the box and reaches the main window as WM_CLOSE,
// as at any other time; a box asked for after it shows nothing and waits for
// nothing, but its line still goes to stderr.
TEST_P(Win32MessageBoxQuitTest, AQuitRequestClosesTheBoxAndIsKeptForTheShutDown) {
    HWND main = MakeWindow(kGameStyle);
    void (*request)() = GetParam().request;
    // Only `first` is set. If the request did not close the box, Drive would go on to its closing
    // step and mark closingCall, which is checked below.
    script.first = [request](Uint32, const RECT&) { request(); };
    Win32TestDriveMessageBoxes(Drive);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(main, kGraphicsFailure, "", MB_OK), IDOK);
    // Kept because a second box would be driven by the same script and raise the count.
    int callsOfFirstBox = script.calls;
    EXPECT_EQ(MessageBox(main, "\x8E\xB8\x94\x73", "", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ダイレクトグラフィックスの初期化に失敗しました\n失敗\n");
    // Still 0 means the request itself ended the box, before the driver came to its closing step.
    EXPECT_EQ(script.closingCall, 0) << GetParam().what << " did not close the box";
    EXPECT_FALSE(script.forcedQuit);
    EXPECT_EQ(script.calls, callsOfFirstBox) << "a second box was shown after the quit request";
    std::vector<MSG> after = TakeAll();
    // One message only: the second call must neither use up the request nor add another.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].message, WM_CLOSE);
    EXPECT_EQ(after[0].hwnd, main);
}

// raise runs the signal's handler before it returns, so both signals arrive while the box is up,
// inside the driver's first call. The third case takes the route through SDL's event queue
// instead.
INSTANTIATE_TEST_SUITE_P(
    Requests, Win32MessageBoxQuitTest,
    ::testing::Values(QuitCase{"SIGTERM", [] { std::raise(SIGTERM); }},
                      QuitCase{"SIGINT", [] { std::raise(SIGINT); }},
                      QuitCase{"a quit event", PushQuit}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Win32MessageBoxTest, AWaitingQuitMessageLetsNoBoxWait) {
    HWND main = MakeWindow(kGameStyle);
    // Posted before the box is asked for, so the call must return IDOK at once, and the message
    // must still be there afterwards with its exit code 3.
    PostQuitMessage(3);
    EXPECT_EQ(ShowDriven(main, kGraphicsFailure), IDOK);
    // Drive counts each call, so 0 shows that no box came up at all, not even briefly.
    EXPECT_EQ(script.calls, 0) << "a box was shown";
    std::vector<MSG> after = TakeAll();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].message, WM_QUIT);
    EXPECT_EQ(after[0].wParam, 3u);
}

}  // namespace
