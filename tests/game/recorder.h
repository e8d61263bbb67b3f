// Recording doubles for what the game calls outside itself: the draws, the
// music cues, the frame clock and the keyboard. The game's tests link these in
// place of the real graphics, music, shell and platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SpriteDraw {
    int x, y, slot, srcX, srcY, srcW, srcH;
    bool operator==(const SpriteDraw&) const = default;
};

struct TextDraw {
    std::string text;  // the bytes as drawn (Shift-JIS)
    int x, y;
    uint32_t color;
    bool operator==(const TextDraw&) const = default;
};

// One draw of either kind, in the order the game made them.
struct DrawCall {
    bool isText;
    SpriteDraw sprite;
    TextDraw text;
};

struct MusicCue {
    enum Kind { PLAY, STOP } kind;
    int slot;
    int looped;     // PLAY only
    int secondary;  // PLAY only
    bool operator==(const MusicCue&) const = default;
};

struct Recorder {
    std::vector<DrawCall> draws;
    std::vector<MusicCue> music;
    float frameSeconds = 0.0f;     // what GetFrameSeconds returns
    bool keyDown[256] = {};        // what GetKeyState reports, by virtual key
    bool keyToggled[256] = {};     // the toggle bit (low bit) GetKeyState reports
    std::vector<int> keyQueries;   // every virtual key asked of GetKeyState, in order

    void ClearFrame() {
        draws.clear();
        music.clear();
        keyQueries.clear();
    }
    std::vector<SpriteDraw> Sprites() const;
    std::vector<TextDraw> Texts() const;
    // The text drawn at (x, y) in the last recorded frame, or null.
    const TextDraw* TextAt(int x, int y) const;
};

extern Recorder recorder;

// Puts the game state back to all zeros (as at program start) and the
// recorder to empty, with no key down and a frame time of 0.
void ResetGameAndRecorder();

// Runs one frame of the game as the frame loop would: the recorded draws and
// cues of the previous frame are dropped first.
void RunFrame(float seconds);
