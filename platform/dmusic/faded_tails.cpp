#include "faded_tails.h"

#include <fluidsynth.h>

#include <atomic>
#include <cmath>

#include "sequencer.h"

namespace dmusic {

namespace {

// The synthesizer's release falls by 96 dB over the release time, from the
// level the voice had at its release, which is at most its loudest: after a
// share TAIL_CUT_DB / 96 of that time it is at least TAIL_CUT_DB down.
constexpr double RELEASE_RANGE_DB = 96.0;
// The rest fades out in 20 ms (in timecents), too fast to ring, too slow to
// click, from a level far below hearing.
constexpr float QUICK_RELEASE = -6774.0f;
constexpr int MAX_VOICES = 256;
// Only long releases are worth ending early; short ones end by themselves.
constexpr double LONG_RELEASE_SECONDS = 1.0;

std::atomic<bool> tailCut{true};

}  // namespace

void SetTailCut(bool on) { tailCut = on; }
bool TailCut() { return tailCut.load(); }

void FadedTails::Sweep(fluid_synth_t* synth, int64_t frame) {
    fluid_voice_t* voices[MAX_VOICES + 1] = {};
    fluid_synth_get_voicelist(synth, voices, MAX_VOICES, -1);
    std::unordered_map<fluid_voice_t*, Released> seen;
    for (int i = 0; i < MAX_VOICES && voices[i]; ++i) {
        fluid_voice_t* v = voices[i];
        if (!fluid_voice_is_playing(v) || fluid_voice_is_on(v) || fluid_voice_is_sustained(v) ||
            fluid_voice_is_sostenuto(v))
            continue;
        unsigned id = fluid_voice_get_id(v);
        auto known = released_.find(v);
        Released r{id, frame};
        if (known != released_.end() && known->second.id == id) r = known->second;
        double releaseSeconds = std::exp2(fluid_voice_gen_get(v, GEN_VOLENVRELEASE) / 1200.0);
        double fadedSeconds = static_cast<double>(frame - r.since) / OUTPUT_RATE;
        if (TailCut() && releaseSeconds >= LONG_RELEASE_SECONDS &&
            fadedSeconds * RELEASE_RANGE_DB >= TAIL_CUT_DB * releaseSeconds) {
            fluid_voice_gen_set(v, GEN_VOLENVRELEASE, QUICK_RELEASE);
            fluid_voice_update_param(v, GEN_VOLENVRELEASE);
        }
        seen[v] = r;
    }
    released_.swap(seen);
}

}  // namespace dmusic
