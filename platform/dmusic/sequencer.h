// One playing piece: steps through a song's events at the frame times they
// fall on and sends them to the synthesizer on the piece's own block of 16
// channels.
#pragma once

#include "midi_file.h"

#include <cstdint>
#include <memory>

typedef struct _fluid_synth_t fluid_synth_t;

namespace dmusic {

constexpr int OUTPUT_RATE = 44100;
constexpr uint32_t REPEAT_FOREVER = 0xFFFFFFFFu;

struct Playback {
    uint64_t id = 0;
    uint64_t segmentId = 0;
    std::shared_ptr<const MidiSong> song;
    uint32_t repeatsLeft = 0;  // REPEAT_FOREVER: without end
    bool secondary = false;
    int channelBase = 0;

    size_t next = 0;  // the next event to send
    double tick = 0;  // the position, in the song's ticks
    uint32_t microsecondsPerQuarter = MIDI_DEFAULT_MICROSECONDS_PER_QUARTER;
    uint8_t held[16][128] = {};  // notes sounding, per channel and key
    bool sustain[16] = {};
};

// Prepares the piece's channels for a start from the beginning: controllers,
// programs and pitch bend back to their defaults.
void StartPlayback(fluid_synth_t* synth, Playback& p);

// Sends every event due at the current position. At the end of the piece,
// ends its notes and wraps to the start while repeats are left. Returns
// false once the piece has played to its end.
bool DispatchDue(fluid_synth_t* synth, Playback& p);

// Frames until the next event or the end of the piece (at least 1).
int FramesUntilNext(const Playback& p, double masterTempo);

void Advance(Playback& p, int frames, double masterTempo);

// Silences the piece at once: its notes and their release tails.
void SilencePlayback(fluid_synth_t* synth, const Playback& p);

}  // namespace dmusic
