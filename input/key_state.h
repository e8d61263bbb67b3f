// Once-per-frame polling of the keys the game reads into four-valued states.
#pragma once

#include <cstdint>

typedef int32_t KeyState;

enum : KeyState {
    KS_IDLE = 0,      // up now, and up at the previous poll
    KS_PRESSED = 1,   // down now, and the slot was idle at the previous poll
    KS_RELEASED = 2,  // up now, and down at the previous poll
    KS_HELD = 3,      // down now, and the slot was not idle at the previous poll
};

// Samples one key and moves its slot on by one poll.
void PollKey(int32_t virtualKey, KeyState& slot);

// Samples every key the game reads, in the order of their slots in GameState.
void PollKeyboard();
