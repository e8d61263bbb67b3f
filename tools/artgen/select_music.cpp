// The selection piece: calm and expectant, in A minor. A flute over a harp's
// rising arpeggios and soft strings; each half ends on the suspended
// dominant, the last bar leading straight back into the first.
#include <algorithm>
#include <array>
#include <vector>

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
      // Four-tone chords leave their root to the harp and the bass.
      std::vector<int> tones = Voicing(bc.chord, 64);
      if (tones.size() > 3) {
        tones.erase(std::find_if(tones.begin(), tones.end(), [&](int p) { return p % 12 == bc.chord.root; }));
      }
      // Strings hold a tone the last chord shares with this one rather than
      // bowing it again: a smoother line, and no ringing tail beneath it.
      for (int p : tones) {
        auto held = std::find_if(strings.notes.begin(), strings.notes.end(), [&](const Note& n) {
          return n.pitch == p && n.tick + n.length == bc.tick;
        });
        if (held != strings.notes.end())
          held->length += bc.length;
        else
          strings.notes.push_back({bc.tick, bc.length, p, 52});
      }

      // Harp: root, fifth and tenth climbing in dotted quarters over a whole
      // bar (root and fifth in quarters over a half bar). A harp string
      // rings for seconds; a few strokes keep the rising figure without
      // piling up a wash of ringing strings.
      int root = RootAtOrAbove(bc.chord, 45);
      int third = root + bc.chord.intervals[1];
      int fifth = root + bc.chord.intervals[2];
      const int eighth = TICKS_PER_QUARTER / 2;
      if (bc.length == TICKS_PER_BAR) {
        harp.notes.push_back({bc.tick, 3 * eighth, root, 66});
        harp.notes.push_back({bc.tick + 3 * eighth, 3 * eighth, fifth, 56});
        harp.notes.push_back({bc.tick + 6 * eighth, 2 * eighth, third + 12, 58});
      } else {
        harp.notes.push_back({bc.tick, 2 * eighth, root, 66});
        harp.notes.push_back({bc.tick + 2 * eighth, bc.length - 2 * eighth, fifth, 56});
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

    // A short timpani swell on each suspended dominant: four strokes, so
    // that their long ring does not pile up.
    if (bar % 4 == 3) {
      for (int step = 0; step < 4; ++step) {
        timpani.notes.push_back({start + 2 * TICKS_PER_QUARTER + step * 240, 220, 40, 38 + step * 7});
      }
    }
  }

  song.tracks = {flute, harp, strings, bass, timpani, drums};
  return song;
}

}  // namespace artgen
