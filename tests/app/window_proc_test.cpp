// The main window's procedure, driven through the real message queue while
// WinMain runs: quitting, the display switch and its font, the maximise
// request, the close paths and the mouse position.
#include <gtest/gtest.h>

#include "app_globals.h"
#include "d3d_test.h"
#include "device.h"
#include "frame_loop.h"
#include "main_window_proc.h"
#include "shell_fixture.h"
#include "win32_test.h"

namespace {

const DWORD WINDOWED_STYLE = 0x10CB0000;  // as created

// The window shows its 640 x 480 client area in the middle of the desktop.
void ExpectWindowedAndCentred() {
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_FALSE(D3DTestWindowFullscreen(GetDevice()));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(mainWindow, GWL_STYLE)), WINDOWED_STYLE);
    WindowPlace place = PlaceOf(mainWindow);
    EXPECT_EQ(place.clientWidth, 640);
    EXPECT_EQ(place.clientHeight, 480);
    RECT desktop = DesktopRect();
    EXPECT_EQ(place.left, (desktop.right - desktop.left - place.width) / 2);
    EXPECT_EQ(place.top, (desktop.bottom - desktop.top - place.height) / 2);
}

void ExpectFullscreen() {
    EXPECT_EQ(IsFullscreen(), 1);
    EXPECT_TRUE(D3DTestWindowFullscreen(GetDevice()));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(mainWindow, GWL_STYLE)), WS_VISIBLE);
}

}  // namespace

