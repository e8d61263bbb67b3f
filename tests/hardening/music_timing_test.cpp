// Music files that load but whose timing is absurd: a piece of one tick at a
// tempo of one microsecond, the fastest time code, times beyond 32 bits, an
// end that never comes, a thousand notes at once. The pieces play through a
// whole game (the sound pulled frame by frame as the audio device would), the
// game and its shut-down go on as usual, and the sound stays numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "dmusic_test.h"
#include "game.h"
#include "music_state.h"
#include "program_run.h"
#include "shell_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& b, std::initializer_list<int> bytes) {
    for (int x : bytes) b.push_back((uint8_t)x);
}

void AppendVlq(Bytes& b, uint32_t v) {
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v && n < 4);
    while (n-- > 0) b.push_back(groups[n] | (n ? 0x80 : 0));
}

void AppendBig(Bytes& b, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back((uint8_t)(v >> (8 * i)));
}

// A format-0 file of one track.
Bytes MidiFile(uint16_t division, const Bytes& track) {
    Bytes b;
    Append(b, {'M', 'T', 'h', 'd'});
    AppendBig(b, 6, 4);
    AppendBig(b, 0, 2);
    AppendBig(b, 1, 2);
    AppendBig(b, division, 2);
    Append(b, {'M', 'T', 'r', 'k'});
    AppendBig(b, (uint32_t)track.size(), 4);
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

void EndOfTrack(Bytes& t, uint32_t delta) {
    AppendVlq(t, delta);
    Append(t, {0xFF, 0x2F, 0x00});
}

Bytes TinyPieceAtTopSpeed() {
    Bytes t;
    Append(t, {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01});  // a quarter note lasts 1 us
    Append(t, {0x00, 0x90, 60, 100});
    AppendVlq(t, 1);
    Append(t, {0x80, 60, 0});
    EndOfTrack(t, 0);
    return MidiFile(0x7FFF, t);
}

Bytes FastestTimeCode() {
    Bytes t;
    Append(t, {0x00, 0x90, 64, 100, 0x01, 0x80, 64, 0});
    EndOfTrack(t, 1);
    return MidiFile(0x80FF, t);  // 128 frames a second of 255 ticks
}

Bytes TimeBeyond32Bits() {
    Bytes t;
    for (int i = 0; i < 20; ++i) {
        AppendVlq(t, 0x0FFFFFFF);
        Append(t, {0x90, 60 + i, 100});
    }
    EndOfTrack(t, 0x0FFFFFFF);
    return MidiFile(1, t);
}

Bytes EndThatNeverComes() {
    Bytes t;
    Append(t, {0x00, 0x90, 67, 100});
    EndOfTrack(t, 0x0FFFFFFF);
    return MidiFile(1, t);
}

Bytes ThousandNotesAtOnce() {
    Bytes t;
    for (int i = 0; i < 1000; ++i) Append(t, {0x00, 0x90 | (i % 16), i % 128, 1 + i % 127});
    EndOfTrack(t, 480);
    return MidiFile(480, t);
}

struct TimingCase {
    const char* name;
    Bytes (*make)();
};

const TimingCase CASES[] = {
    {"TinyPieceAtTopSpeed", TinyPieceAtTopSpeed},
    {"FastestTimeCode", FastestTimeCode},
    {"TimeBeyond32Bits", TimeBeyond32Bits},
    {"EndThatNeverComes", EndThatNeverComes},
    {"ThousandNotesAtOnce", ThousandNotesAtOnce},
};

class MusicTimingTest : public ProgramTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    void TearDown() override {
        DmusicTestSetManualRender(false);
        ProgramTest::TearDown();
    }
};

TEST_P(MusicTimingTest, GamePlaysThroughWithThePieceLooping) {
    const Bytes file = GetParam().make();
    for (const char* name : {"Sound/title.mid", "Sound/select.mid"}) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), (std::streamsize)file.size());
    }
    DmusicTestSetManualRender(true);
    TourPlayer player;
    bool loaded = false, soundFontLoaded = false;
    long renderedFrames = 0, notNumbers = 0;
    programRun.afterFrame = [&](long frame) {
        if (frame == 1) {
            loaded = musicSegments[BGM_TITLE] && musicSegments[BGM_SELECT];
            // The instruments load beside the game; until they are there the
            // pieces wait at their beginnings.
            for (int i = 0; i < 2000 && DmusicTestLoadedSoundFont().empty(); ++i) usleep(10000);
            soundFontLoaded = !DmusicTestLoadedSoundFont().empty();
        }
        // A frame's worth of sound at 60 frames a second.
        const std::vector<float> sound = DmusicTestRender(735);
        renderedFrames += (long)sound.size() / 2;
        for (float s : sound) notNumbers += !std::isfinite(s);
        player.AfterFrame();
    };

    EXPECT_EQ(RunProgram(), 1);

    EXPECT_TRUE(loaded);
    EXPECT_TRUE(soundFontLoaded);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(programRun.hitFrameLimit) << "the game got stuck in scene " << gameState.scene;
    EXPECT_TRUE(player.seenResult);
    EXPECT_TRUE(player.backAtTitle);
    EXPECT_EQ(startupFailed, 0);
    EXPECT_EQ(renderedFrames, 735 * programRun.frames);
    EXPECT_EQ(notNumbers, 0);
}

INSTANTIATE_TEST_SUITE_P(Timing, MusicTimingTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
