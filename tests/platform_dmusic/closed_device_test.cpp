// An output whose device has been paused for long closes it, so that no
// audio thread is left running; the next piece opens it again and starts
// from its beginning at the reopened device's first frame.
#include <functional>
#include <thread>

#include "dmusic_fixture.h"

using namespace miditest;

namespace {

// How long the device stays paused before it closes, and a moment.
constexpr double CLOSE_SECONDS = 1.5;
constexpr double MOMENT = 0.01;

// A bound on rendering while waiting for the pause, far beyond the longest
// tail of the test's instruments.
constexpr double PAUSE_WAIT_SECONDS = 60.0;

}  // namespace

class ClosedDevice : public DmusicFixture {
protected:
    void SetUp() override {
        DmusicFixture::SetUp();
        piece = Load("piece.mid", StrokesOverOrgan(true));
    }

    // A new output with the piece downloaded to it.
    void Fresh() {
        Reopen();
        EXPECT_EQ(piece->Download(performance), S_OK);
        EXPECT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    }

    // Plays the piece and lets the keeper answer.
    void PlayPiece() {
        Play(piece, DMUS_SEGF_QUEUE, 0);
        DmusicTestAdvanceClock(0);
    }

    // Renders until the output pauses; false if it never does.
    static bool RenderUntilPaused() {
        for (double t = 0; t < PAUSE_WAIT_SECONDS; t += 0.1) {
            Render(0.1);
            if (DmusicTestOutputPaused()) return true;
        }
        return false;
    }

    // Plays the piece for the seconds given (to its end and the pause if 0)
    // and lets the output fall silent.
    void PlayAndFallSilent(double seconds) {
        PlayPiece();
        if (seconds > 0) {
            DmusicTestRender(static_cast<int>(seconds * 44100) + 37);
            performance->StopEx(nullptr, 0, 0);
        }
        ASSERT_TRUE(RenderUntilPaused());
        DmusicTestAdvanceClock(0);
    }

    IDirectMusicSegment8* piece = nullptr;
};

TEST_F(ClosedDevice, ClosesOnceThePauseHasLastedAndNotBefore) {
    struct Case {
        const char* name;
        double stopAfter;  // seconds; 0: the piece plays to its end
    } cases[] = {
        {"played out", 0},
        {"stopped", 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayPiece();
        EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING);
        DmusicTestAdvanceClock(2 * CLOSE_SECONDS);
        EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING) << "closed while playing";
        PlayAndFallSilent(c.stopAfter);
        EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PAUSED);
        DmusicTestAdvanceClock(CLOSE_SECONDS - MOMENT);
        EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PAUSED) << "closed too soon";
        DmusicTestAdvanceClock(MOMENT);
        EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_CLOSED);
        EXPECT_TRUE(DmusicTestOutputPaused());
        EXPECT_TRUE(DmusicTestOutputOpen()) << "the output stays open without its device";
    }
}

TEST_F(ClosedDevice, APieceAfterTheCloseStartsAtTheReopenedDevicesFirstFrame) {
    struct Case {
        const char* name;
        double stopAfter;  // seconds of the play before; 0: played to its end
    } cases[] = {
        {"after a play stopped at an odd frame", 0.77},
        {"after a play to its end", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same history, once with the device kept open through the
        // silence and once with it closed: the close loses and adds nothing.
        Fresh();
        PlayAndFallSilent(c.stopAfter);
        PlayPiece();
        std::vector<float> keptOpen = Render(3.0);

        Fresh();
        PlayAndFallSilent(c.stopAfter);
        DmusicTestAdvanceClock(CLOSE_SECONDS + 5);
        ASSERT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_CLOSED);
        PlayPiece();
        EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING);
        EXPECT_FALSE(DmusicTestOutputPaused());
        std::vector<float> reopened = Render(3.0);
        EXPECT_GT(Peak(reopened, 0, 3), AUDIBLE);
        EXPECT_TRUE(keptOpen == reopened) << "the piece sounds otherwise after the close";

        // And like the piece on an output just opened: its voices start
        // from rest the first time, and the reverb's inner motion stands
        // elsewhere, so alike in onset and loudness, not in every sample.
        Fresh();
        PlayPiece();
        std::vector<float> firstPlay = Render(3.0);
        ASSERT_GT(Onset(firstPlay), -1);
        // (A softer start crosses the threshold a few frames later.)
        EXPECT_NEAR(Onset(reopened), Onset(firstPlay), 64) << "the first note lost or late";
        std::vector<double> loudnessFirst = Loudness(firstPlay), loudnessAgain = Loudness(reopened);
        double loudestTenth = *std::max_element(loudnessFirst.begin(), loudnessFirst.end());
        for (size_t i = 0; i < loudnessFirst.size(); ++i)
            EXPECT_NEAR(loudnessAgain[i], loudnessFirst[i], 0.05 * loudestTenth)
                << "at " << i * 0.1 << " s";
    }
}

