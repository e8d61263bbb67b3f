/*
 * Settles a soak's length and seed, and words its scene counts and replay command.
 * ReadSoakArguments leaves its finds in two file-level pointers that SoakSettingsFor reads, so it
 * has to run first. The reporting functions work from their parameters alone.
 */
#include "soak_settings.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <unistd.h>

namespace {

// Points into argv, not a copy; null means not given.
const char* framesArgument = nullptr;
const char* seedArgument = nullptr;

const uint64_t DEFAULT_SEED = 20261218;

uint64_t SeedFrom(const char* text) {
    // The process id separates runs started within the same second.
    if (std::strcmp(text, "random") == 0)
        return (uint64_t)std::time(nullptr) * 1000003u + (uint64_t)getpid();
    return std::strtoull(text, nullptr, 10);
}

}  // namespace

void ReadSoakArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) framesArgument = argv[i] + 9;
        if (std::strncmp(argv[i], "--seed=", 7) == 0) seedArgument = argv[i] + 7;
    }
}

SoakSettings SoakSettingsFor(long defaultFrames) {
    SoakSettings s{defaultFrames, DEFAULT_SEED};
    // An empty "--frames=" still hides the environment variable, and the default then stands.
    const char* frames = framesArgument ? framesArgument : std::getenv("TIDEMARK_SOAK_FRAMES");
    const char* seed = seedArgument ? seedArgument : std::getenv("TIDEMARK_SOAK_SEED");
    if (frames && *frames) s.frames = std::atol(frames);
    if (seed && *seed) s.seed = SeedFrom(seed);
    return s;
}

long MinimumSceneVisits(long frames) {
    // A game of random keys takes some four thousand frames: ask for well
    // under half of what a run of this length shows, and for two in any run.
    long m = frames / 10000;
    // 200000 frames ask for 20 visits, anything under 30000 for 2.
    return m < 2 ? 2 : m;
}

std::string ReplayHint(const char* binary, const SoakSettings& s, long frame) {
    std::ostringstream out;
    // The seed is printed as a number, so a "random" run can be repeated too.
    out << "replay with: " << binary << " --seed=" << s.seed << " --frames=" << frame;
    return out.str();
}

std::string VisitSummary(const SceneVisits& v) {
    // Indexed by scene number, like SceneVisits::count.
    static const char* const names[7] = {"reset",      "title",  "fleet size", "placement",
                                         "deployment", "battle", "result"};
    std::ostringstream out;
    for (int s = 0; s < 7; ++s) out << (s ? ", " : "") << names[s] << " " << v.count[s];
    return out.str();
}
