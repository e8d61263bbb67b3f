#include "shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app_globals.h"
#include "d3d_test.h"
#include "device.h"
#include "dmusic_test.h"
#include "graphics_state.h"
#include "main_window_proc.h"
#include "win32_test.h"
#include "win_main.h"
#include "../support/private_folder.h"

namespace {

// Windows of the class "DX SAMPLE" in other processes (another test running
// at the same time, a game the developer is playing) would make WinMain step
// aside: this process and its children get their own lock folder.
void UsePrivateLockFolder() {
    const std::string& folder = PrivateTestFolder("/tmp/tidemark-shell-test-XXXXXX");
    ASSERT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace

void ShellTest::SetUp() {
    UsePrivateLockFolder();
    Win32TestResetAll();
    Win32TestCaptureMessageBoxes(true);
    Win32TestClearMessageBoxTexts();
    Win32TestUseVirtualClock(false);
    Win32TestSetModuleFileName(TIDEMARK_APP_DIR "/tidemark");
    D3DTestResetAll();
    DmusicTestClearFailures();
    ResetScriptedScene();
    // As at program start: WinMain runs many times in one test process, and
    // a run may have ended in full screen.
    mainWindow = nullptr;
    appInstance = nullptr;
    isFullscreen = 0;
    mouseX = 0;
    mouseY = 0;
}

void ShellTest::TearDown() {
    Win32TestSetModuleFileName(nullptr);
    Win32TestUseVirtualClock(false);
    D3DTestResetAll();
    DmusicTestClearFailures();
}

HINSTANCE ShellTest::TestInstance() {
    static char tag;
    return reinterpret_cast<HINSTANCE>(&tag);
}

int ShellTest::RunWinMain() { return WinMain(TestInstance(), nullptr, nullptr, SW_SHOWDEFAULT); }

std::vector<std::string> ShownMessages() { return Win32TestMessageBoxTexts(); }

WindowPlace PlaceOf(HWND window) {
    RECT wr{}, cr{};
    GetWindowRect(window, &wr);
    GetClientRect(window, &cr);
    return {cr.right - cr.left, cr.bottom - cr.top, wr.left, wr.top, wr.right - wr.left,
            wr.bottom - wr.top};
}

RECT DesktopRect() {
    RECT dr{};
    GetWindowRect(GetDesktopWindow(), &dr);
    return dr;
}

int TextFontHeight() { return textFont ? D3DTestFontRequestedHeight(textFont) : 0; }
