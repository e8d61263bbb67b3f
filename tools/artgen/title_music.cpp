// The title piece: a naval march in B-flat (written in C, transposed down a
// tone for the brass). A theme, a minor-key middle, the theme again with
// trombones, and a closing bar on the dominant that leads back to the first
// downbeat when the piece repeats.
#include <array>

#include "music.h"

namespace artgen {

namespace {

constexpr int BARS = 24;

const std::array<const char*, BARS> CHORDS{
    "C",  "C", "F", "C", "Am", "F", "D7",    "G",     // theme
    "Am", "Em", "F", "C", "Dm", "G", "Em/A7", "Dm/G",  // middle
    "C",  "C", "F", "C", "Am", "F", "Dm7",   "G7",    // theme, closing on the dominant
};

const std::array<const char*, 8> THEME{
    "C5q. G4e C5q E5q", "G5h. E5q",         "F5q. E5e D5q C5q", "E5h G4h",
    "A4q. B4e C5q E5q", "F5q. E5e F5q A5q", "G5q. F#5e E5q D5q", "D5h. G4q",
};

const std::array<const char*, 8> MIDDLE{
    "E5q. E5e A5q E5q", "G5q. E5e B4q E5q", "A5q. G5e F5q C5q", "G5h E5q C5q",
    "D5q. E5e F5q A5q", "G5q. F5e E5q D5q", "B4q E5q C#5q E5q", "D5q F5q G5q B4q",
};

const std::array<const char*, 2> CLOSE{"F5q. E5e D5q A4q", "B4q. C5e D5h"};

const char* MelodyBar(int bar) {
  if (bar < 8) return THEME[bar];
  if (bar < 16) return MIDDLE[bar - 8];
  if (bar < 22) return THEME[bar - 16];
  return CLOSE[bar - 22];
}

// One snare figure per bar, a character per sixteenth: A accent, x stroke,
// g ghost, . rest.
const char* SnareBar(int bar) {
  if (bar == BARS - 1) return "A.x.A.x.xxxxxxxx";  // roll back into the top
  if (bar == 15) return "A.x.A.x.AxxxAxAx";
  return "A..gx.x.A..gx.xx";
}

int SnareVelocity(char c, int step, int bar) {
  int v = c == 'A' ? 84 : c == 'x' ? 60 : 38;
  // The last bar's roll swells towards the loop point.
  if (bar == BARS - 1 && step >= 8) v = 56 + (step - 8) * 5;
  return v;
}

}  // namespace

Song MakeTitleSong() {
  Song song;
  song.name = "Tidemark title march";
  song.bpm = 116;
  song.bars = BARS;
  song.transpose = -2;

  Track trumpet{"Trumpet", 0, 56, 104, 64, 48, {}};
  Track horns{"Horns", 1, 60, 88, 44, 52, {}};
  Track strings{"Strings", 2, 48, 92, 84, 56, {}};
  Track tuba{"Tuba", 3, 58, 96, 58, 40, {}};
  Track trombone{"Trombones", 4, 57, 84, 76, 48, {}};
  Track timpani{"Timpani", 5, 47, 90, 54, 44, {}};
  Track drums{"Drums", DRUM_CHANNEL, 0, 88, 64, 36, {}};

  for (int bar = 0; bar < BARS; ++bar) {
    const int start = bar * TICKS_PER_BAR;
    const bool middle = bar >= 8 && bar < 16;
    const bool reprise = bar >= 16;

    AddLine(trumpet, start, MelodyBar(bar), middle ? 88 : reprise ? 100 : 94, 0.88f);
    if (reprise) {
      // Trombones double the theme an octave down.
      Track octave{"", 0, 0, 0, 0, 0, {}};
      AddLine(octave, start, MelodyBar(bar), 78, 0.9f);
      for (Note n : octave.notes) trombone.notes.push_back({n.tick, n.length, n.pitch - 12, n.velocity});
    }

    for (const BarChord& bc : ChordsOfBar(CHORDS[bar], bar)) {
      // Strings hold the harmony; horns answer on the off-beats.
      for (int p : Voicing(bc.chord, 66)) strings.notes.push_back({bc.tick, bc.length, p, middle ? 62 : 56});
      if (reprise) {
        int top = Voicing(bc.chord, 78).back();
        strings.notes.push_back({bc.tick, bc.length, top, 54});
      }
      for (int beat = 1; beat < bc.length / TICKS_PER_QUARTER; beat += 2) {
        for (int p : Voicing(bc.chord, 60)) {
          horns.notes.push_back({bc.tick + beat * TICKS_PER_QUARTER, TICKS_PER_QUARTER / 2 + 60, p, 62});
        }
      }
      // Tuba: root on the strong beat, fifth on the next.
      int root = RootAtOrAbove(bc.chord, 34);
      int beats = bc.length / TICKS_PER_QUARTER;
      for (int beat = 0; beat < beats; beat += 2) {
        int pitch = (beat / 2) % 2 == 0 ? root : root + 7 - (root + 7 > 52 ? 12 : 0);
        tuba.notes.push_back({bc.tick + beat * TICKS_PER_QUARTER, TICKS_PER_QUARTER - 40, pitch, beat == 0 ? 90 : 80});
      }
    }

    // Timpani mark the phrase starts and roll up the last bar.
    if (bar % 4 == 0) {
      int root = RootAtOrAbove(ChordsOfBar(CHORDS[bar], bar)[0].chord, 41);
      timpani.notes.push_back({start, TICKS_PER_QUARTER, root, 92});
    }
    if (bar == BARS - 1) {
      for (int step = 0; step < 16; ++step) {
        timpani.notes.push_back({start + step * 120, 110, 43, 50 + step * 3});
      }
    }

    const char* snare = SnareBar(bar);
    for (int step = 0; step < 16; ++step) {
      if (snare[step] == '.') continue;
      drums.notes.push_back({start + step * 120, 100, 38, SnareVelocity(snare[step], step, bar)});
    }
    drums.notes.push_back({start, 200, 36, 88});
    drums.notes.push_back({start + 2 * TICKS_PER_QUARTER, 200, 36, 74});
    if (bar % 8 == 0) drums.notes.push_back({start, 400, 49, 80});
  }

  song.tracks = {trumpet, horns, strings, tuba, trombone, timpani, drums};
  return song;
}

}  // namespace artgen
