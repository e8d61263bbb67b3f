/*
 * Checks the MIDI file parser on byte arrays built in memory, with no sound output or fixture.
 * Accepted files are parsed into a song whose events are reduced to tick, status and first value,
 * then compared in order with a list written by hand. Timing is checked through the song's length
 * and its tick units. Malformed files only need to be refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "midi_file.h"
#include "midi_writer.h"

using namespace miditest;
using dmusic::MidiEvent;
using dmusic::MidiSong;

namespace {

bool Parse(const std::vector<uint8_t>& bytes, MidiSong& song) {
    return dmusic::ParseMidiFile(bytes.data(), bytes.size(), song);
}

struct Seen {
    uint32_t tick;
    int status;  // 0 for a tempo change
    int data1;   // the tempo for a tempo change
};

// Tempo changes get status 0, which no channel message can have, since those start at 0x80. The
// second data byte is dropped, so a test that cares about it must look at the song itself.
std::vector<Seen> Events(const MidiSong& song) {
    std::vector<Seen> out;
    for (const MidiEvent& e : song.events) {
        if (e.kind == dmusic::MIDI_TEMPO)
            out.push_back({e.tick, 0, int(e.microsecondsPerQuarter)});
        else
            out.push_back({e.tick, e.status, e.data1});
    }
    return out;
}

// Sizes are compared first, so the loop never reads past the end of the expected list.
MATCHER_P(EventsAre, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (arg[i].tick != expected[i].tick || arg[i].status != expected[i].status ||
            arg[i].data1 != expected[i].data1)
            return false;
    return true;
}

}  // namespace

TEST(MidiFile, RunningStatusSkippedMetaAndSysexAndTheEndOfTrackTime) {
    Track t;
    t.At(0, {0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'});        // track name: skipped
    t.At(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});   // GM on: skipped
    // The second message has no status byte and takes over 0x90 from the one before, at tick 0 +
    // 10.
    t.At(0, {0x90, 60, 100}).At(10, {62, 100});            // running status
    t.At(10, {60, 0});                                     // still running: a note off
    t.At(5, {0xC1, 5}).At(0, {6});                         // running one-byte message
    t.End(100);
    MidiSong song;
    ASSERT_TRUE(Parse(File(0, 96, {t}), song));
    EXPECT_EQ(song.ticksPerQuarter, 96u);
    // The end-of-track delta counts too: 10 + 10 + 5 + 100 = 125, though the last event is at 25.
    EXPECT_EQ(song.lengthTicks, 125u);
    std::vector<Seen> want = {{0, 0x90, 60}, {10, 0x90, 62}, {20, 0x90, 60},
                              {25, 0xC1, 5}, {25, 0xC1, 6}};
    EXPECT_THAT(Events(song), EventsAre(want));
    // A note-on with velocity 0 means note off; the parser keeps it as 0x90 and leaves the meaning
    // to the velocity.
    EXPECT_EQ(song.events[2].data2, 0);
}

TEST(MidiFile, TracksMergeByTimeThenTrackOrderAndTheLongestTrackSetsTheLength) {
    Track conductor;
    conductor.Tempo(0, 400000).Tempo(480, 300000).End(0);
    Track a;
    a.NoteOn(240, 0, 60).NoteOn(240, 0, 61).End(960);
    Track b;
    b.NoteOn(0, 1, 70).NoteOn(480, 1, 71).End(1000);
    MidiSong song;
    // An unknown chunk between tracks is passed over.
    std::vector<uint8_t> bytes = File(1, 480, {conductor, a});
    std::vector<uint8_t> junk = {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2};
    bytes.insert(bytes.end(), junk.begin(), junk.end());
    // Built as a whole file to get the track chunk, then stripped of its 14 header bytes: 8 of
    // chunk name and length, 6 of data.
    std::vector<uint8_t> third = File(0, 480, {b});
    bytes.insert(bytes.end(), third.begin() + 14, third.end());
    // The low byte of the big-endian track count, which File had set to 2.
    bytes[11] = 3;  // three tracks
    ASSERT_TRUE(Parse(bytes, song));
    // The tracks end at 480, 240 + 240 + 960 = 1440 and 480 + 1000 = 1480, so the last one sets
    // the length.
    EXPECT_EQ(song.lengthTicks, 1480u);
    // Three events share tick 480 and keep their track order: the tempo first, then key 61, then
    // key 71.
    std::vector<Seen> want = {{0, 0, 400000},    {0, 0x91, 70},     {240, 0x90, 60},
                              {480, 0, 300000},  {480, 0x90, 61},   {480, 0x91, 71}};
    EXPECT_THAT(Events(song), EventsAre(want));
}

TEST(MidiFile, SmpteDivisionGivesTicksPerSecond) {
    Track t;
    t.End(10);
    MidiSong song;
    // The high byte 0xE7 is -25 as a signed byte and the low byte 0x28 is 40, so 25 * 40 = 1000
    // ticks per second. Ticks per quarter stays 0 because tempo plays no part.
    ASSERT_TRUE(Parse(File(0, 0xE728, {t}), song));  // -25 frames per second, 40 ticks each
    EXPECT_EQ(song.ticksPerQuarter, 0u);
    EXPECT_DOUBLE_EQ(song.ticksPerSecond, 1000.0);
}

TEST(MidiFile, RejectsWhatIsNotAStandardMidiFile) {
    Track good;
    good.NoteOn(0, 0, 60).End(10);
    // Puts raw bytes in a track under a valid header, so that only the track's content can be the
    // reason for refusal.
    auto withTrack = [](std::initializer_list<uint8_t> data) {
        Track t;
        t.Raw(data);
        return File(0, 96, {t});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"wrong magic", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}},
        {"format 2", File(2, 96, {good})},
        {"format 0 with two tracks", File(0, 96, {good, good})},
        {"no tracks", File(1, 96, {})},
        {"division 0", File(0, 0, {good})},
        {"fewer track chunks than announced", [&] {
             // The header now announces two tracks while one chunk follows.
             auto b = File(1, 96, {good});
             b[11] = 2;
             return b;
         }()},
        {"track longer than the file", [&] {
             // The chunk's length still counts the two bytes cut off here.
             auto b = File(0, 96, {good});
             b.resize(b.size() - 2);
             return b;
         }()},
        {"message cut short", withTrack({0x00, 0x90, 60})},
        {"data byte without a status", withTrack({0x00, 60, 100})},
        {"running status after a meta event", withTrack({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 100})},
        {"delta time of five bytes", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00})},
        {"meta event longer than its track", withTrack({0x00, 0xFF, 0x01, 0x10, 'a'})},
        {"status byte in the data", withTrack({0x00, 0x90, 60, 0x90})},
    };
    for (const Case& c : cases) {
        // A fresh song for each case, so nothing parsed from one can affect the next; the label
        // tells which case failed.
        MidiSong song;
        EXPECT_FALSE(Parse(c.bytes, song)) << c.what;
    }
}
