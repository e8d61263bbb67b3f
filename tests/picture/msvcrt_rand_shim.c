// Preloaded into the Linux game by the Windows picture test, so that it plays
// the same game as the Windows build did: srand and rand become the Windows C
// runtime's generator (time() is picture_time.c's).
#include <stdint.h>
#include <stdlib.h>

// The runtime keeps one generator per thread, starting from seed 1.
static _Thread_local uint32_t holdrand = 1;

// glibc's RAND_MAX is 2^31 - 1 and NextRandom keeps the top 15 of its 31
// bits: the runtime's 15-bit result goes there.
enum { SHIFT_TO_GLIBC_RANGE = 16 };

void srand(unsigned seed) { holdrand = seed; }

int rand(void) {
    holdrand = holdrand * 214013u + 2531011u;
    return (int)(((holdrand >> 16) & 0x7FFF) << SHIFT_TO_GLIBC_RANGE);
}
