// The game's one pseudo-random generator: the C library's, seeded with srand.
// The computer's deployment and targeting are its only users.
#pragma once

#include <cstdint>

// The next draw of the C library generator, in 0..32767 whatever the library's
// RAND_MAX, so every draw decides the same as on a 15-bit rand.
int32_t NextRandom();
