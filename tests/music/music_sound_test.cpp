/*
 * Plays two half-second MIDI pieces through the music functions and judges the rendered audio by
 * its peak in a time window or by when sharp strokes begin. SetUp loads both pieces and waits for
 * the instruments, so nothing the MusicSound tests play is held up by loading. Successive Render
 * calls carry on the same output, which lets a test stop or restart a piece between two of them.
 * The last test leaves out that wait and holds the instruments back.
 */
#include "music_fixture.h"

using namespace miditest;

namespace {

// Strokes of a wood block at 0 and 0.25 s of a 0.5 s piece.
std::vector<uint8_t> Strokes() {
    Track t;
    // The first argument is the ticks since the previous event, TPQ ticks lasting 0.5 s. 60 + (TPQ
    // / 2 - 60) puts the second stroke at TPQ / 2, and the closing rest fills the piece to TPQ, so
    // looped strokes stay 0.25 s apart.
    t.NoteOn(0, DRUM_CHANNEL, WOOD_BLOCK, 127).NoteOff(60, DRUM_CHANNEL, WOOD_BLOCK);
    t.NoteOn(TPQ / 2 - 60, DRUM_CHANNEL, WOOD_BLOCK, 127).NoteOff(60, DRUM_CHANNEL, WOOD_BLOCK);
    t.End(TPQ / 2 - 60);
    return File(0, TPQ, {t});
}

// The samples are interleaved stereo, hence i / 2 for the frame. `last` moves with every loud
// sample, so a ringing stroke counts once; a new hit needs more than 4410 frames (0.1 s) since the
// last loud one.
std::vector<double> Hits(const std::vector<float>& audio) {
    std::vector<double> hits;
    // Far enough back that a stroke in frame 0 counts: 0 + 44100 > 4410.
    long last = -44100;
    for (size_t i = 0; i < audio.size(); ++i) {
        if (std::fabs(audio[i]) <= 0.15f) continue;
        long frame = static_cast<long>(i / 2);
        if (frame - last > 4410) hits.push_back(frame / 44100.0);
        last = frame;
    }
    return hits;
}

void ExpectHitsNear(const std::vector<double>& hits, const std::vector<double>& expected) {
    // Stops before the loop can index past the shorter vector, but returns from this helper only:
    // the calling test goes on.
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i], expected[i], 0.004) << i;
}

}  // namespace

class MusicSound : public MusicFixture {
protected:
    void SetUp() override {
        MusicFixture::SetUp();
        WriteSound("title.mid", HeldChord(1));  // 0.5 s
        WriteSound("select.mid", Strokes());
        ASSERT_EQ(InitMusic(), 1);
        ASSERT_EQ(LoadMusic(BGM_TITLE, "Sound/title.mid"), 1);
        ASSERT_EQ(LoadMusic(BGM_SELECT, "Sound/select.mid"), 1);
        // The tests time their sounds from the moment the instruments are there.
        ASSERT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    }
};

TEST_F(MusicSound, ALoopedPieceSoundsBeyondItsLengthUntilStopped) {
    PlayMusic(BGM_TITLE, 1, 0);
    std::vector<float> audio = Render(3.0);
    for (double t = 0.1; t < 3.0; t += 0.25)
        EXPECT_GT(Peak(audio, t, t + 0.05), AUDIBLE) << "at " << t << " s";
    StopMusic(BGM_TITLE);
    std::vector<float> after = Render(0.5);
    EXPECT_LT(Peak(after, 0.003, 0.5), SILENT);
}

TEST_F(MusicSound, APieceNotLoopedEndsAndFallsSilent) {
    PlayMusic(BGM_TITLE, 0, 0);
    std::vector<float> audio = Render(4.0);
    EXPECT_GT(Peak(audio, 0.1, 0.4), AUDIBLE);
    EXPECT_LT(Peak(audio, 3.5, 4.0), 1e-4f);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).playingPrimary, 0);
}

TEST_F(MusicSound, PlayingAPlayingSlotRestartsItsPiece) {
    PlayMusic(BGM_SELECT, 1, 0);
    ExpectHitsNear(Hits(Render(0.4)), {0.0, 0.25});
    // Had the loop run on, its strokes at 0.5 and 0.75 s would fall at 0.1 and 0.35 s here: as
    // many hits, so only their times show the restart.
    PlayMusic(BGM_SELECT, 1, 0);
    ExpectHitsNear(Hits(Render(0.4)), {0.0, 0.25});
}

TEST_F(MusicSound, TheGamesCuesChangeThePieceAtOnce) {
    // The reset scene's cue, then the title's Space.
    StopMusic(BGM_SELECT);
    PlayMusic(BGM_TITLE, 1, 0);
    Render(0.7);
    StopMusic(BGM_TITLE);
    PlayMusic(BGM_SELECT, 1, 0);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).playingPrimary, 0);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_SELECT]).playingPrimary, 1);
    // The hit at 0.5 s is the first stroke of the loop's second pass.
    ExpectHitsNear(Hits(Render(0.6)), {0.0, 0.25, 0.5});
    // The confirmation's cue: silence.
    StopMusic(BGM_SELECT);
    EXPECT_LT(Peak(Render(0.5), 0.003, 0.5), SILENT);
}

TEST_F(MusicSound, ASecondaryPiecePlaysOverThePrimaryOne) {
    PlayMusic(BGM_TITLE, 1, 0);
    PlayMusic(BGM_SELECT, 1, 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_SELECT]).playingSecondary, 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).playingPrimary, 1);
    Render(0.2);
    StopMusic(BGM_SELECT);
    EXPECT_GT(Peak(Render(0.5), 0.1, 0.5), AUDIBLE);
}

TEST_F(MusicSound, ShutdownStopsTheMusicAndReleasesEverything) {
    PlayMusic(BGM_TITLE, 1, 0);
    PlayMusic(BGM_SELECT, 1, 1);
    Render(0.2);
    ShutdownMusic();
    EXPECT_TRUE(NoMusicObjectsLive());
    EXPECT_FALSE(DmusicTestOutputOpen());
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
        EXPECT_EQ(musicSegments[slot], nullptr);
        EXPECT_EQ(musicSegmentStates[slot], nullptr);
    }
}

using MusicWhileLoading = MusicFixture;

TEST_F(MusicWhileLoading, APieceWaitsForItsInstrumentsAndShutdownDoesNotWaitForThem) {
    WriteSound("title.mid", HeldChord(1));
    DmusicTestHoldSoundFontReading(true);
    ASSERT_EQ(InitMusic(), 1);
    EXPECT_EQ(LoadMusic(BGM_TITLE, "Sound/title.mid"), 1);
    PlayMusic(BGM_TITLE, 1, 0);
    EXPECT_LT(Peak(Render(0.5), 0, 0.5), SILENT);
    // The slot already counts as playing while its piece waits in silence.
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).playingPrimary, 1);
    // Held, the load would never end: the shut-down ends it.
    ShutdownMusic();
    EXPECT_TRUE(NoMusicObjectsLive());
    EXPECT_FALSE(DmusicTestOutputOpen());
}
