#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw_list.h"
#include "game.h"
#include "music_ids.h"
#include "recorder.h"
#include "texture_ids.h"

namespace {

const char* const VERSION = "Ｖｅｒ.０.９３";
const char* const PROMPT = "Ｐ Ｕ Ｓ Ｈ  Ｓ Ｐ Ａ Ｃ Ｅ  Ｋ Ｅ Ｙ";

class TitleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        gameState.scene = SCENE_TITLE;
    }

    static bool PromptShown() {
        const TextDraw* prompt = recorder.TextAt(170, 300);
        return prompt && prompt->text == PROMPT;
    }

    // 'S' for a frame that drew the prompt, 'H' for one that did not.
    static std::string BlinkPattern(float frameSeconds, int frames) {
        std::string pattern;
        for (int i = 0; i < frames; ++i) {
            RunFrame(frameSeconds);
            pattern += PromptShown() ? 'S' : 'H';
        }
        return pattern;
    }
};

// The frame's draws, up to the notice line, which is checked on its own.
std::vector<std::string> TitleLines(bool promptShown) {
    std::vector<std::string> lines = {
        SpriteLine(185, 120, TEX_TITLE, 0, 0, 80, 80),
        SpriteLine(285, 120, TEX_TITLE, 80, 0, 80, 80),
        SpriteLine(385, 120, TEX_TITLE, 160, 0, 80, 80),
        TextLine(VERSION, 270, 230, 0xFF00FFFF),
    };
    if (promptShown) lines.push_back(TextLine(PROMPT, 170, 300, 0xFFFFFF00));
    return lines;
}

TEST_F(TitleSceneTest, DrawsTheLettersVersionPromptAndNotice) {
    RunFrame(0.016f);
    std::vector<std::string> lines = DrawLines();
    ASSERT_EQ(lines.size(), 6u);
    lines.pop_back();
    EXPECT_EQ(lines, TitleLines(true));
    const TextDraw& notice = recorder.draws.back().text;
    EXPECT_TRUE(recorder.draws.back().isText);
    EXPECT_EQ(notice.x, 110);
    EXPECT_EQ(notice.y, 380);
    EXPECT_EQ(notice.color, 0xFFFFFFFFu);
}

TEST_F(TitleSceneTest, HiddenPromptLeavesTheRestInPlace) {
    gameState.blinkHidden = 1;
    RunFrame(0.016f);
    std::vector<std::string> lines = DrawLines();
    ASSERT_EQ(lines.size(), 5u);
    lines.pop_back();
    EXPECT_EQ(lines, TitleLines(false));
    EXPECT_EQ(recorder.draws.back().text.y, 380);
}

TEST_F(TitleSceneTest, NoticeIsOneLineThatFitsTheScreen) {
    RunFrame(0.016f);
    const TextDraw* notice = recorder.TextAt(110, 380);
    ASSERT_NE(notice, nullptr);
    // Shift-JIS: a full-width character is two bytes and 16 pixels at the
    // game's font, so 8 pixels a byte; from x 110 the line must end by 640.
    EXPECT_GT(notice->text.size(), 0u);
    EXPECT_LE(notice->text.size() * 8, 640u - 110u);
    EXPECT_EQ(notice->text.find('\n'), std::string::npos);
}

struct BlinkCase {
    float frameSeconds;
    const char* pattern;  // frames drawn from program start, S shown, H hidden
};

class TitleBlinkTest : public TitleSceneTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(TitleBlinkTest, ShownForOneSecondHiddenForHalfEachPlusUpToAFrame) {
    const BlinkCase c = GetParam();
    EXPECT_EQ(BlinkPattern(c.frameSeconds, (int)std::strlen(c.pattern)), c.pattern);
}

// Frame lengths that are exact in binary, so the thresholds are met exactly:
// reaching 1.0 s or 0.5 s is not yet enough, only passing them is.
INSTANTIATE_TEST_SUITE_P(
    FrameLengths, TitleBlinkTest,
    ::testing::Values(BlinkCase{0.25f, "SSSSSHHHSSSSSHHH"},
                      BlinkCase{0.5f, "SSSHHSSSHH"},
                      BlinkCase{0.125f, "SSSSSSSSSHHHHHSSSSSSSSSHHHHH"},
                      // 0.3 s frames: the excess over the threshold is dropped,
                      // so every period starts again from zero.
                      BlinkCase{0.3f, "SSSSHHSSSSHH"}));

TEST_F(TitleSceneTest, BlinkTimerRestartsFromZeroWhenThePromptChanges) {
    gameState.blinkTimer = 0.9f;
    RunFrame(0.3f);
    EXPECT_EQ(gameState.blinkHidden, 1);
    EXPECT_EQ(gameState.blinkTimer, 0.0f);
    EXPECT_TRUE(PromptShown());  // the change shows from the next frame
}

TEST_F(TitleSceneTest, BlinkPhaseIsKeptAcrossAReturnToTheTitle) {
    BlinkPattern(0.25f, 6);  // hidden for one frame already
    ASSERT_EQ(gameState.blinkHidden, 1);
    ASSERT_EQ(gameState.blinkTimer, 0.25f);

    recorder.keyDown[' '] = true;
    RunFrame(0.25f);  // timer 0.5: still hidden
    ASSERT_EQ(gameState.scene, SCENE_FLEET_SIZE);
    recorder.keyDown[' '] = false;
    recorder.keyDown['Q'] = true;
    RunFrame(5.0f);  // fleet size
    RunFrame(5.0f);  // reset
    recorder.keyDown['Q'] = false;
    ASSERT_EQ(gameState.scene, SCENE_TITLE);
    EXPECT_EQ(gameState.blinkHidden, 1);
    EXPECT_EQ(gameState.blinkTimer, 0.5f);

    EXPECT_EQ(BlinkPattern(0.25f, 3), "HSS");
}

TEST_F(TitleSceneTest, SpaceGoesToTheFleetSizeWithTheSelectionMusic) {
    recorder.keyDown[' '] = true;
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_FLEET_SIZE);
    EXPECT_EQ(recorder.music, (std::vector<MusicCue>{{MusicCue::STOP, BGM_TITLE, 0, 0},
                                                     {MusicCue::PLAY, BGM_SELECT, 1, 0}}));
    EXPECT_EQ(recorder.TextAt(270, 230)->text, VERSION);  // the title is still drawn
}

TEST_F(TitleSceneTest, NoOtherKeyLeavesTheTitle) {
    for (int key : std::vector<int>{'Q', 'Y', 'N', 'V', 'X', '1', '5', '9', 0x61, 0x69, 0x25, 0x26, 0x27, 0x28})
        recorder.keyDown[key] = true;
    RunFrame(0.016f);
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_TITLE);
    EXPECT_TRUE(recorder.music.empty());
}

TEST_F(TitleSceneTest, SpaceHeldSinceBeforeTheTitleDoesNotLeaveIt) {
    // Space went down in the fleet-size scene, which polled it; Q brought the
    // game back through the reset.
    gameState.keySpace = KS_HELD;
    recorder.keyDown[' '] = true;
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_TITLE);
    recorder.keyDown[' '] = false;
    RunFrame(0.016f);
    RunFrame(0.016f);
    recorder.keyDown[' '] = true;
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_FLEET_SIZE);
}

}  // namespace
