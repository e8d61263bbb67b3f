// A random player for the soak: keys pressed and let go at random, more
// eagerly where the scene needs a key to move on, and frames of random
// length, from bursts within a millisecond to a suspended machine. Everything
// comes from one seed, so a run can be replayed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "game_state.h"

struct KeyChange {
    int virtualKey;
    bool down;
};

// How long frames mostly last: a desktop at 60 frames a second, or a slow
// machine at some 12 (which also gets through a game in fewer frames).
enum class FramePace { DESKTOP, SLOW };

class SoakPlayer {
public:
    SoakPlayer(uint64_t seed, FramePace pace) : dice_(seed), pace_(pace) {}

    // The key changes to make before the next frame, given the state after
    // the last one.
    void ChooseKeys(const GameState& g, std::vector<KeyChange>& changes);
    // The next frame's length in milliseconds.
    uint32_t ChooseFrameMilliseconds();
    // A value for the game's generator, drawn from the same seed (the game
    // seeds it from the calendar, which would make a run unrepeatable).
    unsigned ChooseGameSeed() { return (unsigned)dice_(); }
    // True now and then: for switches that are rare (the display mode).
    bool OneIn(uint32_t n) { return dice_() % n == 0; }

    bool IsDown(int virtualKey) const { return down_[virtualKey & 0xFF]; }

private:
    std::mt19937_64 dice_;
    FramePace pace_;
    bool down_[256] = {};
};

// Counts each scene as it is entered.
struct SceneVisits {
    long count[7] = {};
    Scene last = -1;
    void See(Scene s) {
        if (s != last && s >= 0 && s <= 6) ++count[s];
        last = s;
    }
};
