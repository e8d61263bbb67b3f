#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game_random.h"

namespace {

// The deployment masks and the targeting's products rely on 15-bit draws
// whatever the C library's own range, and on seeding through srand.
TEST(RandomDraw, DrawsSpanExactlyZeroTo32767AndFollowTheSeed) {
    std::srand(2024);
    int32_t low = 32767, high = 0;
    long odd = 0;
    constexpr long DRAWS = 1000000;
    for (long i = 0; i < DRAWS; ++i) {
        const int32_t r = NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        low = std::min(low, r);
        high = std::max(high, r);
        odd += r & 1;
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
    EXPECT_NEAR((double)odd / DRAWS, 0.5, 0.01) << "the targeting decides on the lowest bit";

    std::srand(7);
    const int32_t a = NextRandom(), b = NextRandom();
    std::srand(7);
    EXPECT_EQ(NextRandom(), a);
    EXPECT_EQ(NextRandom(), b);
}

}  // namespace
