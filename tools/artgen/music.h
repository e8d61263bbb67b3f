// Music written as data: notes on tracks of a song, and the standard MIDI
// file encoder for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "image_files.h"

namespace artgen {

constexpr int TICKS_PER_QUARTER = 480;
constexpr int TICKS_PER_BAR = 4 * TICKS_PER_QUARTER;  // every piece is in 4/4
constexpr int DRUM_CHANNEL = 9;

struct Note {
  int tick;
  int length;
  int pitch;
  int velocity;
};

struct Track {
  std::string name;
  int channel = 0;
  int program = 0;  // General MIDI program, 0-based
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  std::vector<Note> notes;
};

struct Song {
  std::string name;
  int bpm = 120;
  int bars = 0;
  int transpose = 0;  // semitones, applied to every track but the drums
  std::vector<Track> tracks;
};

// Appends a line written as tokens such as "C5q." "F#4e" "Bb3h" "Rq":
// pitch (or R for a rest), octave, then w h q e s for the length and an
// optional dot. Notes sound for `legato` of their length. Returns the tick
// after the line.
int AddLine(Track& track, int tick, std::string_view text, int velocity, float legato = 0.92f);

// A chord symbol such as "C", "Am", "D7", "Fmaj7", "Dm7", "Esus4".
struct Chord {
  int root = 0;  // pitch class
  std::vector<int> intervals;
};
Chord ParseChord(std::string_view symbol);

// The chord's tones from low to high, each tone once, in the octave that
// puts it nearest to `centre`.
std::vector<int> Voicing(const Chord& chord, int centre);
// The MIDI pitch of the chord's root in the octave starting at `low`.
int RootAtOrAbove(const Chord& chord, int low);

// A bar's chords: "Am" for the whole bar, "Em/A7" for two halves.
struct BarChord {
  Chord chord;
  int tick;
  int length;
};
std::vector<BarChord> ChordsOfBar(std::string_view symbols, int barIndex);

Bytes EncodeSmf(const Song& song);

Song MakeTitleSong();
Song MakeSelectSong();

}  // namespace artgen
