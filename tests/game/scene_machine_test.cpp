/*
 * Checks which function runs for each scene value, what the reset clears or keeps, and how
 * quitting passes through it. The tests write gameState directly, run single frames and read the
 * recorder for texts and music cues that give away the scene that ran. The reset tests start from
 * a state filled with leftovers, so a field that is not cleared shows up. Values outside the scene
 * range must leave both state and recorder untouched.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "game.h"
#include "music_ids.h"
#include "recorder.h"

namespace {

// Fills a grid, border ring included, with a value no reset leaves behind.
void Fill(SeaGrid& grid, int32_t value) {
    for (auto& row : grid)
        for (int32_t& cell : row) cell = value;
}

void ExpectAllZero(const SeaGrid& grid, const char* name) {
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 10; ++c) EXPECT_EQ(grid[r][c], 0) << name << " [" << r << "][" << c << "]";
}

// A game abandoned in the middle of a computer's shot, with every field away
// from its reset value.
void DirtyEveryField() {
    // The scene alone is at its usual value, so that the very next frame runs the reset on all the
    // leftovers.
    GameState& g = gameState;
    g.scene = SCENE_RESET;
    g.fleetSize = 7;
    g.playerShipCount = 5;
    g.enemyShipCount = 6;
    g.winner = WINNER_ENEMY;
    Fill(g.playerFleet, 1);
    Fill(g.enemyFleet, 1);
    Fill(g.playerMarks, MARK_NEAR);
    Fill(g.enemyMarks, MARK_SUNK);
    g.cursorRow = 6;
    g.cursorCol = 4;
    // The pixel positions fit row 6 and column 4: the cursor is at (168, 248) and the radar cursor
    // at (467, 155).
    g.cursorX = 40 + 32 * 4;
    g.cursorY = 56 + 32 * 6;
    g.radarCursorX = 403 + 16 * 4;
    g.radarCursorY = 59 + 16 * 6;
    g.repeatTimer = 0.07f;
    g.seaView = 1;
    g.turn = TURN_ENEMY_FIRED;
    g.targetRow = 3;
    g.targetCol = 8;
    g.enemyAimX = 296;
    g.enemyAimY = 152;
    g.nearCount = 2;
    g.shotResult = SHOT_NEAR;
    g.turnTimer = 0.9f;
    g.splashActive = 1;
    g.splashFrame = 4;
    g.splashLatched = 1;
    g.splashX = 304;
    g.splashY = 160;
    g.splashTimer = 0.05f;
    g.shotLanded = 1;
    g.blinkTimer = 0.3f;
    g.blinkHidden = 1;
    // The keys get different states, so a poll or a wipe of the slots would change at least one of
    // them.
    g.keyUp = KS_HELD;
    g.keySpace = KS_RELEASED;
    g.keyQ = KS_PRESSED;
    g.keyDigit[2] = KS_HELD;
    g.keyNumpad[8] = KS_RELEASED;
}

class ResetSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        DirtyEveryField();
    }
};

TEST_F(ResetSceneTest, PutsBackEverythingTheNextGameDependsOn) {
    RunFrame(0.016f);
    const GameState& g = gameState;
    EXPECT_EQ(g.scene, SCENE_TITLE);
    // Cell (1, 1) in pixels: 40 + 32 and 56 + 32 on the board, 403 + 16 and 59 + 16 on the radar.
    EXPECT_EQ(g.cursorX, 72);
    EXPECT_EQ(g.cursorY, 88);
    EXPECT_EQ(g.radarCursorX, 419);
    EXPECT_EQ(g.radarCursorY, 75);
    EXPECT_EQ(g.cursorCol, 1);
    EXPECT_EQ(g.cursorRow, 1);
    EXPECT_EQ(g.targetCol, 0);
    EXPECT_EQ(g.targetRow, 0);
    // Covers rows and columns 0 to 10, because leftovers in the border ring would matter as much
    // as those in the playing cells.
    ExpectAllZero(g.playerFleet, "playerFleet");
    ExpectAllZero(g.enemyFleet, "enemyFleet");
    ExpectAllZero(g.playerMarks, "playerMarks");
    ExpectAllZero(g.enemyMarks, "enemyMarks");
    EXPECT_EQ(g.playerShipCount, 0);
    EXPECT_EQ(g.enemyShipCount, 0);
    EXPECT_EQ(g.fleetSize, 0);
    EXPECT_EQ(g.seaView, 0);
    EXPECT_EQ(g.turn, TURN_PLAYER);
    EXPECT_EQ(g.winner, WINNER_NONE);
    EXPECT_EQ(g.nearCount, 0);
    EXPECT_EQ(g.shotResult, SHOT_NONE);
    EXPECT_EQ(g.shotLanded, 0);
    EXPECT_EQ(g.splashActive, 0);
    EXPECT_EQ(g.splashFrame, 0);
    EXPECT_EQ(g.splashLatched, 0);
    EXPECT_EQ(g.splashTimer, 0.0f);
    EXPECT_EQ(g.turnTimer, 0.0f);
}

TEST_F(ResetSceneTest, KeepsTheCarriedOverFieldsAndPollsNoKey) {
    GameState before;
    std::memcpy(&before, &gameState, sizeof before);
    recorder.keyDown['Q'] = true;  // a poll would move keyQ on to KS_HELD
    RunFrame(0.016f);
    const GameState& g = gameState;
    EXPECT_TRUE(recorder.keyQueries.empty());
    EXPECT_EQ(g.repeatTimer, before.repeatTimer);
    EXPECT_EQ(g.enemyAimX, before.enemyAimX);
    EXPECT_EQ(g.enemyAimY, before.enemyAimY);
    EXPECT_EQ(g.splashX, before.splashX);
    EXPECT_EQ(g.splashY, before.splashY);
    EXPECT_EQ(g.blinkTimer, before.blinkTimer);
    EXPECT_EQ(g.blinkHidden, before.blinkHidden);
    // Compares everything from keyUp to the end of GameState in one go. This relies on the key
    // slots standing last in the struct with keyUp first among them; a slot declared before keyUp
    // would not be covered.
    EXPECT_EQ(std::memcmp(&g.keyUp, &before.keyUp,
                          sizeof(GameState) - offsetof(GameState, keyUp)),
              0)
        << "key slots changed";
}

TEST_F(ResetSceneTest, StopsTheSelectionMusicStartsTheTitleMusicAndDrawsNothing) {
    // Comparing the whole list fixes the order as well: the stop comes before the start, and no
    // further cue is allowed.
    RunFrame(0.016f);
    EXPECT_EQ(recorder.music, (std::vector<MusicCue>{{MusicCue::STOP, BGM_SELECT, 0, 0},
                                                     {MusicCue::PLAY, BGM_TITLE, 1, 0}}));
    EXPECT_TRUE(recorder.draws.empty());
}

TEST(ProgramStartTest, FirstFrameResetsAndStartsTheMusicSecondShowsTheTitle) {
    ResetGameAndRecorder();
    RunFrame(0.0f);
    EXPECT_TRUE(recorder.draws.empty());
    // One stop and one start, the same two cues as in a later reset.
    EXPECT_EQ(recorder.music.size(), 2u);
    EXPECT_EQ(gameState.scene, SCENE_TITLE);
    RunFrame(0.016f);
    ASSERT_NE(recorder.TextAt(270, 230), nullptr);  // the version line
    EXPECT_TRUE(recorder.music.empty());
}

// What each scene's function leaves behind in a frame, so that a frame shows
// which one ran.
struct SceneCase {
    Scene scene;
    // Becomes the ending of the generated test's name.
    const char* name;
};

// Sets up a state in which every scene's function gives a sign of its own.
void PrepareFor(Scene scene) {
    // Each call starts from zeros and sets no key, so a scene's sign cannot come from an earlier
    // case or from input. The counters agree with the single ship in each fleet.
    ResetGameAndRecorder();
    GameState& g = gameState;
    g.scene = scene;
    g.fleetSize = 1;
    g.playerShipCount = 1;
    g.enemyShipCount = 1;
    g.winner = WINNER_PLAYER;
    g.cursorX = 72;
    g.cursorY = 88;
    g.cursorRow = 1;
    g.cursorCol = 1;
    g.enemyFleet[5][5] = 1;
    g.playerFleet[5][5] = 1;
}

struct Signs {
    bool reset, title, fleetSize, placement, deploy, battle, result;
};

// Each text position is one that a single scene draws at, so a text moved in the game has to be
// moved here too. The reset draws nothing and is recognised by starting the title music.
Signs SignsOfLastFrame() {
    Signs s{};
    for (const MusicCue& cue : recorder.music)
        if (cue.kind == MusicCue::PLAY && cue.slot == BGM_TITLE) s.reset = true;
    s.title = recorder.TextAt(270, 230) != nullptr;
    s.fleetSize = recorder.TextAt(140, 200) != nullptr;
    s.placement = recorder.TextAt(423, 305) != nullptr;
    s.deploy = recorder.TextAt(439, 287) != nullptr;
    s.battle = recorder.TextAt(439, 341) != nullptr;
    s.result = recorder.TextAt(205, 200) != nullptr;
    return s;
}

class RunSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(RunSceneTest, CallsExactlyTheCurrentScenesFunction) {
    const Scene scene = GetParam().scene;
    PrepareFor(scene);
    RunFrame(0.016f);
    const Signs s = SignsOfLastFrame();
    // Seven comparisons per case: the current scene must give its sign and the other six must not,
    // which also catches two functions running in one frame.
    EXPECT_EQ(s.reset, scene == SCENE_RESET);
    EXPECT_EQ(s.title, scene == SCENE_TITLE);
    EXPECT_EQ(s.fleetSize, scene == SCENE_FLEET_SIZE);
    EXPECT_EQ(s.placement, scene == SCENE_PLACEMENT);
    EXPECT_EQ(s.deploy, scene == SCENE_ENEMY_DEPLOY);
    EXPECT_EQ(s.battle, scene == SCENE_BATTLE);
    EXPECT_EQ(s.result, scene == SCENE_RESULT);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, RunSceneTest,
    ::testing::Values(SceneCase{SCENE_RESET, "Reset"}, SceneCase{SCENE_TITLE, "Title"},
                      SceneCase{SCENE_FLEET_SIZE, "FleetSize"},
                      SceneCase{SCENE_PLACEMENT, "Placement"},
                      SceneCase{SCENE_ENEMY_DEPLOY, "EnemyDeploy"},
                      SceneCase{SCENE_BATTLE, "Battle"}, SceneCase{SCENE_RESULT, "Result"}),
    [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

class RunSceneOutOfRangeTest : public ::testing::TestWithParam<Scene> {};

TEST_P(RunSceneOutOfRangeTest, CallsNothing) {
    PrepareFor(GetParam());
    // Q is held and the frame is long, so a poll, a quit or a running timer would leave a trace.
    recorder.keyDown['Q'] = true;
    GameState before;
    std::memcpy(&before, &gameState, sizeof before);
    RunFrame(0.5f);
    EXPECT_TRUE(recorder.draws.empty());
    EXPECT_TRUE(recorder.music.empty());
    EXPECT_TRUE(recorder.keyQueries.empty());
    // The whole struct is compared byte by byte, so a field added later is covered without a
    // change here.
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0) << "the state changed";
}

// The scenes run from 0 to 6, so -1 and 7 lie just outside; the extremes cover values far beyond
// the range.
INSTANTIATE_TEST_SUITE_P(NotAScene, RunSceneOutOfRangeTest,
                         ::testing::Values(-1, 7, 8, 100, INT_MIN, INT_MAX));

TEST(QuitToTitleTest, QFromTheFleetSizeReachesTheTitleThroughOneResetFrame) {
    ResetGameAndRecorder();
    gameState.scene = SCENE_FLEET_SIZE;
    // A size is chosen first, so that the zero checked after the reset is a real change.
    recorder.keyDown['5'] = true;
    RunFrame(0.016f);
    ASSERT_EQ(gameState.fleetSize, 5);
    recorder.keyDown['5'] = false;
    recorder.keyDown['Q'] = true;
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_RESET);
    // Q is still down here and in the title frame below; holding it must not keep the game from
    // reaching the title.
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_TITLE);
    EXPECT_EQ(gameState.fleetSize, 0);
    // The reset frame draws nothing, so the title text appears only one frame later.
    EXPECT_TRUE(recorder.draws.empty());
    RunFrame(0.016f);
    EXPECT_NE(recorder.TextAt(270, 230), nullptr);
}

}  // namespace
