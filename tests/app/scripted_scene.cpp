/*
 * Each call to RunScene counts a frame, logs its GetFrameSeconds value and passes the frame number
 * to the test's callback.
 */
#include "scripted_scene.h"

#include <windows.h>

#include "app_globals.h"
#include "frame_clock.h"
#include "game.h"
#include "win32_test.h"

ScriptedScene scriptedScene;

void ResetScriptedScene() { scriptedScene = ScriptedScene{}; }

void TypeKey(int virtualKey, bool altHeld) {
    Win32TestPushKey(virtualKey, true, altHeld);
    Win32TestPushKey(virtualKey, false, altHeld);
}

void RunScene() {
    ++scriptedScene.frames;
    scriptedScene.frameSeconds.push_back(GetFrameSeconds());
    if (scriptedScene.frames > scriptedScene.frameLimit) {
        // Posted once only: with the default limit frame 2001 asks the window to close, and later
        // frames just return.
        if (!scriptedScene.hitFrameLimit) PostMessage(mainWindow, WM_CLOSE, 0, 0);
        scriptedScene.hitFrameLimit = true;
        return;
    }
    if (scriptedScene.onFrame) scriptedScene.onFrame(scriptedScene.frames);
}
