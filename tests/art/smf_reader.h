// A small standard MIDI file reader for checking the game's pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art_files.h"

namespace art_test {

struct MidiEvent {
  uint32_t tick;     // absolute
  uint8_t status;    // 0xFF for meta events
  uint8_t metaType;  // meta events only
  std::vector<uint8_t> data;
};

struct MidiTrack {
  std::vector<MidiEvent> events;
  bool endsWithEndOfTrack = false;
  uint32_t endTick = 0;
};

struct MidiFile {
  int format = -1;
  int division = 0;  // ticks per quarter note
  std::vector<MidiTrack> tracks;
  std::string error;

  static MidiFile Parse(const Bytes& file);
};

}  // namespace art_test
