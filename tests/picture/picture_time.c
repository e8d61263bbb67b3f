// The clock of the picture tests' preloaded generators: time() returns the
// second the other build was seeded in (TIDEMARK_PICTURE_TIME), when that is
// set, so that the Linux game's srand(time(nullptr)) seeds the same game.
#include <stdlib.h>
#include <time.h>

time_t time(time_t* out) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    time_t result = now.tv_sec;
    const char* fixed = getenv("TIDEMARK_PICTURE_TIME");
    if (fixed) result = (time_t)strtoll(fixed, NULL, 10);
    if (out) *out = result;
    return result;
}
