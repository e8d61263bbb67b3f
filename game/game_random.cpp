#include "game_random.h"

#include <cstdlib>

namespace {

// Number of bits of a rand() result (RAND_MAX is 2^n - 1 on every library
// we build with).
constexpr int RandBits() {
    int bits = 0;
    for (unsigned long long max = RAND_MAX; max != 0; max >>= 1) ++bits;
    return bits;
}

static_assert(RandBits() >= 15, "the game needs at least 15 random bits per draw");
static_assert(((unsigned long long)RAND_MAX & ((unsigned long long)RAND_MAX + 1)) == 0,
              "RAND_MAX must be one less than a power of two");

}  // namespace

int32_t NextRandom() {
    // Keep the high bits: in glibc's additive generator the low bits are the
    // weakest, and the targeting decides on the lowest one.
    return (int32_t)((unsigned)std::rand() >> (RandBits() - 15));
}
