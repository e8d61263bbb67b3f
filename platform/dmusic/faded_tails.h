// Voices in their release that have faded far below hearing are ended
// early: instruments such as the harp ring on for seconds at levels no one
// hears, and every voice costs synthesis time.
#pragma once

#include <cstdint>
#include <unordered_map>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_voice_t fluid_voice_t;

namespace dmusic {

// How far below its loudest a released voice has surely fallen before it is
// ended, in decibels. A voice that loud sounds among others at least as loud
// as it was, so 48 dB down it is covered: ending it changes the mix by some
// 60 dB (measured on the game's pieces).
constexpr double TAIL_CUT_DB = 48.0;

class FadedTails {
public:
    // Looks at the voices sounding now (frame: the output's position) and
    // ends those whose release has surely taken them TAIL_CUT_DB down.
    void Sweep(fluid_synth_t* synth, int64_t frame);
    void Clear() { released_.clear(); }

private:
    struct Released {
        unsigned id;
        int64_t since;  // the frame it was first seen released
    };
    std::unordered_map<fluid_voice_t*, Released> released_;
};

// While off, no tail is ended (for the tests that compare).
void SetTailCut(bool on);
bool TailCut();

}  // namespace dmusic
