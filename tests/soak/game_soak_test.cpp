// The game alone over the recording doubles of its draws, music, clock and
// keyboard: fast enough for millions of frames of random play.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "recorder.h"
#include "soak_invariants.h"
#include "soak_player.h"
#include "soak_settings.h"

namespace {

// Each frame picks keys from the current state, copies that state, runs the game once and compares
// the two. The choices come from one seed, which the failure message passes on through ReplayHint.
TEST(GameSoak, RandomPlayKeepsEveryInvariantThroughEveryScene) {
    const SoakSettings s = SoakSettingsFor(100000);
    std::printf("game soak: %ld frames from seed %llu\n", s.frames, (unsigned long long)s.seed);
    ResetGameAndRecorder();
    SoakPlayer player(s.seed, FramePace::DESKTOP);
    SceneVisits visits;
    long wins[3] = {};
    GameState before;
    std::vector<KeyChange> changes;

    for (long frame = 1; frame <= s.frames; ++frame) {
        player.ChooseKeys(gameState, changes);
        // The recorder holds the key state between frames, so just the changes are written to it.
        for (const KeyChange& k : changes) recorder.keyDown[k.virtualKey] = k.down;
        const uint32_t ms = player.ChooseFrameMilliseconds();

        // Copied right before RunFrame, so the checker compares states exactly one frame apart, as
        // its rules on losses and scene changes need.
        std::memcpy(&before, &gameState, sizeof before);
        visits.See(gameState.scene);
        // As the frame loop measures it: milliseconds as a double, stored as a float.
        RunFrame((float)(ms / 1000.0));

        const std::string broken = BrokenInvariant(before, gameState);
        ASSERT_TRUE(broken.empty()) << "frame " << frame << ": " << broken << "\n"
                                    << ReplayHint("game_soak_tests", s, frame);
        // Seeds std::rand from the player's own random choices as the enemy's deployment begins,
        // which ties the numbers drawn after it to the seed of the run.
        if (before.scene == SCENE_PLACEMENT && gameState.scene == SCENE_ENEMY_DEPLOY)
            std::srand(player.ChooseGameSeed());
        // Counts a game on the frame that enters the result scene, not on each frame spent there.
        // The check above has passed, so the index is WINNER_PLAYER or WINNER_ENEMY.
        if (before.scene != SCENE_RESULT && gameState.scene == SCENE_RESULT) ++wins[gameState.winner];
    }

    std::printf("scene entries: %s; won %ld, lost %ld\n", VisitSummary(visits).c_str(),
                wins[WINNER_PLAYER], wins[WINNER_ENEMY]);
    const long minimum = MinimumSceneVisits(s.frames);
    for (int scene = 0; scene <= 6; ++scene)
        EXPECT_GE(visits.count[scene], minimum)
            << "scene " << scene << "; " << ReplayHint("game_soak_tests", s, s.frames);
    // At least one win for each side shows that the run reached both endings.
    EXPECT_GE(wins[WINNER_PLAYER], 1);
    EXPECT_GE(wins[WINNER_ENEMY], 1);
}

}  // namespace

namespace {

// The checker itself: a state from the middle of a battle passes, and each
// kind of damage to it is seen.
struct Damage {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // or underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*apply)(GameState& g);
};

// The test asks that some check fails, not which one. ShipInTheRing raises the ship count too, so
// cells and count still agree. A blinkTimer of 0.6 is too long just while blinkHidden is 1, where
// the limit is 0.5.
const Damage DAMAGES[] = {
    {"SceneOutOfRange", [](GameState& g) { g.scene = 7; }},
    {"ShipWithoutItsCount", [](GameState& g) { g.playerFleet[5][5] = 1 - g.playerFleet[5][5]; }},
    {"ShipInTheRing", [](GameState& g) { g.enemyFleet[0][4] = 1; ++g.enemyShipCount; }},
    {"FleetCellNeitherWaterNorShip", [](GameState& g) { g.enemyFleet[9][9] = 2; }},
    {"MarkOutOfRange", [](GameState& g) { g.playerMarks[3][3] = -4; }},
    {"CursorPixelsOffItsCell", [](GameState& g) { g.cursorX += 1; }},
    {"RadarCursorOffItsCell", [](GameState& g) { g.radarCursorY += 16; }},
    {"TwoShotsAtOnce", [](GameState& g) { g.splashActive = 1; g.shotLanded = 1; g.targetRow = g.targetCol = 1; }},
    {"NearCountWithNoShot", [](GameState& g) { g.splashActive = 0; g.shotLanded = 0; g.nearCount = 1; }},
    {"OutcomeTimerWithNoOutcome", [](GameState& g) { g.shotResult = SHOT_NONE; g.turnTimer = 0.5f; }},
    {"RippleStateWithNoRipple", [](GameState& g) { g.splashActive = 0; g.splashFrame = 3; }},
    {"MoreShipsThanTheFleetSize", [](GameState& g) { g.fleetSize = 0; }},
    {"FleetSizeOutOfRange", [](GameState& g) { g.fleetSize = 10; }},
    {"TimerPastItsThreshold", [](GameState& g) { g.blinkHidden = 1; g.blinkTimer = 0.6f; }},
};

class InvariantCheckTest : public ::testing::TestWithParam<Damage> {
protected:
    // Plays from a fixed seed until the battle has begun.
    static void ReachBattle() {
        ResetGameAndRecorder();
        SoakPlayer player(7, FramePace::DESKTOP);
        std::vector<KeyChange> changes;
        // The frame limit ends the loop if no battle is ever reached, and the assertion after it
        // then reports that.
        for (long frame = 0; frame < 200000 && gameState.scene != SCENE_BATTLE; ++frame) {
            player.ChooseKeys(gameState, changes);
            for (const KeyChange& k : changes) recorder.keyDown[k.virtualKey] = k.down;
            RunFrame(0.016f);
        }
        ASSERT_EQ(gameState.scene, SCENE_BATTLE);
        // The checker reads only settled frames; a quiet one between shots.
        for (int i = 0; i < 10; ++i) RunFrame(0.0f);
        // The shot fields are cleared together because the checker ties them to each other:
        // without a splash its frame, latch and timer must be 0, and without an outcome so must
        // turnTimer.
        gameState.splashActive = gameState.shotLanded = gameState.nearCount = 0;
        gameState.splashFrame = gameState.splashLatched = 0;
        gameState.splashTimer = gameState.turnTimer = 0.0f;
        gameState.shotResult = SHOT_NONE;
    }
};

TEST_P(InvariantCheckTest, SeesTheDamage) {
    ReachBattle();
    GameState g;
    std::memcpy(&g, &gameState, sizeof g);
    // The undamaged copy has to pass first, or a failure after the damage would prove nothing.
    ASSERT_EQ(BrokenInvariant(g, g), "");
    // Damages just the local copy; gameState stays whole and serves as the state before.
    GetParam().apply(g);
    EXPECT_NE(BrokenInvariant(gameState, g), "");
}

// The name function gives tests such as Checker/InvariantCheckTest.SeesTheDamage/ShipInTheRing in
// place of bare indexes.
INSTANTIATE_TEST_SUITE_P(Checker, InvariantCheckTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
