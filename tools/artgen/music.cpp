/*
 * Turns note text and chord symbols into notes at absolute ticks, and packs a finished song into a
 * MIDI file. AddLine and the chord helpers serve the code that composes a piece; EncodeSmf later
 * expands each note into an on and an off event. TrackChunk sorts those events and only then
 * converts ticks to the deltas the format stores, so notes may be added to a track in any order.
 * Unknown letters or chords, and notes outside the piece, throw std::runtime_error.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

int PitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: throw std::runtime_error(std::string("bad note letter ") + letter);
  }
}

// With 480 ticks to the quarter every length divides evenly, even a dotted sixteenth: 120 + 60 =
// 180.
int LengthTicks(char letter) {
  switch (letter) {
    case 'w': return 4 * TICKS_PER_QUARTER;
    case 'h': return 2 * TICKS_PER_QUARTER;
    case 'q': return TICKS_PER_QUARTER;
    case 'e': return TICKS_PER_QUARTER / 2;
    case 's': return TICKS_PER_QUARTER / 4;
    default: throw std::runtime_error(std::string("bad length ") + letter);
  }
}

}  // namespace

// Reads the text in one pass without looking back. "C5q." becomes pitch 72 and a length of 480 +
// 240 = 720. The tick moves on by the full written length while legato shortens only the sounding
// part, so articulation never shifts the rhythm.
int AddLine(Track& track, int tick, std::string_view text, int velocity, float legato) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    bool rest = text[i] == 'R';
    int pitch = 0;
    if (rest) {
      ++i;
    } else {
      int pc = PitchClass(text[i++]);
      if (i < text.size() && text[i] == '#') pc += 1, ++i;
      if (i < text.size() && text[i] == 'b') pc -= 1, ++i;
      int octave = text[i++] - '0';
      // Octave 4 starts at 60, so "Bb3" is 12 * 4 + 10 = 58. The pitch class is deliberately left
      // unwrapped: "Cb4" gives 60 - 1 = 59, the B just below.
      pitch = 12 * (octave + 1) + pc;
    }
    int length = LengthTicks(text[i++]);
    if (i < text.size() && text[i] == '.') length += length / 2, ++i;
    if (!rest) {
      // Downbeats a little stronger, off-beats a little lighter.
      int inBar = tick % TICKS_PER_BAR;
      // At velocity 78 the bar's first beat plays at 84, its third at 81, the other beats at 78
      // and anything between beats at 74.
      int accent = inBar == 0 ? 6 : inBar == 2 * TICKS_PER_QUARTER ? 3 : inBar % TICKS_PER_QUARTER ? -4 : 0;
      int sounding = std::max(30, static_cast<int>(std::lround(static_cast<float>(length) * legato)));
      track.notes.push_back({tick, sounding, pitch, std::clamp(velocity + accent, 1, 127)});
    }
    tick += length;
  }
  return tick;
}

// The symbol must not be empty. Whatever follows the root and its accidental must match a quality
// exactly, with nothing left over meaning a major triad.
Chord ParseChord(std::string_view s) {
  Chord chord;
  size_t i = 0;
  chord.root = PitchClass(s[i++]);
  if (i < s.size() && s[i] == '#') chord.root += 1, ++i;
  // Adding 11 lowers by a semitone without going negative before the modulo: "Bb" gives 11 + 11 =
  // 22, then 10.
  if (i < s.size() && s[i] == 'b') chord.root += 11, ++i;
  chord.root %= 12;
  std::string_view quality = s.substr(i);
  static const std::map<std::string_view, std::vector<int>> qualities{
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},
  };
  auto it = qualities.find(quality);
  if (it == qualities.end()) throw std::runtime_error("bad chord " + std::string(s));
  chord.intervals = it->second;
  return chord;
}

std::vector<int> Voicing(const Chord& chord, int centre) {
  std::vector<int> notes;
  for (int interval : chord.intervals) {
    int pc = (chord.root + interval) % 12;
    // Places each tone in the twelve semitones from centre - 6 to centre + 5. The second modulo is
    // needed because C++ remainders keep the sign of a negative difference. "Am" round 64 gives
    // 69, 60 and 64, sorted to 60, 64, 69.
    int pitch = centre - 6 + ((pc - (centre - 6)) % 12 + 12) % 12;
    notes.push_back(pitch);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

// The result lies in low to low + 11: a root of C with low 45 gives 48, and A gives 45 itself.
int RootAtOrAbove(const Chord& chord, int low) { return low + ((chord.root - low) % 12 + 12) % 12; }

// "Esus4/E" in bar 3 gives Esus4 at tick 5760 and E at 6720, each 960 long. Only the first slash
// splits; a second would reach ParseChord and throw.
std::vector<BarChord> ChordsOfBar(std::string_view symbols, int barIndex) {
  std::vector<BarChord> out;
  size_t slash = symbols.find('/');
  int start = barIndex * TICKS_PER_BAR;
  if (slash == std::string_view::npos) {
    out.push_back({ParseChord(symbols), start, TICKS_PER_BAR});
  } else {
    out.push_back({ParseChord(symbols.substr(0, slash)), start, TICKS_PER_BAR / 2});
    out.push_back({ParseChord(symbols.substr(slash + 1)), start + TICKS_PER_BAR / 2, TICKS_PER_BAR / 2});
  }
  return out;
}

namespace {

// The data is a whole message from its status byte on, without its delta time, which depends on
// the neighbours after sorting.
struct Event {
  int tick;
  int order;  // note-offs before note-ons at the same tick
  std::vector<uint8_t> data;
};

// Splits the value into groups of seven bits, lowest first, then emits them reversed with the top
// bit set on all but the last. 480 is 3 * 128 + 96, written as 0x83 0x60. Five bytes are enough
// for 32 bits.
void PutVarLen(Bytes& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n) out.push_back(buf[--n]);
}

void PutBe(Bytes& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The payload size is written as a single length byte, so payloads must stay below 128 bytes.
std::vector<uint8_t> Meta(uint8_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> d{0xFF, type, static_cast<uint8_t>(payload.size())};
  for (uint8_t b : payload) d.push_back(b);
  return d;
}

std::vector<uint8_t> Text(std::string_view s) { return {s.begin(), s.end()}; }

Bytes TrackChunk(std::vector<Event> events, int endTick) {
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
  Bytes body;
  int last = 0;
  for (const Event& e : events) {
    PutVarLen(body, static_cast<uint32_t>(e.tick - last));
    body.insert(body.end(), e.data.begin(), e.data.end());
    last = e.tick;
  }
  // The end marker waits until endTick, so trailing silence is kept and all tracks end together.
  // No event may lie beyond endTick, or this unsigned difference would wrap.
  PutVarLen(body, static_cast<uint32_t>(endTick - last));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  Bytes chunk{'M', 'T', 'r', 'k'};
  PutBe(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

}  // namespace

Bytes EncodeSmf(const Song& song) {
  const int endTick = song.bars * TICKS_PER_BAR;
  Bytes out{'M', 'T', 'h', 'd'};
  PutBe(out, 6, 4);
  PutBe(out, 1, 2);  // format 1
  PutBe(out, static_cast<uint32_t>(song.tracks.size() + 1), 2);
  PutBe(out, TICKS_PER_QUARTER, 2);

  // MIDI states tempo as microseconds per quarter: 84 bpm gives 714285, stored as the bytes 0A E6
  // 2D.
  const uint32_t tempo = static_cast<uint32_t>(60000000 / song.bpm);
  std::vector<Event> conductor{
      {0, 0, Meta(0x03, Text(song.name))},
      {0, 1, Meta(0x58, {4, 2, 24, 8})},
      {0, 2, Meta(0x51, {static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                         static_cast<uint8_t>(tempo)})},
  };
  Bytes chunk = TrackChunk(conductor, endTick);
  out.insert(out.end(), chunk.begin(), chunk.end());

  for (const Track& track : song.tracks) {
    const uint8_t ch = static_cast<uint8_t>(track.channel);
    // On the drum channel a note number selects an instrument, so transposing it would swap the
    // drums.
    const int shift = track.channel == DRUM_CHANNEL ? 0 : song.transpose;
    // The negative orders sort this setup ahead of every note at tick 0, so the first note already
    // sounds with the right program and volume.
    std::vector<Event> events{
        {0, -6, Meta(0x03, Text(track.name))},
        {0, -5, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(track.program)}},
        {0, -4, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(track.volume)}},
        {0, -3, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(track.pan)}},
        {0, -2, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(track.reverb)}},
        {0, -1, {static_cast<uint8_t>(0xB0 | ch), 93, 0}},
    };
    // A repeated pitch must not be cut by the previous note's release, so
    // each note ends no later than the next start of the same pitch.
    std::vector<Note> notes = track.notes;
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
    // As the notes are sorted by start, the first later match is the nearest one and the search
    // can stop. A note at 0 of length 500 is cut to 480 if its pitch starts again at 480. Two
    // equal pitches on one tick leave the first with length 0, which the check below rejects.
    for (size_t i = 0; i < notes.size(); ++i) {
      for (size_t j = i + 1; j < notes.size(); ++j) {
        if (notes[j].pitch == notes[i].pitch && notes[j].tick < notes[i].tick + notes[i].length) {
          notes[i].length = notes[j].tick - notes[i].tick;
          break;
        }
      }
    }
    for (const Note& n : notes) {
      // A note may end exactly on endTick; its release still sorts before the end marker.
      if (n.tick < 0 || n.length <= 0 || n.tick + n.length > endTick) {
        throw std::runtime_error("note outside the piece in " + track.name);
      }
      const uint8_t pitch = static_cast<uint8_t>(n.pitch + shift);
      events.push_back({n.tick, 1, {static_cast<uint8_t>(0x90 | ch), pitch, static_cast<uint8_t>(n.velocity)}});
      events.push_back({n.tick + n.length, 0, {static_cast<uint8_t>(0x80 | ch), pitch, 0}});
    }
    chunk = TrackChunk(events, endTick);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace artgen
