#include <cstring>

#include "music_fixture.h"

using ::testing::ElementsAre;

namespace {

// One organ note of a quarter note, half a second at MIDI's default tempo, with the track ending
// on the same tick as the note.
std::vector<uint8_t> Piece() {
    miditest::Track t;
    t.Program(0, 0, miditest::ORGAN).NoteOn(0, 0, 60).NoteOff(miditest::TPQ, 0, 60).End(0);
    return miditest::File(0, miditest::TPQ, {t});
}

}  // namespace

class MusicSlots : public MusicFixture {
protected:
    void SetUp() override {
        // Comes first: it makes the Sound folder written to below and names the SoundFont before
        // InitMusic.
        MusicFixture::SetUp();
        WriteSound("title.mid", Piece());
        WriteSound("select.mid", Piece());
        ASSERT_EQ(InitMusic(), 1);
    }
};

TEST_F(MusicSlots, NumbersOutsideTheSlotsAreRefused) {
    // A playing piece as witness: the refused calls below must leave its segment and its play
    // untouched.
    ASSERT_EQ(LoadMusic(0, "Sound/title.mid"), 1);
    PlayMusic(0, 1, 0);
    // The nearest numbers outside either end. Loading answers -1 for them, apart from the 0 of a
    // load that failed.
    for (int slot : {-1, int(MUSIC_SLOT_COUNT)}) {
        EXPECT_EQ(LoadMusic(slot, "Sound/select.mid"), -1) << slot;
        PlayMusic(slot, 1, 0);
        StopMusic(slot);
        FreeMusic(slot);
    }
    EXPECT_THAT(Messages(), ElementsAre());
    DmusicTestLiveObjects live = DmusicTestLive();
    EXPECT_EQ(live.segments, 1);
    EXPECT_EQ(live.segmentStates, 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[0]).playingPrimary, 1);
}

TEST_F(MusicSlots, PlayingOrStoppingAnEmptySlotDoesNothing) {
    ASSERT_EQ(LoadMusic(0, "Sound/title.mid"), 1);
    PlayMusic(0, 1, 0);
    PlayMusic(7, 1, 0);
    StopMusic(7);
    FreeMusic(7);
    EXPECT_EQ(musicSegments[7], nullptr);
    EXPECT_EQ(musicSegmentStates[7], nullptr);
    EXPECT_EQ(DmusicTestLive().segmentStates, 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[0]).playingPrimary, 1);
}

TEST_F(MusicSlots, LoadingIntoAUsedSlotFreesTheOldPieceFirst) {
    ASSERT_EQ(LoadMusic(3, "Sound/title.mid"), 1);
    // The instruments load in the background; rendering earlier could give silence.
    ASSERT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    PlayMusic(3, 1, 0);
    // Proves the old piece was sounding, or the silence checked at the end would mean nothing.
    ASSERT_GT(Peak(Render(0.3), 0.1, 0.3), AUDIBLE);

    ASSERT_EQ(LoadMusic(3, "Sound/select.mid"), 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[3]).path, (folder / "Sound" / "select.mid").string());
    // Loading does not start the new piece, so the slot has no segment state until the next
    // PlayMusic.
    EXPECT_EQ(musicSegmentStates[3], nullptr);
    DmusicTestLiveObjects live = DmusicTestLive();
    EXPECT_EQ(live.segments, 1);
    EXPECT_EQ(live.segmentStates, 0);
    // The old piece went with its slot: the output falls silent.
    EXPECT_LT(Peak(Render(0.5), 0.01, 0.5), SILENT);
}

// The mark depends on ".mid" occurring anywhere in the name, in lower case: "title.midi" and
// "a.mid.bak" have it, "title.Mid" does not. All five load and download alike.
TEST_F(MusicSlots, OnlyANameWithLowerCaseMidIsMarkedAsAStandardMidiFile) {
    struct Case {
        const char* file;
        bool standardMidi;
    } cases[] = {
        {"Sound/title.mid", true},
        {"Sound/TITLE.MID", false},
        {"Sound/title.midi", true},
        {"Sound/a.mid.bak", true},
        {"Sound/title.Mid", false},
    };
    for (const Case& c : cases) {
        // Skips "Sound/", which WriteSound adds itself.
        WriteSound(std::strchr(c.file, '/') + 1, Piece());
        EXPECT_EQ(LoadMusic(5, c.file), 1) << c.file;
        DmusicTestSegmentInfo info = DmusicTestSegment(musicSegments[5]);
        EXPECT_EQ(info.standardMidi, c.standardMidi) << c.file;
        EXPECT_TRUE(info.downloaded) << c.file;
    }
}

