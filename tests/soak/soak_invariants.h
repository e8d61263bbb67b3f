// What must hold of the game state after every frame, whatever the keys and
// the frame times were.
#pragma once

#include <string>

#include "game_state.h"

// Empty when every invariant holds after the frame that turned `before` into
// `after`, else a description of the first one broken.
std::string BrokenInvariant(const GameState& before, const GameState& after);