TEST_F(ShellTest, F4SwitchesToFullScreenAndBackWithTheGameFont) {
    // A frame makes the centring depend on the frame extents too.
    Win32TestSetFrameExtents(24, 4, 4, 4);
    scriptedScene.onFrame = [](int frame) {
        switch (frame) {
        case 1:
            ExpectWindowedAndCentred();
            TypeKey(VK_F4);
            break;
        case 2:
            ExpectFullscreen();
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            EXPECT_EQ(D3DTestResetCount(GetDevice()), 1);
            TypeKey(VK_F4);
            break;
        case 3:
            ExpectWindowedAndCentred();
            EXPECT_EQ(PlaceOf(mainWindow).width, 648);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            EXPECT_EQ(D3DTestResetCount(GetDevice()), 2);
            TypeKey(VK_ESCAPE);
            break;
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 3);
    EXPECT_TRUE(ShownMessages().empty());
}

class QuitTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

// Escape closes the window, its destruction posts the quit message and the
// loop ends, in either display mode; the cursor shows again afterwards.
TEST_P(QuitTest, EscapeEndsTheProgram) {
    bool fullscreen = GetParam();
    scriptedScene.onFrame = [&](int frame) {
        if (frame == 1 && fullscreen) TypeKey(VK_F4);
        if (frame == 2) {
            EXPECT_EQ(IsFullscreen(), fullscreen ? 1 : 0);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(scriptedScene.frames, 2);
    EXPECT_FALSE(scriptedScene.hitFrameLimit);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(GetDevice(), nullptr);
    EXPECT_GE(ShowCursor(TRUE) - 1, 0) << "the cursor stays hidden after the end";
}

INSTANTIATE_TEST_SUITE_P(DisplayModes, QuitTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FullScreen" : "Windowed"; });

struct CloseCase {
    const char* name;
    void (*close)();
};

// Shown by name in the test list.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public ShellTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, TheWindowClosesThroughTheDefaultProcessing) {
    scriptedScene.onFrame = [](int frame) {
        if (frame == 2) GetParam().close();
    };

    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(scriptedScene.frames, 2);
    EXPECT_FALSE(scriptedScene.hitFrameLimit);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_EQ(IsFullscreen(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CloseTest,
    ::testing::Values(
        // Alt+F4 is no accelerator: the system turns it into SC_CLOSE.
        CloseCase{"AltF4",
                  [] {
                      Win32TestPushKey(VK_MENU, true, true);
                      TypeKey(VK_F4, true);
                      Win32TestPushKey(VK_MENU, false, false);
                  }},
        // The caption's close box and the system menu's Close.
        CloseCase{"CloseBox", [] { PostMessage(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct SysCommandCase {
    const char* name;
    bool startFullscreen;
    WPARAM command;
    bool endFullscreen;
};

// Shown by name in the test list.
void PrintTo(const SysCommandCase& c, std::ostream* os) { *os << c.name; }

class SysCommandTest : public ShellTest, public ::testing::WithParamInterface<SysCommandCase> {};

// Maximising the window means full screen; while full screen it changes
// nothing; the four low bits of the command do not matter.
TEST_P(SysCommandTest, MaximiseRequestSwitchesOnlyWhileWindowed) {
    const SysCommandCase& c = GetParam();
    int resetsBefore = -1;
    scriptedScene.onFrame = [&](int frame) {
        if (frame == 1 && c.startFullscreen) TypeKey(VK_F4);
        if (frame == 2) {
            resetsBefore = D3DTestResetCount(GetDevice());
            PostMessage(mainWindow, WM_SYSCOMMAND, c.command, 0);
        }
        if (frame == 3) {
            if (c.endFullscreen) ExpectFullscreen();
            else ExpectWindowedAndCentred();
            int switches = c.startFullscreen != c.endFullscreen ? 1 : 0;
            EXPECT_EQ(D3DTestResetCount(GetDevice()), resetsBefore + switches);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SysCommandTest,
    ::testing::Values(SysCommandCase{"MaximiseWhileWindowed", false, SC_MAXIMIZE, true},
                      // Double-clicking the caption carries a low bit.
                      SysCommandCase{"CaptionDoubleClick", false, SC_MAXIMIZE | 2, true},
                      SysCommandCase{"MaximiseWhileFullScreen", true, SC_MAXIMIZE, true},
                      SysCommandCase{"MinimiseWhileWindowed", false, SC_MINIMIZE, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer's display counter, read without changing it.
int CursorCount() {
    int count = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return count - 1;
}

struct RefusedSwitchCase {
    const char* name;
    void (*request)();
};

void PrintTo(const RefusedSwitchCase& c, std::ostream* os) { *os << c.name; }

class RefusedSwitchTest : public ShellTest,
                          public ::testing::WithParamInterface<RefusedSwitchCase> {};

// A display that refuses full screen: F4 or the maximise request leaves the
// game in its window, drawing with its font and its pointer shown, and the
// next F4 tries full screen again.
TEST_P(RefusedSwitchTest, TheGameStaysInItsWindowAndTheNextF4TriesAgain) {
    int cursor = 0;
    scriptedScene.onFrame = [&](int frame) {
        switch (frame) {
        case 1:
            cursor = CursorCount();
            D3DTestFailResets(1);
            GetParam().request();
            break;
        case 2:
            ExpectWindowedAndCentred();
            EXPECT_TRUE(D3DTestPresentParameters(GetDevice()).Windowed);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            EXPECT_EQ(CursorCount(), cursor);
            TypeKey(VK_F4);
            break;
        case 3:
            ExpectFullscreen();
            EXPECT_EQ(CursorCount(), cursor - 1);
            TypeKey(VK_ESCAPE);
            break;
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedSwitchTest,
    ::testing::Values(RefusedSwitchCase{"F4", [] { TypeKey(VK_F4); }},
                      RefusedSwitchCase{"Maximise",
                                        [] { PostMessage(mainWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// When the window's reset is refused too, no frame is drawn (no scene, no
// Present) until the frame loop's retries, a second apart, succeed.
TEST_F(ShellTest, NoFrameIsDrawnUntilARefusedDeviceIsResetAgain) {
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(20000);
    Win32TestSleepAdvancesClock(true);
    DWORD refusedAt = 0;
    scriptedScene.onFrame = [&](int frame) {
        if (frame == 1) {
            D3DTestFailResets(3);  // full screen, the window, the first retry
            TypeKey(VK_F4);
            refusedAt = timeGetTime();
        }
        if (frame == 2) {
            DWORD away = timeGetTime() - refusedAt;
            EXPECT_GE(away, 2000u);
            EXPECT_LT(away, 2100u);
            EXPECT_EQ(D3DTestPresentCount(GetDevice()), 1);  // the first frame's only
            EXPECT_EQ(D3DTestResetAttempts(GetDevice()), 4);
            ExpectWindowedAndCentred();
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    Win32TestSleepAdvancesClock(false);
    EXPECT_EQ(scriptedScene.frames, 2);
}

// The full-screen display taken by another program: no frame while Direct3D
// says the device is lost, then a reset for full screen and the game's font.
TEST_F(ShellTest, ALostDeviceIsResetAndDrawsAgainInFullScreen) {
    Win32TestUseVirtualClock(true);
    int resets = 0;
    scriptedScene.onFrame = [&](int frame) {
        if (frame == 1) TypeKey(VK_F4);
        if (frame == 2) {
            ExpectFullscreen();
            resets = D3DTestResetAttempts(GetDevice());
            D3DTestLoseDevice(GetDevice(), 5);  // this frame's Present reports it
        }
        if (frame == 3) {
            EXPECT_EQ(D3DTestPresentCount(GetDevice()), 2);
            EXPECT_EQ(D3DTestResetAttempts(GetDevice()), resets + 1);  // none while lost
            ExpectFullscreen();
            EXPECT_FALSE(D3DTestPresentParameters(GetDevice()).Windowed);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 3);
}

TEST_F(ShellTest, AltTabDoesNothing) {
    scriptedScene.onFrame = [](int frame) {
        if (frame == 1) {
            Win32TestPushKey(VK_MENU, true, true);
            TypeKey(VK_TAB, true);
            Win32TestPushKey(VK_MENU, false, false);
        }
        if (frame == 2) {
            ExpectWindowedAndCentred();
            EXPECT_EQ(D3DTestResetCount(GetDevice()), 0);
            EXPECT_TRUE(IsWindow(mainWindow));
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 2);
}

// The position is kept as two unsigned 16-bit words.
TEST_F(ShellTest, MouseMoveKeepsThePositionZeroExtended) {
    scriptedScene.onFrame = [](int frame) {
        if (frame == 1) PostMessage(mainWindow, WM_MOUSEMOVE, 0, static_cast<LPARAM>(0xFFFF8010u));
        if (frame == 2) {
            EXPECT_EQ(GetMouseX(), 0x8010);
            EXPECT_EQ(GetMouseY(), 0xFFFF);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
}

// Outside the loop: WM_CLOSE destroys the window without the default
// processing, and the destruction asks the loop to end with code 0.
TEST_F(ShellTest, CloseDestroysAndDestroyPostsQuit) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = TestInstance();
    wc.lpszClassName = "window proc test";
    RegisterClassEx(&wc);
    HWND window = CreateWindowEx(0, "window proc test", "test", WS_VISIBLE, 0, 0, 64, 64, nullptr,
                                 nullptr, TestInstance(), nullptr);
    ASSERT_NE(window, nullptr);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }

    EXPECT_EQ(MainWindowProc(window, WM_CLOSE, 0, 0), 0);

    EXPECT_FALSE(IsWindow(window));
    bool quit = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 0u);
        }
    }
    EXPECT_TRUE(quit);
}