TEST_F(MusicSlots, ManyPlaysKeepOneSegmentStatePerSlot) {
    ASSERT_EQ(LoadMusic(BGM_TITLE, "Sound/title.mid"), 1);
    ASSERT_EQ(LoadMusic(BGM_SELECT, "Sound/select.mid"), 1);
    for (int i = 0; i < 100; ++i) {
        // The last round has i = 99, so the title's final play asks for looping; that is the play
        // whose repeat count is read below.
        PlayMusic(BGM_TITLE, i % 2, 0);
        PlayMusic(BGM_SELECT, 1, 1);
    }
    EXPECT_EQ(DmusicTestLive().segmentStates, 2);
    EXPECT_NE(musicSegmentStates[BGM_TITLE], nullptr);
    // Each play stopped the one before: one play of each is left.
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).playingPrimary, 1);
    // The select piece was played with a last argument of 1, which makes it a secondary segment
    // beside the title's primary one.
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_SELECT]).playingSecondary, 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).repeats, 0xFFFFFFFFu);
}

TEST_F(MusicSlots, AFileThatCannotBeLoadedIsNamedInTheMessageAndLeavesTheSlotEmpty) {
    std::filesystem::remove(folder / "Sound" / "select.mid");
    EXPECT_EQ(LoadMusic(BGM_SELECT, "Sound/select.mid"), 0);
    EXPECT_THAT(Messages(), ElementsAre(std::string("[Sound/select.mid]のロードに失敗")));
    EXPECT_EQ(musicSegments[BGM_SELECT], nullptr);
    // Playing the slot after the failed load must do nothing, as with a slot never used.
    PlayMusic(BGM_SELECT, 1, 0);
    EXPECT_EQ(musicSegmentStates[BGM_SELECT], nullptr);
    EXPECT_LT(Peak(Render(0.5), 0, 0.5), SILENT);
}

TEST_F(MusicSlots, TheLoadFailureTextIsCutToItsBufferNeverOverrun) {
    // "[", the name, and "]のロードに失敗" (15 bytes in Shift-JIS) fill the
    // 256 bytes with their NUL when the name has 239 bytes.
    const std::string tail = "]のロードに失敗";
    // Holds only when the literals are compiled as Shift-JIS; in UTF-8 the tail would have 22
    // bytes.
    ASSERT_EQ(tail.size(), 15u);
    for (size_t length : {239u, 240u, 600u}) {
        std::string name = "Sound/" + std::string(length - 6, 'x');
        Win32TestClearMessageBoxTexts();
        EXPECT_EQ(LoadMusic(9, name.c_str()), 0);
        ASSERT_EQ(Messages().size(), 1u);
        std::string full = "[" + name + tail;
        // A name of 239 bytes gives 1 + 239 + 15 = 255, shown whole. With 240 the last byte goes,
        // half of a two-byte character; with 600 the cut falls inside the name and the tail is
        // lost.
        EXPECT_EQ(Messages()[0], full.substr(0, 255)) << length;
    }
}

// Unlike a file that cannot be loaded, the slot keeps its segment although the result is 0. The
// second case therefore loads over the segment the first one left.
TEST_F(MusicSlots, FailuresToPrepareOrDownloadAreSilentAndKeepTheSegment) {
    struct Case {
        const char* what;
        void (*arrange)();
    } cases[] = {
        {"SetParam", [] { DmusicTestFail(DMUSIC_TEST_SET_PARAM, true); }},
        {"Download", [] { DmusicTestFail(DMUSIC_TEST_DOWNLOAD, true); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(LoadMusic(2, "Sound/title.mid"), 0) << c.what;
        DmusicTestClearFailures();
        EXPECT_THAT(Messages(), ElementsAre()) << c.what;
        ASSERT_NE(musicSegments[2], nullptr) << c.what;
        EXPECT_FALSE(DmusicTestSegment(musicSegments[2]).downloaded) << c.what;
    }
}

TEST_F(MusicSlots, WithoutASoundFontLoadingFailsSilentlyAndTheGameRunsOn) {
    // InitMusic has already succeeded by now; the lack of a SoundFont shows only in the load.
    DmusicTestSetSoundFontPaths({});
    EXPECT_EQ(LoadMusic(BGM_TITLE, "Sound/title.mid"), 0);
    EXPECT_THAT(Messages(), ElementsAre());
    PlayMusic(BGM_TITLE, 1, 0);
    EXPECT_LT(Peak(Render(0.5), 0, 0.5), SILENT);
    StopMusic(BGM_TITLE);
}
