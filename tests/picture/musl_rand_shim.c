// Preloaded into the Linux game by the page's picture test, so that it plays
// the same game as the browser build: srand and rand become those of
// Emscripten's C library, musl (time() is picture_time.c's). Its RAND_MAX is
// glibc's, 2^31 - 1, so its draws go to NextRandom as they are.
#include <stdint.h>
#include <stdlib.h>

// One generator for the process, as in musl; unseeded it is srand(1)'s.
static uint64_t seed;

void srand(unsigned s) { seed = s - 1; }

int rand(void) {
    seed = 6364136223846793005ULL * seed + 1;
    return (int)(seed >> 33);
}
