// Windows on SDL: creation, placement by the outer rectangle, style and
// decorations, procedures, the desktop and the cursor counter.
#include "win32_fixture.h"

#include <SDL.h>

namespace {

using Win32WindowTest = Win32Test;

// Asks SDL afresh on each call, so a check after a Win32 call sees the SDL window itself and not
// just the style word. The window must be alive, since PlatformSdlWindow gives nullptr for a
// destroyed one.
Uint32 SdlFlags(HWND window) { return SDL_GetWindowFlags(PlatformSdlWindow(window)); }

TEST_F(Win32WindowTest, CreationNeedsARegisteredClassAndFollowsTheStyle) {
    EXPECT_EQ(CreateWindowEx(0, "NO SUCH CLASS", "x", kGameStyle, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr),
              nullptr);
    // MakeWindow also registers "TEST CLASS", which the direct CreateWindowEx call further down
    // relies on.
    HWND shown = MakeWindow(kGameStyle);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindow(shown));
    ASSERT_NE(PlatformSdlWindow(shown), nullptr);
    EXPECT_TRUE(SdlFlags(shown) & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(SdlFlags(shown) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SdlFlags(shown) & SDL_WINDOW_RESIZABLE) << "no sizing frame: fixed size";
    EXPECT_STREQ(SDL_GetWindowTitle(PlatformSdlWindow(shown)), "Tidemark");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(shown, GWL_STYLE)), kGameStyle);

    // Without WS_VISIBLE the window starts hidden, and WS_THICKFRAME is the sizing frame that
    // makes it resizable.
    HWND hidden = CreateWindowEx(0, "TEST CLASS", "", WS_CAPTION | WS_THICKFRAME, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(SdlFlags(hidden) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(SdlFlags(hidden) & SDL_WINDOW_RESIZABLE);
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // worked, so FALSE is the right answer here.
    EXPECT_EQ(ShowWindow(hidden, SW_SHOWNORMAL), FALSE) << "it was hidden";
    EXPECT_TRUE(SdlFlags(hidden) & SDL_WINDOW_SHOWN);
    // Showing the window must also set WS_VISIBLE in the stored style, or the style and SDL would
    // disagree.
    EXPECT_TRUE(GetWindowLong(hidden, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(UpdateWindow(hidden));

    // The procedure heard of the creation.
    ASSERT_FALSE(SeenMessages().empty());
    // SetUp emptied the list, so its first entry is the first message of this test. The failed
    // creation at the top left no record ahead of it.
    EXPECT_EQ(SeenMessages().front().message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(SeenMessages().front().window, shown);
}

TEST_F(Win32WindowTest, RegisteringAClassTwiceFails) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "ONCE CLASS";
    // RegisterClassEx returns a non-zero atom on success and 0 on failure. MakeWindow ignores that
    // result, so a test can call it again with a class it has already registered.
    EXPECT_NE(RegisterClassEx(&wc), 0);
    wc.lpszClassName = "once class";  // class names ignore case
    EXPECT_EQ(RegisterClassEx(&wc), 0);
}

// Goes the way a game does to get a client area of a wanted size: measure what the frame adds, add
// it to 640 x 480, centre the sum on the desktop, then read everything back.
TEST_F(Win32WindowTest, TheGameSizingRoundTripGivesTheClientSizeCentred) {
    // A window manager that reports a frame, as on a desktop.
    Win32TestSetFrameExtents(30, 4, 6, 5);
    // The size asked for here does not matter, because only the difference between the outer and
    // the client rectangle is used.
    HWND window = MakeWindow(kGameStyle, RecordingProc, "TEST CLASS", "Tidemark", 0, 0);
    ASSERT_NE(window, nullptr);

    RECT dr, wr, cr;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &dr));
    ASSERT_TRUE(GetWindowRect(window, &wr));
    ASSERT_TRUE(GetClientRect(window, &cr));
    EXPECT_EQ(cr.left, 0);
    EXPECT_EQ(cr.top, 0);
    // The extents are given as top 30, left 4, bottom 6, right 5. The frame therefore adds 4 + 5 =
    // 9 to the width and 30 + 6 = 36 to the height.
    int extraWidth = (wr.right - wr.left) - (cr.right - cr.left);
    int extraHeight = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    EXPECT_EQ(extraWidth, 4 + 5);
    EXPECT_EQ(extraHeight, 30 + 6);

    // SetWindowPos takes the outer size, so it is asked for 649 x 516. On a 1024 x 768 desktop,
    // for example, x would be (1024 - 649) / 2 = 187 and y (768 - 516) / 2 = 126.
    int width = extraWidth + 640, height = extraHeight + 480;
    int x = (dr.right - dr.left - width) / 2, y = (dr.bottom - dr.top - height) / 2;
    ASSERT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, x, y, width, height, SWP_SHOWWINDOW));

    ASSERT_TRUE(GetWindowRect(window, &wr));
    ASSERT_TRUE(GetClientRect(window, &cr));
    // The client rectangle starts at 0, 0, so its right and bottom are its width and height.
    EXPECT_EQ(cr.right, 640);
    EXPECT_EQ(cr.bottom, 480);
    EXPECT_EQ(wr.left, x);
    EXPECT_EQ(wr.top, y);
    EXPECT_EQ(wr.right - wr.left, width);
    EXPECT_EQ(wr.bottom - wr.top, height);
    int sdlX, sdlY;
    SDL_GetWindowPosition(PlatformSdlWindow(window), &sdlX, &sdlY);
    EXPECT_EQ(sdlX, x + 4) << "SDL places the client area, inside the frame";
    EXPECT_EQ(sdlY, y + 30);
}

