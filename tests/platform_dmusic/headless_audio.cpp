// The sound tests render by hand and never need a sound card: unless told
// otherwise, SDL opens its dummy audio driver.
#include <cstdlib>

namespace {
const bool headless = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();
}
