// The shim makes the game's draws on Linux those of the Windows build: run
// with it preloaded and TIDEMARK_PICTURE_TIME=1797635698 (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "game_random.h"

namespace {

// The Windows runtime's first draws after srand(1), as its rand returns them.
constexpr int32_t WINDOWS_DRAWS_FROM_SEED_1[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};

TEST(MsvcrtRandShim, NextRandomGivesTheWindowsDraws) {
    std::srand(1);
    for (int32_t expected : WINDOWS_DRAWS_FROM_SEED_1) EXPECT_EQ(NextRandom(), expected);
}

TEST(MsvcrtRandShim, TimeIsTheGivenSecondAndSeedsTheSameGame) {
    std::time_t stored = 0;
    EXPECT_EQ(std::time(&stored), (std::time_t)1797635698);
    EXPECT_EQ(stored, (std::time_t)1797635698);

    // The placement's seeding, twice: the same draws each time.
    int32_t first[16], second[16];
    std::srand((unsigned)std::time(nullptr));
    for (int32_t& d : first) d = NextRandom();
    std::srand((unsigned)std::time(nullptr));
    for (int32_t& d : second) d = NextRandom();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(first[i], second[i]) << "draw " << i;
        EXPECT_GE(first[i], 0);
        EXPECT_LE(first[i], 32767);
    }
}

}  // namespace
