// The SoundFont loads on a thread of its own, from the first Download: what
// plays before it is there, an output closed while it loads, and files that
// are not SoundFonts.
#include "dmusic_fixture.h"

using namespace miditest;

namespace {

// Wood-block strokes at the eighths given (0.25 s each) of a piece that many
// eighths long.
std::vector<uint8_t> StrokesAt(std::initializer_list<uint32_t> eighths, uint32_t length) {
    Track t;
    uint32_t at = 0;
    for (uint32_t e : eighths) {
        t.NoteOn(e * TPQ / 2 - at, DRUM_CHANNEL, WOOD_BLOCK, 127).NoteOff(60, DRUM_CHANNEL, WOOD_BLOCK);
        at = e * TPQ / 2 + 60;
    }
    t.End(length * TPQ / 2 - at);
    return File(0, TPQ, {t});
}

}  // namespace

using SoundFontLoading = DmusicFixture;

TEST_F(SoundFontLoading, APiecePlayedBeforeTheInstrumentsStartsFromItsBeginningOnceTheyAre) {
    DmusicTestHoldSoundFontReading(true);
    // Strokes at 0 and 0.25 s of a 0.75 s loop; a secondary piece with a
    // stroke at 0.5 s is played and stopped while the load waits.
    IDirectMusicSegment8* looped = Load("looped.mid", StrokesAt({0, 1}, 3), false);
    IDirectMusicSegment8* stopped = Load("stopped.mid", StrokesAt({2}, 4), false);
    ASSERT_TRUE(looped && stopped);
    EXPECT_TRUE(DmusicTestSegment(looped).downloaded);
    Play(looped, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
    Play(stopped, DMUS_SEGF_SECONDARY, 0);
    performance->StopEx(stopped, 0, 0);

    std::vector<float> waiting = Render(1.0);
    EXPECT_LT(Peak(waiting, 0, 1.0), SILENT);
    EXPECT_EQ(DmusicTestLoadedSoundFont(), "");
    EXPECT_EQ(DmusicTestSegment(looped).playingPrimary, 1);
    EXPECT_EQ(DmusicTestSegment(stopped).playingSecondary, 0);

    DmusicTestHoldSoundFontReading(false);
    ASSERT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    EXPECT_EQ(DmusicTestLoadedSoundFont(), instruments);
    EXPECT_THAT(Hits(Render(1.0)), HitsAt(std::vector<double>{0, 0.25, 0.75}));
}

TEST_F(SoundFontLoading, ClosingDownWhileTheSoundFontLoadsEndsTheLoad) {
    // An installed SoundFont, megabytes long: its load is still under way
    // when the output closes.
    DmusicTestUseDefaultSoundFontPaths();
    IDirectMusicSegment8* s = Load("piece.mid", HeldChord(4), false);
    ASSERT_NE(s, nullptr);
    for (bool heldMidway : {true, false}) {
        Reopen();
        DmusicTestHoldSoundFontReading(heldMidway);
        ASSERT_EQ(s->Download(performance), S_OK) << heldMidway;
        Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
        // Returns only once the loader has stopped: a load that went on
        // would hang here while held.
        EXPECT_EQ(performance->CloseDown(), S_OK) << heldMidway;
        EXPECT_FALSE(DmusicTestOutputOpen()) << heldMidway;
        EXPECT_FALSE(DmusicTestWaitForSoundFont(0)) << heldMidway;
        EXPECT_TRUE(DmusicTestRender(100).empty()) << heldMidway;
        EXPECT_TRUE(FAILED(s->Download(performance))) << heldMidway;
        DmusicTestHoldSoundFontReading(false);
    }
    // Nothing of the old outputs is in the way of a new one, which loads.
    Reopen();
    ASSERT_EQ(s->Download(performance), S_OK);
    EXPECT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
}

TEST_F(SoundFontLoading, AFileThatIsNotASoundFontLeavesTheOutputSilent) {
    std::vector<uint8_t> real = TestInstruments();
    ASSERT_GT(real.size(), 8192u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"a bare RIFF header", {'R', 'I', 'F', 'F', 0, 0, 0, 0}},
        {"a MIDI file", StrokesAt({0}, 1)},
        {"the first 4 KB of a SoundFont", std::vector<uint8_t>(real.begin(), real.begin() + 4096)},
        {"half a SoundFont", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2)},
    };
    IDirectMusicSegment8* s = Load("piece.mid", StrokesAt({0, 1}, 4), false);
    ASSERT_NE(s, nullptr);
    for (const Case& c : cases) {
        Reopen();
        std::string broken = (dir / "broken.sf2").string();
        Write(broken, c.bytes);
        DmusicTestSetSoundFontPaths({broken});
        // Only the load can tell the file is no SoundFont.
        ASSERT_EQ(s->Download(performance), S_OK) << c.what;
        EXPECT_FALSE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS)) << c.what;
        EXPECT_EQ(DmusicTestLoadedSoundFont(), "") << c.what;
        Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
        EXPECT_LT(Peak(Render(1.0), 0, 1.0), SILENT) << c.what;
        // Once known, later downloads to this output fail.
        EXPECT_TRUE(FAILED(s->Download(performance))) << c.what;
        performance->StopEx(nullptr, 0, 0);
    }
}
