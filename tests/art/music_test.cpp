// The two pieces: well-formed standard MIDI files with General MIDI voices
// that loop cleanly and last as long as their screens want.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "art_files.h"
#include "smf_reader.h"

namespace art_test {
namespace {

// A file under Sound and the shortest and longest playing time it may have, both limits included.
struct Piece {
  const char* file;
  double minSeconds, maxSeconds;
};

void PrintTo(const Piece& p, std::ostream* os) { *os << p.file; }

class MusicFile : public ::testing::TestWithParam<Piece> {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a parsed file
  // with at least one track.
  void SetUp() override {
    midi_ = MidiFile::Parse(ReadFile(AssetsDir() / "Sound" / GetParam().file));
    ASSERT_EQ(midi_.error, "") << GetParam().file;
    ASSERT_FALSE(midi_.tracks.empty());
  }
  uint32_t EndTick() const {
    uint32_t end = 0;
    for (const MidiTrack& t : midi_.tracks) end = std::max(end, t.endTick);
    return end;
  }
  MidiFile midi_;
};

TEST_P(MusicFile, IsAStandardMidiFileWhoseTracksAllEndTogether) {
  EXPECT_TRUE(midi_.format == 0 || midi_.format == 1);
  EXPECT_GT(midi_.division, 0);
  for (size_t i = 0; i < midi_.tracks.size(); ++i) {
    EXPECT_TRUE(midi_.tracks[i].endsWithEndOfTrack) << "track " << i;
    EXPECT_EQ(midi_.tracks[i].endTick, EndTick()) << "track " << i;
  }
}

TEST_P(MusicFile, EndsOnABarLine) {
  // Walk the time signatures to find where the bars fall.
  uint32_t barStart = 0, barLength = 4u * midi_.division;
  // The second data byte is the power of two of the denominator. With a division of 480, 6/8 is
  // stored as 6, 3 and gives 4 * 480 * 6 / 8 = 1440 ticks.
  std::vector<std::pair<uint32_t, uint32_t>> changes;  // tick, bar length
  for (const MidiTrack& t : midi_.tracks)
    for (const MidiEvent& e : t.events)
      if (e.status == 0xFF && e.metaType == 0x58 && e.data.size() >= 2)
        changes.push_back({e.tick, 4u * midi_.division * e.data[0] / (1u << e.data[1])});
  // The changes were gathered track by track, so they must be put in time order before the walk.
  std::sort(changes.begin(), changes.end());
  for (auto [tick, length] : changes) {
    ASSERT_EQ((tick - barStart) % barLength, 0u) << "time signature off a bar line";
    barStart = tick;
    barLength = length;
  }
  // The last signature must leave at least some music after it; the subtraction below is unsigned
  // and relies on this order.
  EXPECT_GT(EndTick(), barStart);
  EXPECT_EQ((EndTick() - barStart) % barLength, 0u) << "the loop point is not on a bar line";
}

TEST_P(MusicFile, LeavesNoNoteSoundingAndStartsOnTheDownbeat) {
  uint32_t firstNote = UINT32_MAX;
  for (const MidiTrack& t : midi_.tracks) {
    // The map is per track, so a note must be ended in the track that began it.
    std::map<int, int> sounding;  // channel * 128 + key -> count
    for (const MidiEvent& e : t.events) {
      uint8_t kind = e.status & 0xF0;
      // A meta event may have no data at all, so it is left out before data[0] is read.
      if (e.status == 0xFF) continue;
      int key = (e.status & 0x0F) * 128 + e.data[0];
      // A note-on with velocity 0 is a note-off in MIDI and falls through to the branch below.
      if (kind == 0x90 && e.data[1] > 0) {
        ++sounding[key];
        firstNote = std::min(firstNote, e.tick);
      } else if (kind == 0x80 || kind == 0x90) {
        EXPECT_GT(sounding[key], 0) << "note-off without a note at tick " << e.tick;
        --sounding[key];
      }
    }
    for (auto [key, count] : sounding) EXPECT_EQ(count, 0) << "channel " << key / 128 << " key " << key % 128;
  }
  EXPECT_EQ(firstNote, 0u) << "leading silence";
}

TEST_P(MusicFile, LastsTheAskedTime) {
  // Tempo map: microseconds per quarter, 500000 until the first tempo event.
  std::vector<std::pair<uint32_t, uint32_t>> tempos;
  for (const MidiTrack& t : midi_.tracks)
    for (const MidiEvent& e : t.events)
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
        tempos.push_back({e.tick, (uint32_t{e.data[0]} << 16) | (uint32_t{e.data[1]} << 8) | e.data[2]});
  std::sort(tempos.begin(), tempos.end());
  double seconds = 0;
  uint32_t tick = 0, tempo = 500000;
  for (auto [at, value] : tempos) {
    // Each stretch is timed with the tempo in force before the change: at 500000 and a division of
    // 480, 960 ticks last 1 second. A tempo event at tick 0 adds nothing and only replaces the
    // default.
    seconds += double(at - tick) * tempo / midi_.division / 1e6;
    tick = at;
    tempo = value;
  }
  seconds += double(EndTick() - tick) * tempo / midi_.division / 1e6;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(MusicFile, ChoosesAGeneralMidiVoiceBeforeEachMelodicChannelPlays) {
  // Where an event sits in the piece: tick, then track and place in it, so
  // events of one track at the same tick keep their order.
  using Place = std::tuple<uint32_t, size_t, size_t>;
  std::map<int, Place> firstProgram, firstNote;
  for (size_t t = 0; t < midi_.tracks.size(); ++t) {
    const std::vector<MidiEvent>& events = midi_.tracks[t].events;
    for (size_t i = 0; i < events.size(); ++i) {
      const MidiEvent& e = events[i];
      // Only channel messages have a channel in the low four bits; meta and system exclusive
      // events are passed over.
      if (e.status < 0x80 || e.status >= 0xF0) continue;
      int channel = e.status & 0x0F;
      Place place{e.tick, t, i};
      if ((e.status & 0xF0) == 0xC0 && !firstProgram.count(channel)) firstProgram[channel] = place;
      if ((e.status & 0xF0) == 0x90 && e.data[1] > 0 && !firstNote.count(channel)) firstNote[channel] = place;
    }
  }
  int melodic = 0;
  for (auto [channel, note] : firstNote) {
    if (channel == 9) continue;  // the General MIDI drum channel needs no voice
    ++melodic;
    ASSERT_TRUE(firstProgram.count(channel)) << "channel " << channel + 1 << " has no voice";
    const Place& program = firstProgram[channel];
    // At the same tick, a voice chosen in another track does not count, since the order of events
    // between tracks is not fixed.
    bool before = std::get<0>(program) < std::get<0>(note) ||
                  (std::get<0>(program) == std::get<0>(note) && std::get<1>(program) == std::get<1>(note) &&
                   std::get<2>(program) < std::get<2>(note));
    EXPECT_TRUE(before) << "channel " << channel + 1 << " plays before its voice is chosen";
  }
  EXPECT_GE(melodic, 3) << "a piece wants melody, harmony and bass";
}

TEST_P(MusicFile, HasBalancedVelocities) {
  int notes = 0, loud = 0;
  long sum = 0;
  for (const MidiTrack& t : midi_.tracks)
    for (const MidiEvent& e : t.events)
      if ((e.status & 0xF0) == 0x90 && e.status != 0xFF && e.data[1] > 0) {
        ++notes;
        sum += e.data[1];
        loud += e.data[1] > 112;
      }
  ASSERT_GT(notes, 0);
  EXPECT_EQ(loud, 0) << "velocities near the top clip the mix";
  // The mean is cut to a whole number, so the lowest that passes is 36.
  EXPECT_GT(sum / notes, 35);
  EXPECT_LT(sum / notes, 100);
}

// The test names are the file names up to the dot, title and select, as a dot is not allowed in
// one.
INSTANTIATE_TEST_SUITE_P(Pieces, MusicFile,
                         ::testing::Values(Piece{"title.mid", 30.0, 60.0}, Piece{"select.mid", 20.0, 40.0}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, std::string(info.param.file).find('.')); });

}  // namespace
}  // namespace art_test
