// Standard MIDI files (format 0 and 1) read into one time-ordered list of
// the events that sound: channel messages and tempo changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dmusic {

enum MidiEventKind : uint8_t {
    MIDI_CHANNEL = 0,  // status, data1, data2 hold a channel message
    MIDI_TEMPO = 1,    // microsecondsPerQuarter holds the new tempo
};

struct MidiEvent {
    uint32_t tick;
    MidiEventKind kind;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    uint32_t microsecondsPerQuarter;
};

struct MidiSong {
    // Ticks per quarter note for metrical time; for SMPTE time, 0 and
    // ticksPerSecond is set instead.
    uint32_t ticksPerQuarter = 0;
    double ticksPerSecond = 0;
    // The end of the piece: the latest end-of-track time of its tracks.
    uint32_t lengthTicks = 0;
    // Every track merged by time; at equal times the earlier track comes
    // first and a track keeps its own order.
    std::vector<MidiEvent> events;
};

// The default tempo of a standard MIDI file before its first tempo event.
constexpr uint32_t MIDI_DEFAULT_MICROSECONDS_PER_QUARTER = 500000;

// Reads the bytes of a standard MIDI file. Returns false when they are not
// one (bad header, format other than 0 or 1, a missing or truncated track,
// a data byte without a status).
bool ParseMidiFile(const uint8_t* bytes, size_t size, MidiSong& song);

}  // namespace dmusic
