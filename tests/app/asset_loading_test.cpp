// The loading of the assets at the loop's start, seen through a stand-in
// wrapped round LoadGameAssets at link time: its time counts in the first
// frame, it runs under the start-up procedure, and keys typed meanwhile wait
// for the loop.
#include <gtest/gtest.h>

#include <functional>

#include "app_globals.h"
#include "d3d_test.h"
#include "device.h"
#include "frame_loop.h"
#include "shell_fixture.h"
#include "win32_test.h"
#include "win_main.h"

extern "C" void __real__Z14LoadGameAssetsv();

namespace {
std::function<void()> duringLoading;
}

// Runs the real loading, then the test's addition.
extern "C" void __wrap__Z14LoadGameAssetsv() {
    __real__Z14LoadGameAssetsv();
    if (duringLoading) duringLoading();
}

class AssetLoadingTest : public ShellTest {
protected:
    void TearDown() override {
        duringLoading = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(AssetLoadingTest, FirstFrameTimeIncludesTheLoading) {
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(7000);
    LONG_PTR procWhileLoading = 0;
    duringLoading = [&] {
        procWhileLoading = GetWindowLong(mainWindow, GWL_WNDPROC);
        Win32TestAdvanceClock(250);
    };
    scriptedScene.onFrame = [](int frame) {
        if (frame == 2) TypeKey(VK_ESCAPE);
    };

    EXPECT_EQ(RunWinMain(), 1);

    ASSERT_EQ(scriptedScene.frameSeconds.size(), 2u);
    EXPECT_EQ(scriptedScene.frameSeconds[0], 0.25f);
    EXPECT_EQ(scriptedScene.frameSeconds[1], 0.0f);
    // The game's procedure takes over only after the loading.
    EXPECT_EQ(procWhileLoading, reinterpret_cast<LONG_PTR>(StartupWindowProc));
}

TEST_F(AssetLoadingTest, EscapeTypedWhileLoadingEndsTheProgramBeforeAnyFrame) {
    duringLoading = [] { TypeKey(VK_ESCAPE); };

    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(scriptedScene.frames, 0);
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(AssetLoadingTest, F4TypedWhileLoadingSwitchesBeforeTheFirstFrame) {
    duringLoading = [] { TypeKey(VK_F4); };
    scriptedScene.onFrame = [](int frame) {
        if (frame == 1) {
            EXPECT_EQ(IsFullscreen(), 1);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            TypeKey(VK_ESCAPE);
        }
    };

    EXPECT_EQ(RunWinMain(), 1);
    EXPECT_EQ(scriptedScene.frames, 1);
}
