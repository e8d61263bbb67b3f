// The shim makes the Linux game's draws those of the browser build: run with
// it preloaded and TIDEMARK_PICTURE_TIME=1797635698 (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "game_random.h"

namespace {

// Emscripten 3.1.6's own rand, printed by a program built with
// `emcc -sSINGLE_FILE=1` and run under node: srand(1797635698), eight
// draws; then srand(1), eight draws.
constexpr int BROWSER_DRAWS_FROM_THE_TEST_SECOND[] = {75135564,   300870694, 1822979266, 1439563192,
                                                      1374983428, 11620686,  722003387,  617151133};
constexpr int BROWSER_DRAWS_FROM_SEED_1[] = {0,          740882966, 1616430695, 1708849955,
                                             1669437588, 406334850, 276737754,  1296416700};

TEST(MuslRandShim, ThePlacementsSeedingGivesTheBrowsersDraws) {
    // As the placement seeds: from the fixed second.
    std::srand((unsigned)std::time(nullptr));
    for (int expected : BROWSER_DRAWS_FROM_THE_TEST_SECOND) EXPECT_EQ(std::rand(), expected);
}

TEST(MuslRandShim, NextRandomKeepsTheTop15BitsOfTheBrowsersDraws) {
    std::srand(1);
    for (int expected : BROWSER_DRAWS_FROM_SEED_1) EXPECT_EQ(NextRandom(), expected >> 16);
}

}  // namespace
