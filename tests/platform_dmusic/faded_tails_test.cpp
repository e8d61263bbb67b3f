// Released voices that ring on far below hearing (a harp's strings, for
// seconds) are ended early: fewer voices to synthesize, the same sound.
#include "dmusic_fixture.h"

using namespace miditest;

namespace {

// Harp arpeggios in eighths for `bars` bars, then rests to the end of a piece
// `quarters` long.
std::vector<uint8_t> HarpArpeggios(int bars, uint32_t quarters) {
    Track t;
    t.Program(0, 0, HARP).At(0, {0xB0, 91, 60});
    const int figure[] = {45, 52, 57, 60, 64, 60, 57, 52};
    for (int i = 0; i < 8 * bars; ++i)
        t.NoteOn(0, 0, figure[i % 8] + (i / 8 % 2) * 5, 70).NoteOff(TPQ / 2, 0, figure[i % 8] + (i / 8 % 2) * 5);
    t.End(quarters * TPQ - 4 * bars * TPQ);
    return File(0, TPQ, {t});
}

struct Take {
    std::vector<float> audio;
    int voicesAfter;  // voices sounding at the end
};

}  // namespace

class FadedTails : public DmusicFixture {
protected:
    void TearDown() override {
        DmusicTestSetTailCut(true);
        DmusicFixture::TearDown();
    }

    // Each take on an output of its own, so that nothing of one (the reverb's
    // tail) is heard in the other.
    Take Record(IDirectMusicSegment8* s, bool cut, double seconds) {
        Reopen();
        EXPECT_EQ(s->Download(performance), S_OK);
        EXPECT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
        DmusicTestSetTailCut(cut);
        Play(s, DMUS_SEGF_QUEUE, 0);
        Take take{Render(seconds), DmusicTestActiveVoices()};
        return take;
    }
};

TEST_F(FadedTails, EndingTheInaudibleTailsLeavesTheSoundAsItWas) {
    // Two bars of harp (4 s, 16 voices: below the synthesizer's limit, so
    // that no voice is taken from another), then its strings ringing out.
    IDirectMusicSegment8* s = Load("harp.mid", HarpArpeggios(2, 20), false);
    Take ringing = Record(s, false, 10.0);
    Take cut = Record(s, true, 10.0);
    ASSERT_EQ(ringing.audio.size(), cut.audio.size());

    double signal = 0, difference = 0;
    float loudestDifference = 0, loudest = 0;
    for (size_t i = 0; i < cut.audio.size(); ++i) {
        float d = cut.audio[i] - ringing.audio[i];
        signal += double(ringing.audio[i]) * ringing.audio[i];
        difference += double(d) * d;
        loudest = std::max(loudest, std::fabs(ringing.audio[i]));
        loudestDifference = std::max(loudestDifference, std::fabs(d));
    }
    ASSERT_GT(loudest, AUDIBLE);
    // The two takes differ by less than a hundred-thousandth of the sound's
    // power and nowhere by more than 0.3% of its peak: 50 dB down, under
    // nothing but the harp's own fading strings.
    EXPECT_LT(difference, signal * 1e-5);
    EXPECT_LT(loudestDifference, loudest * 3e-3f);
    // Six seconds after the last note the strings still ring, unheard,
    // unless they are ended.
    EXPECT_GT(ringing.voicesAfter, 0);
    EXPECT_LT(cut.voicesAfter, ringing.voicesAfter);
}
