// With nothing playing and every tail died away, the output pauses and the
// synthesizer is not run; the next piece resumes it and sounds as it would
// on an output just opened.
#include "dmusic_fixture.h"

using namespace miditest;

namespace {

// A bound on rendering while waiting for the pause, far beyond the longest
// tail of the test's instruments.
constexpr double PAUSE_WAIT_SECONDS = 60.0;
constexpr double CHUNK_SECONDS = 0.1;

// One harp note held for a quarter, its string left to ring, with reverb.
std::vector<uint8_t> RingingHarp() {
    Track t;
    t.Program(0, 0, HARP).At(0, {0xB0, 91, 127}).NoteOn(0, 0, 57, 127).NoteOff(TPQ, 0, 57).End(0);
    return File(0, TPQ, {t});
}

// The reverb answers a note some 60 ms after it: before that, a take holds
// the notes' own sound and whatever still rings from earlier.
constexpr int DRY_FRAMES = 44100 / 20;

// How far two takes of the same length lie apart.
struct Difference {
    float loudest = 0;            // the first take's loudest sample
    float loudestDifference = 0;  // the largest difference of one sample
};

Difference Compare(const std::vector<float>& a, const std::vector<float>& b) {
    Difference d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        d.loudest = std::max(d.loudest, std::fabs(a[i]));
        d.loudestDifference = std::max(d.loudestDifference, std::fabs(a[i] - b[i]));
    }
    return d;
}

}  // namespace

class SilentOutput : public DmusicFixture {
protected:
    // A new output with the piece downloaded to it.
    void Fresh(IDirectMusicSegment8* s) {
        Reopen();
        EXPECT_EQ(s->Download(performance), S_OK);
        EXPECT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    }

    // Renders in short chunks until the output pauses; the seconds that
    // took, or -1 if it never did. On the way, no chunk may end paused while
    // a voice sounds or after sound louder than silence.
    double RenderUntilPaused() {
        for (double t = 0; t < PAUSE_WAIT_SECONDS; t += CHUNK_SECONDS) {
            int voices = DmusicTestActiveVoices();
            std::vector<float> chunk = Render(CHUNK_SECONDS);
            if (!DmusicTestOutputPaused()) continue;
            EXPECT_EQ(voices, 0) << "paused at " << t << " s with voices sounding";
            EXPECT_LT(Peak(chunk, 0, CHUNK_SECONDS), SILENT) << "paused at " << t << " s";
            return t + CHUNK_SECONDS;
        }
        return -1;
    }
};

