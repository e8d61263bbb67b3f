// Runs WinMain in this process over the scripted scene, with message boxes
// captured and the game's files found beside the built executable.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "scripted_scene.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    int RunWinMain();

    // The instance handle the tests hand to WinMain.
    static HINSTANCE TestInstance();
};

// The message boxes shown so far (their Shift-JIS texts).
std::vector<std::string> ShownMessages();

// The window's client size and its place on the desktop.
struct WindowPlace {
    int clientWidth, clientHeight;
    int left, top, width, height;
};
WindowPlace PlaceOf(HWND window);
RECT DesktopRect();

// The height the current font was made for (its LOGFONT's), 0 when there is
// no font.
int TextFontHeight();