TEST_F(Win32WindowTest, SetWindowPosFlagsKeepWhatTheyName) {
    HWND window = MakeWindow(kGameStyle, RecordingProc, "TEST CLASS", "t", 300, 200);
    // SWP_NOSIZE makes the two zeros after the position meaningless; the width of 300 has to
    // survive them.
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT wr;
    ASSERT_TRUE(GetWindowRect(window, &wr));
    EXPECT_EQ(wr.left, 40);
    EXPECT_EQ(wr.top, 50);
    EXPECT_EQ(wr.right - wr.left, 300);
    // The reverse case: SWP_NOMOVE must ignore the position 0, 0 and keep the left edge at 40.
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(GetWindowRect(window, &wr));
    EXPECT_EQ(wr.left, 40);
    EXPECT_EQ(wr.right - wr.left, 120);
    EXPECT_EQ(wr.bottom - wr.top, 90);
    // With both the move and the size switched off, hiding is all that is left for this call to
    // do, and it must show in SDL's flags and in the style alike.
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW));
    EXPECT_FALSE(SdlFlags(window) & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(Win32WindowTest, CreationStyleDecidesTheDecorations) {
    HWND borderless = MakeWindow(WS_VISIBLE);
    EXPECT_TRUE(SdlFlags(borderless) & SDL_WINDOW_BORDERLESS);
    // Uses the class that MakeWindow registered just above.
    HWND framed = CreateWindowEx(0, "TEST CLASS", "t", kGameStyle, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_FALSE(SdlFlags(framed) & SDL_WINDOW_BORDERLESS);
}

// The dummy video driver keeps SDL's decoration flags as they were made, so
// the frame shows here in the extents a window reports.
TEST_F(Win32WindowTest, StyleSwitchesBetweenCaptionAndBorderless) {
    // Extents that add 9 to the width make the presence or absence of a frame measurable below.
    Win32TestSetFrameExtents(30, 4, 6, 5);
    HWND window = MakeWindow(kGameStyle, RecordingProc, "TEST CLASS", "t", 640, 480);
    // SetWindowLong returns the value it replaces, so this saved style is compared both with that
    // result and with the style after the switch back.
    LONG_PTR saved = GetWindowLong(window, GWL_STYLE);

    // Full-screen: WS_VISIBLE alone is no caption, no frame.
    EXPECT_EQ(SetWindowLong(window, GWL_STYLE, WS_VISIBLE), saved);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE), static_cast<LONG_PTR>(WS_VISIBLE));
    EXPECT_TRUE(SdlFlags(window) & SDL_WINDOW_SHOWN);
    RECT wr, cr;
    ASSERT_TRUE(GetWindowRect(window, &wr));
    ASSERT_TRUE(GetClientRect(window, &cr));
    EXPECT_EQ(wr.right - wr.left, cr.right) << "no frame, no extents";

    // Back: exactly the saved style, with its frame.
    EXPECT_EQ(SetWindowLong(window, GWL_STYLE, saved), static_cast<LONG_PTR>(WS_VISIBLE));
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE), saved);
    ASSERT_TRUE(GetWindowRect(window, &wr));
    // The client rectangle was read while the window was borderless and is not read again. The
    // check thus shows that the client width stayed the same while the outer width grew by 4 + 5 =
    // 9.
    EXPECT_EQ(wr.right - wr.left, cr.right + 9);

    // A style without WS_VISIBLE hides the window.
    SetWindowLong(window, GWL_STYLE, WS_CAPTION);
    EXPECT_FALSE(SdlFlags(window) & SDL_WINDOW_SHOWN);
}