TEST_F(SilentOutput, PausesOnlyOnceTheSynthesizersOwnSoundHasDiedAway) {
    struct Case {
        const char* name;
        std::vector<uint8_t> piece;
        double stopAfter;  // seconds; 0: the piece plays to its end
    } cases[] = {
        {"harp ringing after its piece", RingingHarp(), 0},
        {"organ stopped under its reverb", StrokesOverOrgan(), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectMusicSegment8* s = Load(std::string(c.name) + ".mid", c.piece, false);
        Fresh(s);
        EXPECT_TRUE(DmusicTestOutputPaused()) << "an output with nothing played yet";
        Play(s, DMUS_SEGF_QUEUE, 0);
        EXPECT_FALSE(DmusicTestOutputPaused());
        std::vector<float> start = Render(c.stopAfter ? c.stopAfter : CHUNK_SECONDS);
        EXPECT_GT(Peak(start, 0, 1), AUDIBLE);
        if (c.stopAfter) performance->StopEx(nullptr, 0, 0);
        EXPECT_GT(RenderUntilPaused(), 0) << "never paused";
        // Paused, the output is silence and nothing is synthesized.
        EXPECT_EQ(Peak(Render(1.0), 0, 1), 0.0f);
        EXPECT_TRUE(DmusicTestOutputPaused());
    }
}

TEST_F(SilentOutput, APiecePlayedAfterThePauseSoundsFromItsFirstFrameWithNothingOfTheLast) {
    struct Case {
        const char* name;
        std::vector<uint8_t> piece;
        double stopAfter;  // seconds; 0: the piece plays to its end
    } cases[] = {
        {"strokes over an organ, stopped", StrokesOverOrgan(), 0.7},
        {"strokes over an organ, played out", StrokesOverOrgan(), 0},
        {"ringing harp", RingingHarp(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectMusicSegment8* s = Load(std::string(c.name) + ".mid", c.piece, false);
        // The synthesizer's voices start a little softer the first time
        // they are used: each take comes from an output that has played the
        // piece once, to its end and the pause.
        Fresh(s);
        Play(s, DMUS_SEGF_QUEUE, 0);
        ASSERT_GT(RenderUntilPaused(), 0) << "never paused";
        Play(s, DMUS_SEGF_QUEUE, 0);
        std::vector<float> first = Render(3.0);

        // The same piece after a play cut off at an odd frame (or played
        // out), its reverb left to die, and a pause of some seconds.
        Fresh(s);
        Play(s, DMUS_SEGF_QUEUE, 0);
        ASSERT_GT(RenderUntilPaused(), 0) << "never paused";
        Play(s, DMUS_SEGF_QUEUE, 0);
        DmusicTestRender(static_cast<int>((c.stopAfter ? c.stopAfter : 1.0) * 44100) + 37);
        if (c.stopAfter) performance->StopEx(s, 0, 0);
        ASSERT_GT(RenderUntilPaused(), 0) << "never paused";
        EXPECT_EQ(Peak(Render(5.0), 0, 5.0), 0.0f);
        Play(s, DMUS_SEGF_QUEUE, 0);
        std::vector<float> again = Render(3.0);

        ASSERT_EQ(first.size(), again.size());
        ASSERT_GT(Onset(first), -1);
        EXPECT_EQ(Onset(again), Onset(first)) << "the first note lost or late";
        // Until the reverb answers the new notes, the two takes differ
        // nowhere by more than what counts as silence: nothing of the last
        // play rings on.
        std::vector<float> dryFirst(first.begin(), first.begin() + 2 * DRY_FRAMES);
        std::vector<float> dryAgain(again.begin(), again.begin() + 2 * DRY_FRAMES);
        Difference d = Compare(dryFirst, dryAgain);
        EXPECT_GT(d.loudest, AUDIBLE);
        EXPECT_LT(d.loudestDifference, SILENT);
        // After that the reverb's slow inner motion has moved on with the
        // frames rendered, and its echoes of the steady tones meet them at
        // other phases: the takes are alike in loudness, not in every
        // sample. Every tenth of a second is within 5% of the loudest one
        // (a stroke lost, or one of the last play, would be some 50%).
        std::vector<double> loudnessFirst = Loudness(first), loudnessAgain = Loudness(again);
        double loudestTenth = *std::max_element(loudnessFirst.begin(), loudnessFirst.end());
        for (size_t i = 0; i < loudnessFirst.size(); ++i)
            EXPECT_NEAR(loudnessAgain[i], loudnessFirst[i], 0.05 * loudestTenth)
                << "at " << i * CHUNK_SECONDS << " s";
    }
}

TEST_F(SilentOutput, TheSoundIsTheSameWhateverTheDeviceAsksForAtATime) {
    IDirectMusicSegment8* s = Load("strokes.mid", StrokesOverOrgan(), false);
    auto take = [&](int chunkFrames) {
        Fresh(s);
        Play(s, DMUS_SEGF_QUEUE, 0);
        std::vector<float> audio;
        for (int done = 0; done < 3 * 44100; done += chunkFrames) {
            std::vector<float> chunk = DmusicTestRender(chunkFrames);
            audio.insert(audio.end(), chunk.begin(), chunk.end());
        }
        audio.resize(2 * 3 * 44100);
        return audio;
    };
    std::vector<float> reference = take(2048);
    for (int chunkFrames : {512, 441, 64, 1}) {
        Difference d = Compare(reference, take(chunkFrames));
        EXPECT_GT(d.loudest, AUDIBLE) << chunkFrames << " frames at a time";
        EXPECT_LT(d.loudestDifference, SILENT) << chunkFrames << " frames at a time";
    }
}

TEST_F(SilentOutput, WithoutInstrumentsAStoppedPieceLeavesTheOutputPaused) {
    std::string broken = (dir / "broken.sf2").string();
    Write(broken, StrokesOverOrgan());  // a MIDI file, no SoundFont
    DmusicTestSetSoundFontPaths({broken});
    IDirectMusicSegment8* s = Load("strokes.mid", StrokesOverOrgan(), false);
    Reopen();
    EXPECT_EQ(s->Download(performance), S_OK);
    EXPECT_FALSE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
    EXPECT_FALSE(DmusicTestOutputPaused());
    EXPECT_EQ(Peak(Render(1.0), 0, 1), 0.0f);
    EXPECT_FALSE(DmusicTestOutputPaused()) << "a piece waits for its instruments";
    performance->StopEx(nullptr, 0, 0);
    Render(CHUNK_SECONDS);
    EXPECT_TRUE(DmusicTestOutputPaused());
}
