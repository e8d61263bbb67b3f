// A started performance over the open output, rendered by hand, a folder
// of MIDI files that the tests write, and the tests' own instruments.
#pragma once

#include <dmusic_test.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "test_instruments.h"

// A bound on waiting for the SoundFont to load, far beyond what it takes.
constexpr double SOUNDFONT_WAIT_SECONDS = 30.0;

// Wood-block strokes in eighths under an organ chord with the reverb sent
// full, one bar long; with `ringingHarp`, a harp note left to ring too.
inline std::vector<uint8_t> StrokesOverOrgan(bool ringingHarp = false) {
    using namespace miditest;
    Track strokes, organ, harp;
    for (int i = 0; i < 8; ++i)
        strokes.NoteOn(i ? TPQ / 2 - 60 : 0, DRUM_CHANNEL, WOOD_BLOCK, 127)
            .NoteOff(60, DRUM_CHANNEL, WOOD_BLOCK);
    strokes.End(TPQ / 2 - 60);
    organ.Program(0, 0, ORGAN).At(0, {0xB0, 91, 127});
    for (int key : {48, 55, 60, 64}) organ.NoteOn(0, 0, key, 110);
    organ.NoteOff(4 * TPQ, 0, 48);
    for (int key : {55, 60, 64}) organ.NoteOff(0, 0, key);
    organ.End(0);
    if (!ringingHarp) return File(1, TPQ, {strokes, organ});
    harp.Program(0, 1, HARP).At(0, {0xB1, 91, 127}).NoteOn(TPQ, 1, 57, 127)
        .NoteOff(TPQ, 1, 57).End(0);
    return File(1, TPQ, {strokes, organ, harp});
}

class DmusicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DmusicTestClearFailures();
        DmusicTestSetManualRender(true);
        // The device stays as it is until a test moves the keeper's clock.
        DmusicTestSetVirtualClock(true);
        DmusicTestHoldSoundFontReading(false);
        DmusicTestSetTailCut(true);
        dir = std::filesystem::temp_directory_path() /
              ("dmusic_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        instruments = (dir / "instruments.sf2").string();
        miditest::Write(instruments, miditest::TestInstruments());
        DmusicTestSetSoundFontPaths({instruments});
        ASSERT_GE(CoInitialize(nullptr), 0);
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC,
                                   IID_IDirectMusicLoader8, (void**)&loader),
                  S_OK);
        OpenPerformance();
        std::u16string wide = Wide(dir.string());
        ASSERT_EQ(loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wide.data(), FALSE), S_OK);
    }

    void TearDown() override {
        for (IDirectMusicSegmentState* s : states) s->Release();
        for (IDirectMusicSegment8* s : segments) s->Release();
        if (performance) {
            performance->CloseDown();
            performance->Release();
        }
        if (loader) loader->Release();
        CoUninitialize();
        DmusicTestHoldSoundFontReading(false);
        DmusicTestSetManualRender(false);
        DmusicTestSetVirtualClock(false);
        DmusicTestClearFailures();
        DmusicTestUseDefaultSoundFontPaths();
        std::filesystem::remove_all(dir);
    }

    static std::u16string Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

    // A new output in place of the fixture's, for a load of its own.
    void Reopen() {
        performance->CloseDown();
        performance->Release();
        performance = nullptr;
        OpenPerformance();
    }

    void OpenPerformance() {
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                                   IID_IDirectMusicPerformance8, (void**)&performance),
                  S_OK);
        ASSERT_EQ(performance->InitAudio(nullptr, nullptr, nullptr,
                                         DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL,
                                         nullptr),
                  S_OK);
    }

    // Writes the file into the test's folder and loads it, downloaded; unless
    // told otherwise, waits for the instruments.
    IDirectMusicSegment8* Load(const std::string& name, const std::vector<uint8_t>& bytes,
                               bool waitForInstruments = true) {
        miditest::Write((dir / name).string(), bytes);
        IDirectMusicSegment8* segment = nullptr;
        std::u16string wide = Wide(name);
        EXPECT_EQ(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8,
                                             wide.data(), (void**)&segment),
                  S_OK);
        if (!segment) return nullptr;
        segments.push_back(segment);
        EXPECT_EQ(segment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, nullptr), S_OK);
        EXPECT_EQ(segment->Download(performance), S_OK);
        // The SoundFont loads on a thread of its own; the tests time their
        // sounds from the moment the instruments are there.
        if (waitForInstruments) {
            EXPECT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
        }
        return segment;
    }

    IDirectMusicSegmentState* Play(IDirectMusicSegment8* segment, DWORD flags, DWORD repeats) {
        segment->SetRepeats(repeats);
        IDirectMusicSegmentState* state = nullptr;
        EXPECT_EQ(performance->PlaySegmentEx(segment, nullptr, nullptr, flags, 0, &state, nullptr,
                                             nullptr),
                  S_OK);
        if (state) states.push_back(state);
        return state;
    }

    // Renders the output for the seconds given; one float per channel and frame.
    static std::vector<float> Render(double seconds) {
        return DmusicTestRender(static_cast<int>(std::lround(seconds * 44100)));
    }

    // The loudest sample in a time range of a rendering.
    static float Peak(const std::vector<float>& audio, double from, double to) {
        size_t a = 2 * static_cast<size_t>(from * 44100), b = 2 * static_cast<size_t>(to * 44100);
        float peak = 0;
        for (size_t i = a; i < b && i < audio.size(); ++i) peak = std::max(peak, std::fabs(audio[i]));
        return peak;
    }

    // The loudness (root mean square) of every tenth of a second.
    static std::vector<double> Loudness(const std::vector<float>& audio) {
        const size_t window = 2 * static_cast<size_t>(0.1 * 44100);
        std::vector<double> loudness;
        for (size_t a = 0; a + window <= audio.size(); a += window) {
            double sum = 0;
            for (size_t i = a; i < a + window; ++i) sum += double(audio[i]) * audio[i];
            loudness.push_back(std::sqrt(sum / window));
        }
        return loudness;
    }

    // The first frame louder than the threshold, or -1.
    static long Onset(const std::vector<float>& audio, float threshold = 1e-3f) {
        for (size_t i = 0; i < audio.size(); ++i)
            if (std::fabs(audio[i]) > threshold) return static_cast<long>(i / 2);
        return -1;
    }

    // The times (seconds) at which the output jumps above the threshold: the
    // strokes of a sharp sound such as a wood block.
    static std::vector<double> Hits(const std::vector<float>& audio, float threshold = 0.15f) {
        std::vector<double> hits;
        long last = -44100;
        for (size_t i = 0; i < audio.size(); ++i) {
            long frame = static_cast<long>(i / 2);
            if (std::fabs(audio[i]) > threshold && frame - last > 4410) {
                hits.push_back(frame / 44100.0);
                last = frame;
            } else if (std::fabs(audio[i]) > threshold) {
                last = frame;
            }
        }
        return hits;
    }

    std::filesystem::path dir;
    std::string instruments;  // the SoundFont the output loads
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    std::vector<IDirectMusicSegment8*> segments;
    std::vector<IDirectMusicSegmentState*> states;
};

// What counts as sound, and as silence, in a rendering.
constexpr float AUDIBLE = 1e-2f;
constexpr float SILENT = 1e-5f;

// Hits land within this many seconds of their time: the synthesizer starts
// notes on blocks of 64 frames, and the stroke needs a moment to rise.
constexpr double HIT_TOLERANCE = 0.004;

MATCHER_P(HitsAt, expected, "") {
    if (arg.size() != expected.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::fabs(arg[i] - expected[i]) > HIT_TOLERANCE) return false;
    return true;
}
