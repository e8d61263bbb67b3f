// How long a soak runs and from which seed: --frames=N and --seed=S on the
// command line, or TIDEMARK_SOAK_FRAMES and TIDEMARK_SOAK_SEED in the
// environment (the command line wins); "--seed=random" picks one from the
// clock. Without either, the short form with a fixed seed.
#pragma once

#include <cstdint>
#include <string>

#include "soak_player.h"

struct SoakSettings {
    long frames;
    uint64_t seed;
};

SoakSettings SoakSettingsFor(long defaultFrames);

// Reads the soak's own arguments (gtest has taken its own out already).
void ReadSoakArguments(int argc, char** argv);

// The fewest entries of each scene a run of this length must show.
long MinimumSceneVisits(long frames);

// The line to print when a run fails: how to run it again.
std::string ReplayHint(const char* binary, const SoakSettings& s, long frame);

// One line of figures for the log.
std::string VisitSummary(const SceneVisits& v);
