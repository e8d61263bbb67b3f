// The frame loop: messages before frames, and the frame time on the virtual
// millisecond clock.
#include <gtest/gtest.h>

#include "app_globals.h"
#include "main_window_proc.h"
#include "shell_fixture.h"
#include "win32_test.h"

namespace {

LPARAM MousePosition(int x, int y) { return static_cast<LPARAM>((y << 16) | x); }

}  // namespace

// Every waiting message is handled before the next frame: each pass takes
// either one message or draws one frame, never a message and a frame.
TEST_F(ShellTest, AllWaitingMessagesAreHandledBeforeTheNextFrame) {
    scriptedScene.onFrame = [](int frame) {
        if (frame == 1) {
            for (int i = 1; i <= 3; ++i)
                PostMessage(mainWindow, WM_MOUSEMOVE, 0, MousePosition(10 * i, 20 * i));
        }
        if (frame == 2) {
            EXPECT_EQ(GetMouseX(), 30);
            EXPECT_EQ(GetMouseY(), 60);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 2);
}

struct ClockCase {
    const char* name;
    DWORD startClock;
    std::vector<DWORD> pauses;  // milliseconds spent in each frame's scene
};

// Shown by name in the test list.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class FrameTimeTest : public ShellTest, public ::testing::WithParamInterface<ClockCase> {};

// Each frame's time is the pause before it, counted on the unsigned 32-bit
// clock and divided as a double before it is stored as a float.
TEST_P(FrameTimeTest, FrameSecondsIsThePauseBetweenFrameStarts) {
    const ClockCase& c = GetParam();
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(c.startClock);
    scriptedScene.onFrame = [&](int frame) {
        if (frame <= static_cast<int>(c.pauses.size())) Win32TestAdvanceClock(c.pauses[frame - 1]);
        else TypeKey(VK_ESCAPE);
    };

    RunWinMain();

    ASSERT_EQ(scriptedScene.frameSeconds.size(), c.pauses.size() + 1);
    // Nothing moved the clock while the assets loaded.
    EXPECT_EQ(scriptedScene.frameSeconds[0], 0.0f);
    for (size_t i = 0; i < c.pauses.size(); ++i)
        EXPECT_EQ(scriptedScene.frameSeconds[i + 1], static_cast<float>(c.pauses[i] / 1000.0))
            << "pause " << c.pauses[i] << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, FrameTimeTest,
    ::testing::Values(
        // Two frames started in the same millisecond.
        ClockCase{"SameMillisecond", 5000, {0, 0, 16}},
        ClockCase{"Ordinary", 5000, {16, 17, 1, 250}},
        // Across the wrap of the clock (about every 49.7 days).
        ClockCase{"ClockWrap", 0xFFFFFFF0u, {10, 20, 33}},
        // A pause longer than a float holds exactly in milliseconds: the
        // division must be made on the exact count.
        ClockCase{"LongPause", 1000, {16777253u, 16}}),
    [](const auto& info) { return std::string(info.param.name); });