// Marks its records by adding 0x8000 to the message and returns 42 without default processing, so
// both the list and the result tell which procedure ran. WM_USER, 0x0400, is recorded as 0x8400.
LRESULT OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SeenMessages().push_back({window, message + 0x8000, wParam, lParam});
    return 42;
}

TEST_F(Win32WindowTest, TheProcedureCanBeReplacedAndDispatchUsesTheCurrentOne) {
    HWND window = MakeWindow(kGameStyle);
    LONG_PTR old = SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherProc));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(&RecordingProc));
    EXPECT_EQ(GetWindowLong(window, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&OtherProc));
    // Drops what RecordingProc noted during creation, so the count of two below covers just the
    // posted and the sent message.
    SeenMessages().clear();
    PostMessage(window, WM_USER, 1, 2);
    MSG msg;
    // Taking the message off the queue must not run the procedure; that happens in
    // DispatchMessage, which hands back the procedure's result.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessage(&msg), 42);
    EXPECT_EQ(SendMessage(window, WM_USER + 1, 0, 0), 42);
    ASSERT_EQ(SeenMessages().size(), 2u);
    EXPECT_EQ(SeenMessages()[0].message, static_cast<UINT>(WM_USER + 0x8000));
    EXPECT_EQ(SeenMessages()[1].message, static_cast<UINT>(WM_USER + 1 + 0x8000));
}

TEST_F(Win32WindowTest, DesktopIsTheFirstDisplay) {
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    RECT dr;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &dr));
    // The origin is compared as well as the size, since a display need not start at 0, 0.
    EXPECT_EQ(dr.left, bounds.x);
    EXPECT_EQ(dr.top, bounds.y);
    EXPECT_EQ(dr.right - dr.left, bounds.w);
    EXPECT_EQ(dr.bottom - dr.top, bounds.h);
    // Without this, two empty rectangles would satisfy the comparisons above.
    EXPECT_GT(bounds.w, 0);
}

TEST_F(Win32WindowTest, ADestroyedWindowsSdlWindowOutlivesItForItsRenderer) {
    HWND window = MakeWindow(kGameStyle);
    SDL_Window* sdl = PlatformSdlWindow(window);
    // The id is kept because it can still be looked up after the window is freed, when the pointer
    // must no longer be used.
    Uint32 id = SDL_GetWindowID(sdl);
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(PlatformSdlWindow(window), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(id), sdl) << "still a valid SDL window";
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) << "but off the screen";
    // The renderer goes before the reset, because the reset frees the SDL window it draws to.
    SDL_DestroyRenderer(renderer);
    Win32TestResetAll();
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "freed by the reset";
}

TEST_F(Win32WindowTest, RectsOfDeadWindowsFail) {
    HWND window = MakeWindow(kGameStyle);
    DestroyWindow(window);
    RECT r;
    EXPECT_FALSE(GetWindowRect(window, &r));
    EXPECT_FALSE(GetClientRect(window, &r));
    EXPECT_FALSE(SetWindowPos(window, HWND_TOP, 0, 0, 1, 1, 0));
    // GetWindowLong reports failure as 0, which cannot be mistaken for kGameStyle.
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE), 0);
    EXPECT_EQ(PlatformSdlWindow(window), nullptr);
}

// ShowCursor returns the counter after the change, and the cursor shows while it is 0 or more.
// From 0 the calls give -1, -2, -1, 0, 1, so two hides need two shows before SDL's cursor returns.
TEST_F(Win32WindowTest, ShowCursorKeepsTheWindowsCounter) {
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "still hidden below zero";
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    Win32TestResetAll();
    EXPECT_EQ(ShowCursor(FALSE), -1) << "the counter starts again at 0";
}

// A null class or title matches anything; when both are given, both must match. The class is
// compared without regard to case.
TEST_F(Win32WindowTest, FindWindowSeesOwnWindowsByClassAndTitle) {
    HWND window = MakeWindow(kGameStyle, RecordingProc, "FIND CLASS", "Tidemark");
    EXPECT_EQ(FindWindow("FIND CLASS", nullptr), window);
    EXPECT_EQ(FindWindow("find class", nullptr), window);
    EXPECT_EQ(FindWindow("FIND CLASS", "Tidemark"), window);
    EXPECT_EQ(FindWindow(nullptr, "Tidemark"), window);
    EXPECT_EQ(FindWindow("FIND CLASS", "Other"), nullptr);
    DestroyWindow(window);
    EXPECT_EQ(FindWindow("FIND CLASS", nullptr), nullptr);
}

TEST_F(Win32WindowTest, StockHandlesAreThere) {
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
}

}  // namespace
