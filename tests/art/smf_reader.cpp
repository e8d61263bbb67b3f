/*
 * Parses a standard MIDI file from memory into tracks of events with absolute ticks. One Cursor
 * reads the header and the track lengths, and a second one, bounded to the track, reads its
 * events, so a damaged track cannot run into the next. Reads past a bound clear ok and give 0, and
 * Parse checks ok after a group of reads instead of after each. The first problem ends parsing and
 * is returned in error.
 */
#include "smf_reader.h"

namespace art_test {

namespace {

struct Cursor {
  const Bytes& b;
  size_t at;
  size_t end;
  bool ok = true;

  uint8_t Byte() {
    if (at >= end) {
      ok = false;
      return 0;
    }
    return b[at++];
  }
  uint32_t Be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Seven bits per byte, high part first, while the top bit is set: 0x81 0x48 is 1 * 128 + 72 =
  // 200. A fourth byte that still continues is an error.
  uint32_t VarLen() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t c = Byte();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    ok = false;
    return v;
  }
};

int DataBytes(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

}  // namespace

MidiFile MidiFile::Parse(const Bytes& file) {
  MidiFile midi;
  Cursor c{file, 0, file.size()};
  if (c.Be(4) != 0x4D546864 || c.Be(4) != 6) return midi.error = "no MThd header", midi;
  midi.format = static_cast<int>(c.Be(2));
  const uint32_t trackCount = c.Be(2);
  const uint32_t division = c.Be(2);
  if (division & 0x8000) return midi.error = "SMPTE timing", midi;
  midi.division = static_cast<int>(division);
  for (uint32_t t = 0; t < trackCount; ++t) {
    if (c.Be(4) != 0x4D54726B) return midi.error = "missing MTrk", midi;
    const uint32_t length = c.Be(4);
    if (!c.ok || c.at + length > file.size()) return midi.error = "track overruns the file", midi;
    Cursor tc{file, c.at, c.at + length};
    c.at += length;
    MidiTrack track;
    uint32_t tick = 0;
    uint8_t running = 0;
    while (tc.ok && tc.at < tc.end) {
      if (track.endsWithEndOfTrack) return midi.error = "events after the end of track", midi;
      // Events store the time since the previous one; the running sum makes it absolute.
      tick += tc.VarLen();
      MidiEvent e{tick, 0, 0, {}};
      uint8_t first = tc.Byte();
      if (first == 0xFF) {
        e.status = 0xFF;
        e.metaType = tc.Byte();
        uint32_t n = tc.VarLen();
        for (uint32_t i = 0; i < n; ++i) e.data.push_back(tc.Byte());
        if (e.metaType == 0x2F) track.endsWithEndOfTrack = true, track.endTick = tick;
      } else if (first == 0xF0 || first == 0xF7) {
        e.status = first;
        uint32_t n = tc.VarLen();
        for (uint32_t i = 0; i < n; ++i) e.data.push_back(tc.Byte());
      } else {
        if (first & 0x80) {
          running = first;
          e.data.push_back(tc.Byte());
        } else {
          // A first byte below 0x80 is already data, and the last channel status applies again.
          if (!running) return midi.error = "data byte without status", midi;
          e.data.push_back(first);
        }
        e.status = running;
        if (DataBytes(running) == 2) e.data.push_back(tc.Byte());
      }
      track.events.push_back(e);
    }
    if (!tc.ok) return midi.error = "truncated track", midi;
    midi.tracks.push_back(track);
  }
  if (!c.ok) midi.error = "truncated file";
  return midi;
}

}  // namespace art_test
