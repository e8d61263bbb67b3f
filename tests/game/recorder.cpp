/*
 * Implements the drawing, music, clock and keyboard functions the game calls as writes to and
 * reads from one global recorder. RunFrame empties the frame's records, sets the frame time and
 * runs the current scene; the tests then inspect what was gathered. Keys set by a test stay down
 * across frames until the test lifts them.
 */
#include "recorder.h"

#include <cstring>

#include "game.h"
#include "music_player.h"
#include "sprite.h"
#include "text.h"

Recorder recorder;

std::vector<SpriteDraw> Recorder::Sprites() const {
    std::vector<SpriteDraw> out;
    for (const DrawCall& d : draws)
        if (!d.isText) out.push_back(d.sprite);
    return out;
}

std::vector<TextDraw> Recorder::Texts() const {
    std::vector<TextDraw> out;
    for (const DrawCall& d : draws)
        if (d.isText) out.push_back(d.text);
    return out;
}

// Returns the first match. The pointer leads into draws, so it must not be used after another
// frame has run.
const TextDraw* Recorder::TextAt(int x, int y) const {
    for (const DrawCall& d : draws)
        if (d.isText && d.text.x == x && d.text.y == y) return &d.text;
    return nullptr;
}

void ResetGameAndRecorder() {
    std::memset(&gameState, 0, sizeof gameState);
    recorder = Recorder{};
}

void RunFrame(float seconds) {
    recorder.ClearFrame();
    recorder.frameSeconds = seconds;
    RunScene();
}

// ---- The doubles ------------------------------------------------------------

void DrawSprite(int x, int y, int slot, int srcX, int srcY, int srcW, int srcH) {
    recorder.draws.push_back({false, {x, y, slot, srcX, srcY, srcW, srcH}, {}});
}

int DrawTextAt(const char* text, int x, int y, DWORD color) {
    recorder.draws.push_back({true, {}, {text, x, y, color}});
    return 16;
}

void PlayMusic(int slot, int looped, int secondary) {
    recorder.music.push_back({MusicCue::PLAY, slot, looped, secondary});
}

void StopMusic(int slot) { recorder.music.push_back({MusicCue::STOP, slot, 0, 0}); }

float GetFrameSeconds() { return recorder.frameSeconds; }

SHORT GetKeyState(int virtualKey) {
    recorder.keyQueries.push_back(virtualKey);
    if (virtualKey < 0 || virtualKey > 255) return 0;
    // The sign bit reports a key as down and the lowest bit as toggled: down alone gives 0x8080,
    // both together 0x8081.
    SHORT bits = recorder.keyDown[virtualKey] ? (SHORT)(0x8000 | 0x80) : 0;
    if (recorder.keyToggled[virtualKey]) bits |= 0x01;
    return bits;
}
