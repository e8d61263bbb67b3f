/*
 * Runs the fleet size scene one frame at a time and checks the text drawn, the stored size, the
 * scene that follows and the music cues given. The fixture resets the game and the recorder and
 * then enters the scene. Each FrameWithKeys call sets the whole keyboard and runs one frame, and
 * the test then reads gameState and recorder. Key slots carry over between the frames of a test,
 * so a key given in two calls running counts as held in the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_list.h"
#include "game.h"
#include "music_ids.h"
#include "recorder.h"

namespace {

// Ends in a space because the chosen number is appended directly to it.
const char* const ASK = "戦艦配置数を１～９までで入力してください ： ";
const uint32_t WHITE = 0xFFFFFFFF;

class FleetSizeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        gameState.scene = SCENE_FLEET_SIZE;
    }

    // One frame with exactly these keys down.
    static void FrameWithKeys(const std::vector<int>& keys) {
        // Keys from the previous call would otherwise stay down, and a test could not release a
        // key by leaving it out of the list.
        for (bool& down : recorder.keyDown) down = false;
        for (int key : keys) recorder.keyDown[key] = true;
        RunFrame(0.016f);
    }
};

// Expected at the end of the frame both with and without a number. DrawLines keeps the drawing
// order, so the tests append these two last.
std::vector<std::string> ExitLines() {
    return {TextLine("ESCキー ・・・ 終了", 66, 416, WHITE),
            TextLine("Qキー   ・・・ タイトル画面へ", 66, 440, WHITE)};
}

TEST_F(FleetSizeSceneTest, WithoutANumberAsksForOne) {
    FrameWithKeys({});
    std::vector<std::string> expected = {TextLine(ASK, 140, 200, WHITE)};
    for (const std::string& line : ExitLines()) expected.push_back(line);
    EXPECT_EQ(DrawLines(), expected);
}

TEST_F(FleetSizeSceneTest, WithANumberShowsItAndAsksForConfirmation) {
    // The size is set without a digit key, so the text has to come from the stored value.
    gameState.fleetSize = 4;
    FrameWithKeys({});
    std::vector<std::string> expected = {
        TextLine(std::string(ASK) + "4", 140, 200, WHITE),
        TextLine("4隻でよろしいですか？ y ／ n", 190, 250, WHITE),
        TextLine("ＹキーかＮキーを押して下さい", 190, 300, 0xFF00FFFF),
    };
    for (const std::string& line : ExitLines()) expected.push_back(line);
    EXPECT_EQ(DrawLines(), expected);
}

struct ChoiceCase {
    const char* name;
    int shownBefore;        // fleetSize at the start of the frame
    std::vector<int> keys;  // virtual keys that go down in the frame
    int fleetSize;          // after the frame
    Scene scene;            // after the frame
    bool selectStopped;     // StopMusic(BGM_SELECT) given in the frame
};

class FleetSizeChoiceTest : public FleetSizeSceneTest,
                            public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FleetSizeChoiceTest, FollowsTheChoiceRules) {
    const ChoiceCase& c = GetParam();
    gameState.fleetSize = c.shownBefore;
    FrameWithKeys(c.keys);
    EXPECT_EQ(gameState.fleetSize, c.fleetSize);
    EXPECT_EQ(gameState.scene, c.scene);
    // The whole cue list is compared, so a case without the stop expects no cue at all, and a
    // confirmation allows no second one.
    const std::vector<MusicCue> stopSelect = {{MusicCue::STOP, BGM_SELECT, 0, 0}};
    EXPECT_EQ(recorder.music, c.selectStopped ? stopSelect : std::vector<MusicCue>{});
}

// Gives the keypad's virtual key for n from 0 to 9, for example 0x64 for 4.
constexpr int NUMPAD(int n) { return 0x60 + n; }

// Character literals serve as virtual keys because Windows gives digits and letters their ASCII
// codes, capitals only. The names become parts of test names, so they must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, FleetSizeChoiceTest,
    ::testing::Values(
        ChoiceCase{"SmallestOfTwoDigits", 0, {'5', '3'}, 3, SCENE_FLEET_SIZE, false},
        ChoiceCase{"SmallestAcrossBothRows", 0, {'8', NUMPAD(2)}, 2, SCENE_FLEET_SIZE, false},
        ChoiceCase{"MainKeyboardDigit", 0, {'4'}, 4, SCENE_FLEET_SIZE, false},
        ChoiceCase{"KeypadDigit", 0, {NUMPAD(4)}, 4, SCENE_FLEET_SIZE, false},
        ChoiceCase{"NineOnTheKeypad", 0, {NUMPAD(9)}, 9, SCENE_FLEET_SIZE, false},
        ChoiceCase{"DigitReplacesTheShownSize", 3, {'7'}, 7, SCENE_FLEET_SIZE, false},
        ChoiceCase{"DigitAndYConfirmAtOnce", 0, {'6', 'Y'}, 6, SCENE_PLACEMENT, true},
        ChoiceCase{"YConfirmsTheShownSize", 2, {'Y'}, 2, SCENE_PLACEMENT, true},
        ChoiceCase{"YWithNoSizeDoesNothing", 0, {'Y'}, 0, SCENE_FLEET_SIZE, false},
        ChoiceCase{"YAndNTogetherConfirm", 5, {'Y', 'N'}, 5, SCENE_PLACEMENT, true},
        ChoiceCase{"NClearsTheShownSize", 5, {'N'}, 0, SCENE_FLEET_SIZE, false},
        ChoiceCase{"QGoesBackToTheReset", 5, {'Q'}, 5, SCENE_RESET, false},
        // Y is acted on first, then Q takes the game back all the same.
        ChoiceCase{"QWinsOverY", 5, {'Y', 'Q'}, 5, SCENE_RESET, true},
        ChoiceCase{"NoDigitKeepsTheSize", 8, {'X', 'V', ' '}, 8, SCENE_FLEET_SIZE, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// N clears the size only after the text has been drawn: the first frame still shows 3 and the
// question while fleetSize already ends at 0.
TEST_F(FleetSizeSceneTest, DigitAndNShowTheNumberThisFrameAndTheEmptyPromptTheNext) {
    FrameWithKeys({'3', 'N'});
    ASSERT_NE(recorder.TextAt(190, 250), nullptr);
    EXPECT_EQ(recorder.TextAt(140, 200)->text, std::string(ASK) + "3");
    EXPECT_EQ(gameState.fleetSize, 0);
    FrameWithKeys({});
    EXPECT_EQ(recorder.TextAt(140, 200)->text, ASK);
    EXPECT_EQ(recorder.TextAt(190, 250), nullptr);
}

TEST_F(FleetSizeSceneTest, HeldDigitChoosesOnlyOnce) {
    FrameWithKeys({'3'});
    FrameWithKeys({'3', 'N'});  // N clears; 3 is held, not pressed again
    EXPECT_EQ(gameState.fleetSize, 0);
    // 3 has been down for three frames without a break, so it is still held and the cleared size
    // stays 0.
    FrameWithKeys({'3'});
    EXPECT_EQ(gameState.fleetSize, 0);
}

TEST_F(FleetSizeSceneTest, ConfirmationReachesThePlacementInSilence) {
    FrameWithKeys({'2'});
    FrameWithKeys({'Y'});
    ASSERT_EQ(gameState.scene, SCENE_PLACEMENT);
    EXPECT_EQ(recorder.music, (std::vector<MusicCue>{{MusicCue::STOP, BGM_SELECT, 0, 0}}));
    // The recorder holds the cues of the latest frame only, so an empty list here means that the
    // first placement frame gave none.
    FrameWithKeys({});
    EXPECT_TRUE(recorder.music.empty());
    EXPECT_EQ(gameState.fleetSize, 2);
}

}  // namespace
