#include "game_state.h"

// Static storage: every field starts at zero, so the first frame is the reset.
GameState gameState;
