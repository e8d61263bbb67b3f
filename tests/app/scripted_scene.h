// The shell's tests run WinMain over this scene in place of the game's: each
// frame it records what the shell handed it and runs the test's script.
#pragma once

#include <functional>
#include <vector>

struct ScriptedScene {
    // Called at every frame with its number (1 for the first frame).
    std::function<void(int frame)> onFrame;
    std::vector<float> frameSeconds;  // GetFrameSeconds of each frame
    int frames = 0;
    // A script that loses its way would leave WinMain running for ever: after
    // this many frames the scene closes the window itself and notes it.
    int frameLimit = 2000;
    bool hitFrameLimit = false;
};

extern ScriptedScene scriptedScene;

// Forgets the script and the records.
void ResetScriptedScene();

// A key typed on the keyboard: down, then up.
void TypeKey(int virtualKey, bool altHeld = false);
