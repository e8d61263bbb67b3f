#include "sequencer.h"

#include <fluidsynth.h>

#include <cmath>

namespace dmusic {

namespace {

// Positions within this many ticks of an event count as reaching it, so that
// rounding never delays an event by a frame.
constexpr double TICK_EPSILON = 1e-6;
constexpr int DRUM_CHANNEL = 9;

double TicksPerFrame(const Playback& p, double masterTempo) {
    const MidiSong& s = *p.song;
    double ticksPerSecond =
        s.ticksPerQuarter ? s.ticksPerQuarter * 1e6 / p.microsecondsPerQuarter : s.ticksPerSecond;
    return ticksPerSecond * masterTempo / OUTPUT_RATE;
}

void Send(fluid_synth_t* synth, Playback& p, const MidiEvent& e) {
    if (e.kind == MIDI_TEMPO) {
        p.microsecondsPerQuarter = e.microsecondsPerQuarter;
        return;
    }
    int local = e.status & 0x0F;
    int chan = p.channelBase + local;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, chan, e.data1);
        if (p.held[local][e.data1]) --p.held[local][e.data1];
        break;
    case 0x90:
        if (e.data2 == 0) {
            fluid_synth_noteoff(synth, chan, e.data1);
            if (p.held[local][e.data1]) --p.held[local][e.data1];
        } else {
            fluid_synth_noteon(synth, chan, e.data1, e.data2);
            if (p.held[local][e.data1] < 255) ++p.held[local][e.data1];
        }
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, chan, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, chan, e.data1, e.data2);
        if (e.data1 == 64) p.sustain[local] = e.data2 >= 64;
        break;
    case 0xC0:
        fluid_synth_program_change(synth, chan, e.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, chan, e.data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, chan, e.data1 | (e.data2 << 7));
        break;
    }
}

// The end of one pass: every note still on is released, and the sustain
// pedal too, so that nothing of this pass hangs on into the next.
void EndNotes(fluid_synth_t* synth, Playback& p) {
    for (int local = 0; local < 16; ++local) {
        int chan = p.channelBase + local;
        for (int key = 0; key < 128; ++key) {
            if (!p.held[local][key]) continue;
            fluid_synth_noteoff(synth, chan, key);
            p.held[local][key] = 0;
        }
        if (p.sustain[local]) {
            fluid_synth_cc(synth, chan, 64, 0);
            p.sustain[local] = false;
        }
    }
}

}  // namespace

void StartPlayback(fluid_synth_t* synth, Playback& p) {
    for (int local = 0; local < 16; ++local) {
        int chan = p.channelBase + local;
        fluid_synth_cc(synth, chan, 121, 0);  // reset all controllers
        fluid_synth_cc(synth, chan, 64, 0);
        fluid_synth_cc(synth, chan, 7, 100);
        fluid_synth_cc(synth, chan, 10, 64);
        fluid_synth_cc(synth, chan, 11, 127);
        fluid_synth_pitch_bend(synth, chan, 8192);
        fluid_synth_pitch_wheel_sens(synth, chan, 2);
        fluid_synth_set_channel_type(
            synth, chan, local == DRUM_CHANNEL ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_bank_select(synth, chan, local == DRUM_CHANNEL ? 128 : 0);
        fluid_synth_program_change(synth, chan, 0);
    }
    p.next = 0;
    p.tick = 0;
    p.microsecondsPerQuarter = MIDI_DEFAULT_MICROSECONDS_PER_QUARTER;
    for (auto& row : p.held)
        for (auto& n : row) n = 0;
    for (bool& s : p.sustain) s = false;
}

bool DispatchDue(fluid_synth_t* synth, Playback& p) {
    const MidiSong& s = *p.song;
    for (;;) {
        while (p.next < s.events.size() && s.events[p.next].tick <= p.tick + TICK_EPSILON)
            Send(synth, p, s.events[p.next++]);
        if (p.next < s.events.size() || p.tick + TICK_EPSILON < s.lengthTicks) return true;
        EndNotes(synth, p);
        // A piece of no length cannot loop: it plays its events once.
        if (s.lengthTicks == 0 || p.repeatsLeft == 0) return false;
        if (p.repeatsLeft != REPEAT_FOREVER) --p.repeatsLeft;
        // The next pass starts exactly where this one ended, with the part of
        // a frame beyond the end carried over.
        p.tick = p.tick > s.lengthTicks ? p.tick - s.lengthTicks : 0;
        // A pass shorter than the step that ended it (a tiny piece at a
        // tempo of a few microseconds) would be replayed without end within
        // one step: the whole passes the step went past are dropped unheard.
        if (p.tick >= s.lengthTicks) {
            double skipped = std::floor(p.tick / s.lengthTicks);
            p.tick -= skipped * s.lengthTicks;
            if (p.repeatsLeft != REPEAT_FOREVER)
                p.repeatsLeft = skipped >= p.repeatsLeft ? 0 : p.repeatsLeft - (uint32_t)skipped;
        }
        p.next = 0;
        p.microsecondsPerQuarter = MIDI_DEFAULT_MICROSECONDS_PER_QUARTER;
    }
}

int FramesUntilNext(const Playback& p, double masterTempo) {
    const MidiSong& s = *p.song;
    double target = p.next < s.events.size() ? s.events[p.next].tick : s.lengthTicks;
    double frames = std::ceil((target - p.tick - TICK_EPSILON) / TicksPerFrame(p, masterTempo));
    if (!(frames >= 1)) return 1;
    if (frames > 1 << 20) return 1 << 20;
    return static_cast<int>(frames);
}

void Advance(Playback& p, int frames, double masterTempo) {
    p.tick += frames * TicksPerFrame(p, masterTempo);
}

void SilencePlayback(fluid_synth_t* synth, const Playback& p) {
    for (int local = 0; local < 16; ++local) {
        int chan = p.channelBase + local;
        fluid_synth_cc(synth, chan, 64, 0);
        fluid_synth_all_sounds_off(synth, chan);
    }
}

}  // namespace dmusic
