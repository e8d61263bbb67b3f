// The whole program with parts of the machine missing or misbehaving: no
// Japanese font, no SoundFont, a frame that lasts a minute (the machine was
// suspended), a display that refuses a switch. Each runs a whole game and
// ends as usual.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>

#include "d3d_test.h"
#include "device.h"
#include "dmusic_test.h"
#include "frame_clock.h"
#include "game.h"
#include "music_state.h"
#include "program_run.h"
#include "shell_state.h"
#include "win32_test.h"

namespace {

void ExpectWholeGamePlayed(const TourPlayer& player) {
    EXPECT_FALSE(programRun.hitFrameLimit) << "the game got stuck in scene " << gameState.scene;
    EXPECT_TRUE(player.seenResult);
    EXPECT_TRUE(player.backAtTitle);
    EXPECT_EQ(startupFailed, 0);
}

// ---- No Japanese font -------------------------------------------------------------

struct FontCase {
    const char* name;
    bool fontMissing;
};

class FontTest : public ProgramTest, public ::testing::WithParamInterface<FontCase> {};

// Without a font every text is skipped; the pictures are drawn all the same.
TEST_P(FontTest, PicturesAreDrawnWithOrWithoutTexts) {
    const FontCase& c = GetParam();
    D3DTestFailFontCreation(c.fontMissing);
    D3DTestLogDraws(true);
    TourPlayer player;
    long texturedDraws[7] = {}, texts[7] = {};
    long framesWithFont = 0;
    // The draws of each frame, counted by the scene that made them.
    Scene sceneOfFrame = SCENE_RESET;
    programRun.beforeFrame = [&](long) {
        D3DTestClearDraws();
        sceneOfFrame = gameState.scene;
    };
    programRun.afterFrame = [&](long) {
        for (const D3DTestDraw& d : D3DTestDraws()) texturedDraws[sceneOfFrame] += d.texture != nullptr;
        texts[sceneOfFrame] += (long)D3DTestTexts().size();
        framesWithFont += textFont != nullptr;
        player.AfterFrame();
    };

    EXPECT_EQ(RunProgram(), 1);
    D3DTestLogDraws(false);

    ExpectWholeGamePlayed(player);
    EXPECT_TRUE(ShownMessages().empty());
    for (Scene s : {SCENE_TITLE, SCENE_PLACEMENT, SCENE_BATTLE, SCENE_RESULT}) {
        SCOPED_TRACE(::testing::Message() << "scene " << s);
        if (s != SCENE_RESULT) {  // the result is all text
            EXPECT_GT(texturedDraws[s], 0);
        }
        if (c.fontMissing) {
            EXPECT_EQ(texts[s], 0);
        } else {
            EXPECT_GT(texts[s], 0);
        }
    }
    EXPECT_EQ(framesWithFont == 0, c.fontMissing);
}

INSTANTIATE_TEST_SUITE_P(Font, FontTest,
                         ::testing::Values(FontCase{"Installed", false}, FontCase{"Missing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No SoundFont -------------------------------------------------------------------

struct SoundFontCase {
    const char* name;
    bool soundFontMissing;
};

class SoundFontTest : public ProgramTest, public ::testing::WithParamInterface<SoundFontCase> {
protected:
    void TearDown() override {
        DmusicTestSetManualRender(false);
        ProgramTest::TearDown();
    }
};

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Without a SoundFont the game plays through in silence, with no message.
TEST_P(SoundFontTest, MusicSoundsOnlyWithASoundFont) {
    const SoundFontCase& c = GetParam();
    if (c.soundFontMissing) DmusicTestSetSoundFontPaths({});
    DmusicTestSetManualRender(true);
    TourPlayer player;
    float titlePeak = -1.0f, selectPeak = -1.0f;
    bool titleDownloaded = false;
    programRun.afterFrame = [&](long frame) {
        // Half a second of each piece, the title's before Space is pressed.
        if (frame < 4) return;
        if (frame == 4) {
            titleDownloaded = musicSegments[BGM_TITLE] != nullptr &&
                              DmusicTestSegment(musicSegments[BGM_TITLE]).downloaded;
            // The instruments load beside the game; the pieces wait for them.
            if (!c.soundFontMissing) {
                for (int i = 0; i < 2000 && DmusicTestLoadedSoundFont().empty(); ++i) usleep(10000);
            }
            titlePeak = Peak(DmusicTestRender(22050));
        }
        if (gameState.scene == SCENE_FLEET_SIZE && selectPeak < 0.0f)
            selectPeak = Peak(DmusicTestRender(22050));
        player.AfterFrame();
    };

    EXPECT_EQ(RunProgram(), 1);

    ExpectWholeGamePlayed(player);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(titleDownloaded, !c.soundFontMissing);
    ASSERT_GE(titlePeak, 0.0f);
    ASSERT_GE(selectPeak, 0.0f);
    if (c.soundFontMissing) {
        EXPECT_EQ(titlePeak, 0.0f);
        EXPECT_EQ(selectPeak, 0.0f);
    } else {
        EXPECT_GT(titlePeak, 0.0f);
        EXPECT_GT(selectPeak, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundFont, SoundFontTest,
                         ::testing::Values(SoundFontCase{"Installed", false},
                                           SoundFontCase{"Missing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A frame of a minute --------------------------------------------------------------

struct LongFrameCase {
    const char* name;
    // The frame after which the clock jumps.
    bool (*ready)(const GameState& g);
    // The jump frame, then one ordinary frame after it.
    void (*checkJump)(const GameState& before, const GameState& after);
    void (*checkNext)(const GameState& before, const GameState& after);
    // The cursor's auto-repeat needs an arrow held down across the jump.
    bool holdRight = false;
    // The player waits on the title until the jump.
    bool waitOnTitle = false;
};

const LongFrameCase LONG_FRAMES[] = {
    {"TitlePrompt",
     [](const GameState& g) { return g.scene == SCENE_TITLE; },
     [](const GameState& b, const GameState& a) {
         EXPECT_EQ(a.blinkHidden, 1 - b.blinkHidden);
         EXPECT_EQ(a.blinkTimer, 0.0f);
     },
     [](const GameState& b, const GameState& a) {
         EXPECT_EQ(a.blinkHidden, b.blinkHidden);
         EXPECT_EQ(a.blinkTimer, 0.05f);
     }},
    {"TitlePromptHidden",
     [](const GameState& g) { return g.scene == SCENE_TITLE && g.blinkHidden == 1; },
     [](const GameState&, const GameState& a) {
         EXPECT_EQ(a.blinkHidden, 0);
         EXPECT_EQ(a.blinkTimer, 0.0f);
     },
     [](const GameState&, const GameState& a) {
         EXPECT_EQ(a.blinkHidden, 0);
         EXPECT_EQ(a.blinkTimer, 0.05f);
     },
     false, true},
    {"CursorRepeat",
     [](const GameState& g) { return g.scene == SCENE_PLACEMENT && g.keyRight == KS_HELD; },
     [](const GameState& b, const GameState& a) {
         EXPECT_EQ(a.cursorCol, b.cursorCol + 1);
         EXPECT_EQ(a.cursorX, b.cursorX + 32);
         EXPECT_EQ(a.repeatTimer, 0.0f);
     },
     [](const GameState& b, const GameState& a) {
         EXPECT_EQ(a.cursorCol, b.cursorCol);
         EXPECT_EQ(a.repeatTimer, 0.05f);
     },
     true},
    {"RippleStep",
     [](const GameState& g) { return g.splashActive == 1 && g.splashFrame == 1; },
     [](const GameState& b, const GameState& a) {
         EXPECT_EQ(a.splashFrame, b.splashFrame + 1);
         EXPECT_EQ(a.splashActive, 1);
         EXPECT_EQ(a.splashTimer, 0.0f);
     },
     [](const GameState& b, const GameState& a) {
         EXPECT_EQ(a.splashFrame, b.splashFrame);
         EXPECT_EQ(a.splashTimer, 0.05f);
     }},
    {"PlayersOutcome",
     [](const GameState& g) { return g.turn == TURN_PLAYER && g.shotResult != SHOT_NONE; },
     [](const GameState&, const GameState& a) {
         EXPECT_EQ(a.shotResult, SHOT_NONE);
         EXPECT_EQ(a.turnTimer, 0.0f);
         EXPECT_EQ(a.turn, TURN_ENEMY);
     },
     // The computer fires once, and its ripple starts from its first step.
     [](const GameState&, const GameState& a) {
         EXPECT_EQ(a.turn, TURN_ENEMY_FIRED);
         EXPECT_EQ(a.splashActive, 1);
         EXPECT_EQ(a.splashFrame, 0);
         EXPECT_EQ(a.splashTimer, 0.05f);
     }},
    {"ComputersOutcome",
     [](const GameState& g) { return g.turn == TURN_ENEMY_FIRED && g.shotResult != SHOT_NONE; },
     [](const GameState&, const GameState& a) {
         EXPECT_EQ(a.shotResult, SHOT_NONE);
         EXPECT_EQ(a.turnTimer, 0.0f);
         EXPECT_EQ(a.turn, TURN_PLAYER);
     },
     [](const GameState&, const GameState& a) {
         EXPECT_EQ(a.turn, TURN_PLAYER);
         EXPECT_EQ(a.shotResult, SHOT_NONE);
         EXPECT_EQ(a.turnTimer, 0.0f);
     }},
};

class LongFrameTest : public ProgramTest, public ::testing::WithParamInterface<LongFrameCase> {};

// Every timer fires once in the long frame and drops the rest of the minute.
TEST_P(LongFrameTest, TimerFiresOnceAndDropsTheExcess) {
    const LongFrameCase& c = GetParam();
    enum { WAITING, JUMPED, NEXT, DONE } phase = WAITING;
    bool holding = false;
    GameState before{};
    float jumpFrameSeconds = 0.0f;
    TourPlayer player;
    programRun.afterFrame = [&](long) {
        switch (phase) {
            case WAITING:
                if (c.holdRight && gameState.scene == SCENE_PLACEMENT && !holding &&
                    player.heldKey == 0) {
                    Win32TestPushKey(VK_RIGHT, true);
                    holding = true;
                    return;
                }
                if (player.heldKey == 0 && c.ready(gameState)) {
                    std::memcpy(&before, &gameState, sizeof before);
                    Win32TestAdvanceClock(60000 - programRun.frameMilliseconds);
                    phase = JUMPED;
                    return;
                }
                if (holding || (c.waitOnTitle && gameState.scene == SCENE_TITLE)) return;
                break;
            case JUMPED:
                jumpFrameSeconds = GetFrameSeconds();
                c.checkJump(before, gameState);
                std::memcpy(&before, &gameState, sizeof before);
                phase = NEXT;
                return;
            case NEXT:
                c.checkNext(before, gameState);
                phase = DONE;
                if (holding) {
                    Win32TestPushKey(VK_RIGHT, false);
                    holding = false;
                    return;
                }
                break;
            case DONE: break;
        }
        player.AfterFrame();
    };

    EXPECT_EQ(RunProgram(), 1);

    EXPECT_EQ(phase, DONE);
    EXPECT_EQ(jumpFrameSeconds, 60.0f);
    ExpectWholeGamePlayed(player);
}

INSTANTIATE_TEST_SUITE_P(Minute, LongFrameTest, ::testing::ValuesIn(LONG_FRAMES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- A display that cannot be switched -------------------------------------------------

class DisplaySwitchTest : public ProgramTest {};

// A display that refuses full screen in the middle of a battle gives the
// window back at once, and the game plays on in it. At the result both
// resets are refused: no frame is drawn until the frame loop's retries, a
// second apart, bring the device back, and the game goes on from there.
TEST_F(DisplaySwitchTest, GamePlaysOnWhenTheDisplayRefusesASwitch) {
    TourPlayer player;
    int phase = 0;
    long framesAfterRefusal = 0;
    DWORD refusedAt = 0;
    int presentsAtRefusal = 0;
    programRun.afterFrame = [&](long) {
        if (phase == 0 && gameState.scene == SCENE_BATTLE && player.heldKey == 0) {
            D3DTestFailResets(1);
            Win32TestPushKey(VK_F4, true);
            Win32TestPushKey(VK_F4, false);
            phase = 1;
            return;
        }
        if (phase == 1) {
            EXPECT_EQ(IsFullscreen(), 0);
            EXPECT_TRUE(D3DTestPresentParameters(GetDevice()).Windowed);
            EXPECT_EQ(D3DTestFontRequestedHeight(textFont), 16);
            phase = 2;
        }
        if (phase == 2) ++framesAfterRefusal;
        if (phase == 2 && gameState.scene == SCENE_RESULT && player.heldKey == 0) {
            D3DTestFailResets(3);  // full screen, the window, the first retry
            Win32TestSleepAdvancesClock(true);
            Win32TestPushKey(VK_F4, true);
            Win32TestPushKey(VK_F4, false);
            refusedAt = timeGetTime();
            presentsAtRefusal = D3DTestPresentCount(GetDevice());
            phase = 3;
            return;
        }
        if (phase == 3) {
            DWORD away = timeGetTime() - refusedAt;
            EXPECT_GE(away, 2000u);
            EXPECT_LT(away, 2100u);
            EXPECT_EQ(D3DTestPresentCount(GetDevice()), presentsAtRefusal + 1);  // this frame's
            EXPECT_EQ(IsFullscreen(), 0);
            EXPECT_EQ(D3DTestFontRequestedHeight(textFont), 16);
            Win32TestSleepAdvancesClock(false);
            phase = 4;
        }
        player.AfterFrame();
    };

    EXPECT_EQ(RunProgram(), 1);

    EXPECT_EQ(phase, 4);
    EXPECT_GT(framesAfterRefusal, 10);
    ExpectWholeGamePlayed(player);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(D3DTestLiveObjects(), 0);
}

}  // namespace
