// The selection piece: calm and expectant, in A minor. A flute over a harp's
// rising arpeggios and soft strings; each half ends on the suspended
// dominant, the last bar leading straight back into the first.
#include <array>

#include "music.h"

namespace artgen {

namespace {

constexpr int BARS = 12;

const std::array<const char*, BARS> CHORDS{
    "Am",    "Fmaj7", "Dm7", "Esus4/E", "Am",  "Fmaj7",
    "G",     "Esus4/E", "Fmaj7", "G",   "Dm7", "Esus4/E",
};

const std::array<const char*, BARS> MELODY{
    "A4q. B4e C5q E5q", "E5h. C5q",         "F5h E5e D5e C5q", "B4h G#4h",
    "A4q. B4e C5q E5q", "A5h G5q F5q",      "G5q. F5e E5q D5q", "E5w",
    "C5q. D5e E5q A5q", "G5h. D5q",         "F5q. E5e D5q C5q", "B4h G#4h",
};

}  // namespace

Song MakeSelectSong() {
  Song song;
  song.name = "Tidemark fleet selection";
  song.bpm = 84;
  song.bars = BARS;

  Track flute{"Flute", 0, 73, 96, 70, 60, {}};
  Track harp{"Harp", 1, 46, 92, 42, 60, {}};
  Track strings{"Strings", 2, 49, 86, 88, 64, {}};
  Track bass{"Pizzicato", 3, 45, 94, 58, 44, {}};
  Track timpani{"Timpani", 4, 47, 80, 52, 50, {}};
  Track drums{"Drums", DRUM_CHANNEL, 0, 70, 64, 40, {}};

  for (int bar = 0; bar < BARS; ++bar) {
    const int start = bar * TICKS_PER_BAR;
    AddLine(flute, start, MELODY[bar], 78, 0.97f);

    for (const BarChord& bc : ChordsOfBar(CHORDS[bar], bar)) {
      for (int p : Voicing(bc.chord, 64)) strings.notes.push_back({bc.tick, bc.length, p, 52});

      // Harp: root, fifth, octave, third, climbing and turning back.
      int root = RootAtOrAbove(bc.chord, 45);
      int third = root + bc.chord.intervals[1];
      int fifth = root + bc.chord.intervals[2];
      const int figure[8] = {root, fifth, root + 12, third + 12, fifth + 12, third + 12, root + 12, fifth};
      int steps = bc.length / (TICKS_PER_QUARTER / 2);
      for (int s = 0; s < steps; ++s) {
        harp.notes.push_back({bc.tick + s * TICKS_PER_QUARTER / 2, TICKS_PER_QUARTER / 2, figure[s], s == 0 ? 66 : 54});
      }

      int low = RootAtOrAbove(bc.chord, 33);
      bass.notes.push_back({bc.tick, TICKS_PER_QUARTER / 2, low, 76});
      if (bc.length == TICKS_PER_BAR) {
        bass.notes.push_back({bc.tick + 2 * TICKS_PER_QUARTER, TICKS_PER_QUARTER / 2, low + 7, 66});
      }
    }

    // A soft pulse: a tick on every beat, a low drum at each bar start.
    for (int beat = 0; beat < 4; ++beat) {
      drums.notes.push_back({start + beat * TICKS_PER_QUARTER, 80, 42, beat % 2 == 0 ? 34 : 26});
    }
    drums.notes.push_back({start, 200, 36, 40});

    // Timpani swell on each suspended dominant.
    if (bar % 4 == 3) {
      for (int step = 0; step < 8; ++step) {
        timpani.notes.push_back({start + 2 * TICKS_PER_QUARTER + step * 120, 110, 40, 36 + step * 4});
      }
    }
  }

  song.tracks = {flute, harp, strings, bass, timpani, drums};
  return song;
}

}  // namespace artgen
