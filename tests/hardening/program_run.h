// The whole program (WinMain over the real game) run in this process on the
// dummy drivers, on a copy of its files in a folder of its own, with the
// millisecond clock virtual and message boxes captured. A hook round RunScene
// lets a test act before and after every frame.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ProgramRun {
    // Called around every frame's RunScene with the frame's number (1 first).
    std::function<void(long frame)> beforeFrame;
    std::function<void(long frame)> afterFrame;
    long frames = 0;
    // A run that loses its way would never end: after this many frames the
    // window is closed and the run marked.
    long frameLimit = 20000;
    bool hitFrameLimit = false;
    // How far the virtual clock moves during each frame, which is the next
    // frame's time; a hook may move it further.
    DWORD frameMilliseconds = 50;
    // Scene entries seen, by scene number 0..6.
    long sceneVisits[7] = {};
};

extern ProgramRun programRun;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's folder, with Images/ and Sound/ copied from the build.
    std::filesystem::path folder;

    // Runs WinMain once, as the executable would; its result.
    int RunProgram();
};

// The message boxes shown so far (their Shift-JIS texts).
std::vector<std::string> ShownMessages();

// The folder of the built program, with its files.
std::filesystem::path BuiltProgramFolder();

// A player at the keyboard who plays one whole game and goes back to the
// title: Space, two ships, placed with V, a battle won by firing at the
// computer's ships (it reads their places), Q from the result. Called after
// every frame, it types at most one key edge per frame; once the game is
// over it presses Escape.
struct TourPlayer {
    int heldKey = 0;        // a key it pressed and must still let go
    bool seenResult = false;
    bool backAtTitle = false;
    void AfterFrame();
};
