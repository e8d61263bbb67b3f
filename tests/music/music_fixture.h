// The music player over the stand-in: the program's folder is a folder of
// the test's own, with its Sound/ pieces; the instruments are the tests'
// own, message boxes are captured and the output is rendered by hand.
#pragma once

#include <dmusic_test.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <win32_test.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "music_state.h"
#include "test_instruments.h"

// Checked before each test as well as after it, so objects left by an earlier test in the process
// fail here and are not blamed on the new one.
inline bool NoMusicObjectsLive() {
    DmusicTestLiveObjects l = DmusicTestLive();
    return l.loaders == 0 && l.performances == 0 && l.audioPaths == 0 && l.soundBuffers == 0 &&
           l.segments == 0 && l.segmentStates == 0;
}

// A bound on waiting for the SoundFont to load, far beyond what it takes.
constexpr double SOUNDFONT_WAIT_SECONDS = 30.0;

// SetUp does not call InitMusic; a derived fixture or the test does, once the folder and the
// SoundFont path are in place. TearDown calls ShutdownMusic in every case.
class MusicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DmusicTestClearFailures();
        DmusicTestSetManualRender(true);
        DmusicTestHoldSoundFontReading(false);
        Win32TestCaptureMessageBoxes(true);
        Win32TestClearMessageBoxTexts();
        // The process id keeps test processes running side by side out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("music_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "Sound");
        std::string instruments = (folder / "instruments.sf2").string();
        miditest::Write(instruments, miditest::TestInstruments());
        DmusicTestSetSoundFontPaths({instruments});
        program = (folder / "tidemark").string();
        Win32TestSetModuleFileName(program.c_str());
        ASSERT_TRUE(NoMusicObjectsLive());
    }

    void TearDown() override {
        // Must come before the checks: whatever is still counted after the shut-down is a leak.
        ShutdownMusic();
        EXPECT_TRUE(NoMusicObjectsLive());
        EXPECT_EQ(DmusicTestComDepth(), 0);
        EXPECT_FALSE(DmusicTestOutputOpen());
        Win32TestSetModuleFileName(nullptr);
        Win32TestCaptureMessageBoxes(false);
        DmusicTestHoldSoundFontReading(false);
        DmusicTestSetManualRender(false);
        DmusicTestClearFailures();
        DmusicTestUseDefaultSoundFontPaths();
        std::filesystem::remove_all(folder);
    }

    // The name is relative to Sound/, while LoadMusic is given the path with "Sound/" in front.
    void WriteSound(const std::string& name, const std::vector<uint8_t>& bytes) {
        miditest::Write((folder / "Sound" / name).string(), bytes);
    }

    static std::vector<std::string> Messages() { return Win32TestMessageBoxTexts(); }

    // Each call continues the output where the last one stopped. The result holds two floats per
    // frame: 0.3 seconds are 13230 frames, 26460 floats.
    static std::vector<float> Render(double seconds) {
        return DmusicTestRender(static_cast<int>(std::lround(seconds * 44100)));
    }

    // Times count from the start of this buffer, not of the piece. From 0.1 to 0.3 seconds covers
    // indexes 8820 up to but not including 26460. A range beyond the buffer is cut short, and an
    // empty one gives 0, which passes as silence.
    static float Peak(const std::vector<float>& audio, double from, double to) {
        size_t a = 2 * static_cast<size_t>(from * 44100), b = 2 * static_cast<size_t>(to * 44100);
        float peak = 0;
        for (size_t i = a; i < b && i < audio.size(); ++i) peak = std::max(peak, std::fabs(audio[i]));
        return peak;
    }

    std::filesystem::path folder;
    std::string program;
};

// The two bounds lie a thousandfold apart; a peak between them counts as neither sound nor
// silence.
constexpr float AUDIBLE = 1e-2f;
constexpr float SILENT = 1e-5f;