TEST_F(ClosedDevice, PlaysAndStopsAroundTheClose) {
    Fresh();
    PlayAndFallSilent(0.3);

    // A piece just before the close keeps the device, and its own pause
    // starts the wait anew.
    DmusicTestAdvanceClock(CLOSE_SECONDS - MOMENT);
    PlayPiece();
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING);
    PlayAndFallSilent(0.3);
    DmusicTestAdvanceClock(CLOSE_SECONDS - MOMENT);
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PAUSED);
    DmusicTestAdvanceClock(MOMENT);
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_CLOSED);

    // A piece stopped before the device has opened again: the device
    // opens, plays the silence out, pauses and closes again.
    Play(piece, DMUS_SEGF_QUEUE, 0);
    performance->StopEx(nullptr, 0, 0);
    DmusicTestAdvanceClock(0);
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING);
    std::vector<float> after = Render(0.5);
    // What is left of the last reverb is far below hearing.
    EXPECT_LT(Peak(after, 0, 0.5), SILENT) << "the stopped piece sounded";
    EXPECT_TRUE(DmusicTestOutputPaused());
    DmusicTestAdvanceClock(0);
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PAUSED);
    DmusicTestAdvanceClock(CLOSE_SECONDS);
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_CLOSED);

    // Pieces after that still sound.
    PlayPiece();
    EXPECT_GT(Peak(Render(1.0), 0, 1), AUDIBLE);
}

TEST_F(ClosedDevice, ADeviceThatWillNotOpenAgainLeavesTheMusicSilentUntilTheNextPiece) {
    Fresh();
    PlayAndFallSilent(0.3);
    DmusicTestAdvanceClock(CLOSE_SECONDS);
    ASSERT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_CLOSED);

    DmusicTestFail(DMUSIC_TEST_REOPEN_DEVICE, true);
    testing::internal::CaptureStderr();
    Play(piece, DMUS_SEGF_QUEUE, 0);
    DmusicTestAdvanceClock(0);
    DmusicTestAdvanceClock(CLOSE_SECONDS);  // no new try without a new piece
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_CLOSED);
    EXPECT_TRUE(DmusicTestOutputPaused());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THAT(said, ::testing::HasSubstr("sound output did not open again"));
    // The piece that could not sound is dropped: it must not start later,
    // out of its time, with the next one.
    DmusicTestSegmentInfo info = DmusicTestSegment(piece);
    EXPECT_EQ(info.playingPrimary + info.playingSecondary + info.queued, 0);

    DmusicTestFail(DMUSIC_TEST_REOPEN_DEVICE, false);
    PlayPiece();
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING);
    EXPECT_GT(Peak(Render(1.0), 0, 1), AUDIBLE);
}

TEST_F(ClosedDevice, TheOutputClosesCleanlyWhateverItsDeviceIsDoing) {
    struct Case {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"closed", [] { DmusicTestAdvanceClock(CLOSE_SECONDS); }},
        {"opening again",
         [this] {
             DmusicTestAdvanceClock(CLOSE_SECONDS);
             Play(piece, DMUS_SEGF_QUEUE, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PlayAndFallSilent(0.3);
        c.before();
        EXPECT_EQ(performance->CloseDown(), S_OK);
        EXPECT_FALSE(DmusicTestOutputOpen());
    }
    // Closing while the keeper closes the device.
    Fresh();
    PlayAndFallSilent(0.3);
    std::thread clock([] { DmusicTestAdvanceClock(CLOSE_SECONDS); });
    EXPECT_EQ(performance->CloseDown(), S_OK);
    clock.join();
    EXPECT_FALSE(DmusicTestOutputOpen());
    // A new output opens its device as before.
    Fresh();
    PlayPiece();
    EXPECT_EQ(DmusicTestDeviceState(), DMUSIC_TEST_DEVICE_PLAYING);
}
