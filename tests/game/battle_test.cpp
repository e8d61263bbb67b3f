/*
 * Follows a shot from the key press to the change of turn or the end of the battle. Firing stores
 * the target and the near count and starts the ripple; the ripple's end raises shotLanded;
 * ResolveShot turns that into an outcome and marks, shows it for one and a half seconds, then
 * removes a sunk ship and passes the turn. The first groups call ResolveShot and PlayerFire
 * directly on a hand-set gameState, the later ones run whole frames with keys and frame times fed
 * through the recorder. Both sides share the target, count, outcome and timer fields, and turn
 * decides whose grids they apply to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recorder.h"
#include "sea_checks.h"

namespace {

// ---- Resolution of a landed shot --------------------------------------------

struct ResolutionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int32_t turn;              // who fired
    int row, col;              // target
    // Resolution relies on this stored number, so each case must give one that fits its fleet
    // picture. A ship on the target itself is counted too.
    int nearCount;             // as counted when the shot was fired
    // Nine strings of nine cells; the first string is row 1 and its first character column 1. S is
    // a ship, and in the mark pictures c is clear, n is near, s is sunk and a dot is unknown.
    const char* fleet[9];      // the sea that was shot at
    const char* marksBefore[9];
    int32_t result;
    const char* marksAfter[9];
};

// The rules behind the pictures: a hit marks the target alone. A near miss marks the target clear
// and its neighbours near, except those already known to be clear. A miss with no ship around
// marks the whole block clear, even over earlier near marks. In NearKeepsEarlierClearMarks the
// shot at (5, 5) leaves the three c of row 4 and turns row 5 into n c n. At the board's edge the
// block is cut off, so a shot at (1, 1) writes four cells.
const ResolutionCase RESOLUTION_CASES[] = {
    {"SunkMarksOnlyTheTarget", TURN_PLAYER, 4, 5, 2,
     {".........", ".........", ".........", "....SS...", ".........", ".........", ".........", ".........", "........."},
     {".........", ".........", "...n.....", ".........", ".....c...", ".........", ".........", ".........", "........."},
     SHOT_SUNK,
     {".........", ".........", "...n.....", "....s....", ".....c...", ".........", ".........", ".........", "........."}},
    {"NearWithADiagonalShip", TURN_PLAYER, 5, 5, 1,
     {".........", ".........", ".........", ".....S...", ".........", ".........", ".........", ".........", "........."},
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     SHOT_NEAR,
     {".........", ".........", ".........", "...nnn...", "...ncn...", "...nnn...", ".........", ".........", "........."}},
    {"NearKeepsEarlierClearMarks", TURN_PLAYER, 5, 5, 1,
     {".........", ".........", ".........", ".........", ".........", "...S.....", ".........", ".........", "........."},
     {".........", "...ccc...", "...ccc...", "...ccc...", ".........", ".........", ".........", ".........", "........."},
     SHOT_NEAR,
     {".........", "...ccc...", "...ccc...", "...ccc...", "...ncn...", "...nnn...", ".........", ".........", "........."}},
    {"ClearOverwritesEarlierNearMarks", TURN_PLAYER, 5, 5, 0,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".......S.", "........."},
     {".........", ".........", ".........", "...nn....", "......n..", ".....n...", ".........", ".........", "........."},
     SHOT_CLEAR,
     {".........", ".........", ".........", "...ccc...", "...cccn..", "...ccc...", ".........", ".........", "........."}},
    {"ClearAtTheCorner", TURN_PLAYER, 1, 1, 0,
     {".........", ".........", "..S......", ".........", ".........", ".........", ".........", ".........", "........."},
     {".........", ".n.......", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     SHOT_CLEAR,
     {"cc.......", "cc.......", ".........", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"NearAtTheFarCorner", TURN_PLAYER, 9, 9, 1,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".......S."},
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     SHOT_NEAR,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".......nn", ".......nc"}},
    {"RepeatedShotIsResolvedAnew", TURN_PLAYER, 5, 5, 0,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     {".........", ".........", ".........", "...ncc...", "...ncn...", "...nnn...", ".........", ".........", "........."},
     SHOT_CLEAR,
     {".........", ".........", ".........", "...ccc...", "...ccc...", "...ccc...", ".........", ".........", "........."}},
    {"RepeatedShotNearAgain", TURN_PLAYER, 5, 5, 1,
     {".........", ".........", ".........", ".........", ".....S...", ".........", ".........", ".........", "........."},
     {".........", ".........", ".........", "...nnn...", "...ncn...", "...nnn...", ".........", ".........", "........."},
     SHOT_NEAR,
     {".........", ".........", ".........", "...nnn...", "...ncn...", "...nnn...", ".........", ".........", "........."}},
    {"ComputerNear", TURN_ENEMY_FIRED, 2, 8, 2,
     {".........", "........S", ".......S.", ".........", ".........", ".........", ".........", ".........", "........."},
     {"......c..", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     SHOT_NEAR,
     {"......cnn", "......ncn", "......nnn", ".........", ".........", ".........", ".........", ".........", "........."}},
    {"ComputerSunk", TURN_ENEMY_FIRED, 9, 1, 1,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "S........"},
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "nn.......", "........."},
     SHOT_SUNK,
     {".........", ".........", ".........", ".........", ".........", ".........", ".........", "nn.......", "s........"}},
    {"ComputerClear", TURN_ENEMY_FIRED, 5, 9, 0,
     {"S........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "........."},
     {".........", ".........", ".........", ".........", ".......n.", ".........", ".........", ".........", "........."},
     SHOT_CLEAR,
     {".........", ".........", ".........", ".......cc", ".......cc", ".......cc", ".........", ".........", "........."}},
};

class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

// Sets up the moment just after the ripple has ended and calls ResolveShot once.
TEST_P(ResolutionTest, LandedShotWritesItsMarksOnTheSideThatTurnChooses) {
    const ResolutionCase& c = GetParam();
    ResetGameAndRecorder();
    gameState.scene = SCENE_BATTLE;
    gameState.turn = c.turn;
    // The player shoots at enemyFleet and records in playerMarks; the computer shoots at
    // playerFleet and records in enemyMarks.
    const bool byPlayer = c.turn == TURN_PLAYER;
    SeaGrid& fleet = byPlayer ? gameState.enemyFleet : gameState.playerFleet;
    SeaGrid& marks = byPlayer ? gameState.playerMarks : gameState.enemyMarks;
    DrawSea(fleet, c.fleet);
    DrawSea(marks, c.marksBefore);
    // Counted from the pictures, so the same count after the call proves that a hit doesn't yet
    // take a ship off.
    gameState.playerShipCount = CountShips(gameState.playerFleet);
    gameState.enemyShipCount = CountShips(gameState.enemyFleet);
    gameState.targetRow = c.row;
    gameState.targetCol = c.col;
    gameState.nearCount = c.nearCount;
    // This flag is what makes ResolveShot resolve a new shot. It has to be cleared by the call, or
    // the same shot would be resolved again in the next frame.
    gameState.shotLanded = 1;
    // The call adds this to turnTimer, which is checked below.
    recorder.frameSeconds = 0.016f;

    ResolveShot();

    EXPECT_EQ(gameState.shotResult, c.result);
    EXPECT_EQ(PictureOf(marks), PictureOf(c.marksAfter));
    EXPECT_EQ(PictureOf(fleet), PictureOf(c.fleet)) << "a sunk ship stays while it is shown";
    EXPECT_EQ(gameState.playerShipCount, CountShips(gameState.playerFleet));
    EXPECT_EQ(gameState.enemyShipCount, CountShips(gameState.enemyFleet));
    EXPECT_EQ(gameState.shotLanded, 0);
    // The count is used up with the shot, while turn stays with the side that fired until the
    // outcome has been shown.
    EXPECT_EQ(gameState.nearCount, 0);
    EXPECT_EQ(gameState.turn, c.turn);
    EXPECT_FLOAT_EQ(gameState.turnTimer, 0.016f) << "the resolution frame counts as shown";
    // The other side's grids are not touched.
    SeaGrid& otherFleet = byPlayer ? gameState.playerFleet : gameState.enemyFleet;
    // These grids were left empty by the reset, so any mark or ship in them was written to the
    // wrong side.
    SeaGrid& otherMarks = byPlayer ? gameState.enemyMarks : gameState.playerMarks;
    EXPECT_EQ(PictureOf(otherFleet), PictureOf(EMPTY_SEA));
    EXPECT_EQ(PictureOf(otherMarks), PictureOf(EMPTY_SEA));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResolutionTest, ::testing::ValuesIn(RESOLUTION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });


// ---- The outcome display and the change of turn ------------------------------

class OutcomeTest : public ::testing::TestWithParam<int32_t> {};

// Runs for both sides. A sunk ship stays on the board and in the count as long as its outcome is
// shown, and both change in the same call that passes the turn.
TEST_P(OutcomeTest, SunkShipLeavesAndTheTurnPassesOnlyAfterOneAndAHalfSeconds) {
    const int32_t turn = GetParam();
    const bool byPlayer = turn == TURN_PLAYER;
    ResetGameAndRecorder();
    gameState.scene = SCENE_BATTLE;
    gameState.turn = turn;
    SeaGrid& fleet = byPlayer ? gameState.enemyFleet : gameState.playerFleet;
    SeaGrid& marks = byPlayer ? gameState.playerMarks : gameState.enemyMarks;
    int32_t& count = byPlayer ? gameState.enemyShipCount : gameState.playerShipCount;
    // Two neighbouring ships, of which only the target may go. The near count of 2 includes the
    // target itself.
    fleet[3][4] = 1;
    fleet[3][5] = 1;
    count = 2;
    gameState.targetRow = 3;
    gameState.targetCol = 4;
    gameState.nearCount = 2;
    gameState.shotLanded = 1;

    // Quarter-second frames: six of them make exactly 1.5 s, still shown.
    recorder.frameSeconds = 0.25f;
    // The first call resolves the shot and already counts its 0.25 s, so the sixth reaches 1.5 s.
    // Quarters add up exactly in binary, so this tests that the limit itself still belongs to the
    // display.
    for (int frame = 1; frame <= 6; ++frame) {
        ResolveShot();
        ASSERT_EQ(gameState.shotResult, SHOT_SUNK) << "frame " << frame;
        ASSERT_EQ(marks[3][4], MARK_SUNK);
        ASSERT_EQ(fleet[3][4], 1);
        ASSERT_EQ(count, 2);
        ASSERT_EQ(gameState.turn, turn);
    }
    // The seventh call makes 1.75 s and ends the display.
    ResolveShot();
    EXPECT_EQ(gameState.shotResult, SHOT_NONE);
    EXPECT_EQ(gameState.turnTimer, 0.0f);
    // The sunk mark is only for the display; afterwards the cell counts as clear, since the ship
    // is gone.
    EXPECT_EQ(marks[3][4], MARK_CLEAR);
    EXPECT_EQ(fleet[3][4], 0);
    EXPECT_EQ(fleet[3][5], 1);
    EXPECT_EQ(count, 1);
    // The computer gets TURN_ENEMY, in which it has yet to fire. TURN_ENEMY_FIRED is the state its
    // own shots are resolved in.
    EXPECT_EQ(gameState.turn, byPlayer ? TURN_ENEMY : TURN_PLAYER);

    // Nothing more happens until the next shot lands.
    ResolveShot();
    // With no landed shot and no outcome, another call must not remove a second ship or pass the
    // turn back.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(gameState.turn, byPlayer ? TURN_ENEMY : TURN_PLAYER);
    EXPECT_EQ(gameState.turnTimer, 0.0f);
}

TEST_P(OutcomeTest, NearOrClearOutcomeAlsoPassesTheTurnAndKeepsItsMarks) {
    const int32_t turn = GetParam();
    const bool byPlayer = turn == TURN_PLAYER;
    // No ship nearby gives the clear outcome, one gives near. The reset inside the loop keeps the
    // second round free of the first one's marks.
    for (int nearCount : {0, 1}) {
        ResetGameAndRecorder();
        gameState.scene = SCENE_BATTLE;
        gameState.turn = turn;
        SeaGrid& fleet = byPlayer ? gameState.enemyFleet : gameState.playerFleet;
        SeaGrid& marks = byPlayer ? gameState.playerMarks : gameState.enemyMarks;
        // Diagonal neighbour of the target (5, 5), so the shot misses but is near.
        if (nearCount) fleet[6][6] = 1;
        gameState.targetRow = 5;
        gameState.targetCol = 5;
        gameState.nearCount = nearCount;
        gameState.shotLanded = 1;
        recorder.frameSeconds = 0.7f;
        ResolveShot();  // 0.7 s
        ResolveShot();  // 1.4 s
        ASSERT_NE(gameState.shotResult, SHOT_NONE);
        // Taken while the outcome is still shown. Only a sunk mark changes at the end, so this
        // picture must survive it.
        const std::string shown = PictureOf(marks);
        ResolveShot();  // 2.1 s: over, the excess dropped
        EXPECT_EQ(gameState.shotResult, SHOT_NONE);
        EXPECT_EQ(gameState.turnTimer, 0.0f);
        EXPECT_EQ(PictureOf(marks), shown);
        // A miss takes no ship off, so the fleet still has the number it was set up with.
        EXPECT_EQ(CountShips(fleet), nearCount);
        EXPECT_EQ(gameState.turn, byPlayer ? TURN_ENEMY : TURN_PLAYER);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSides, OutcomeTest, ::testing::Values(TURN_PLAYER, TURN_ENEMY_FIRED),
                         [](const auto& info) {
                             // Both branches are string literals of different lengths; the
                             // conversion gives the std::string that GoogleTest expects.
                             return std::string(info.param == TURN_PLAYER ? "Player" : "Computer");
                         });

// ---- The player's fire --------------------------------------------------------

struct FireCase {
    const char* name;
    // The whole state that decides whether a shot is allowed, apart from scene and turn, which the
    // test fixes.
    int seaView, keyX, splashActive, shotLanded, shotResult;
    bool fires;
};

// The first row is the only one that fires. Each further row changes a single value of it, so a
// failure points to the one condition that was not respected.
const FireCase FIRE_CASES[] = {
    {"OnTheEnemySea", 1, KS_PRESSED, 0, 0, SHOT_NONE, true},
    {"OwnSeaShown", 0, KS_PRESSED, 0, 0, SHOT_NONE, false},
    {"XHeldNotPressed", 1, KS_HELD, 0, 0, SHOT_NONE, false},
    {"RippleRunning", 1, KS_PRESSED, 1, 0, SHOT_NONE, false},
    {"ShotWaitsForResolution", 1, KS_PRESSED, 0, 1, SHOT_NONE, false},
    {"OutcomeShown", 1, KS_PRESSED, 0, 0, SHOT_NEAR, false},
};

class FireTest : public ::testing::TestWithParam<FireCase> {};

// Firing takes the target from the cursor, counts the ships around it and starts the ripple.
// Outcome and marks come later, when the shot lands.
TEST_P(FireTest, FiresAtTheCursorCellOnlyWhenNothingElseIsGoingOn) {
    const FireCase& c = GetParam();
    ResetGameAndRecorder();
    gameState.scene = SCENE_BATTLE;
    gameState.turn = TURN_PLAYER;
    PutCursor(1, 2);
    // The cursor is on (1, 2). Its block holds the ships at (1, 1), (1, 3) and (2, 3), which makes
    // 3; the ship at (3, 4) lies outside. The row above the board adds nothing.
    DrawSea(gameState.enemyFleet, {"S.S......", "..S......", "...S.....", ".........", ".........",
                                   ".........", ".........", ".........", "........."});
    gameState.enemyShipCount = 4;
    gameState.seaView = c.seaView;
    gameState.keyX = c.keyX;
    gameState.splashActive = c.splashActive;
    gameState.shotLanded = c.shotLanded;
    gameState.shotResult = c.shotResult;
    GameState before;
    // Copied with memcpy so that padding bytes match as well; a plain assignment need not copy
    // them, and the memcmp below looks at every byte.
    std::memcpy(&before, &gameState, sizeof before);

    PlayerFire();

    if (!c.fires) {
        // A refused shot must leave the whole state unchanged, not just the fields of the shot.
        EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
        return;
    }
    EXPECT_EQ(gameState.splashActive, 1);
    EXPECT_EQ(gameState.targetRow, 1);
    EXPECT_EQ(gameState.targetCol, 2);
    EXPECT_EQ(gameState.nearCount, 3) << "the block counts the target's neighbours, not (3, 4)";
    // The shot is only on its way here: the ripple's end raises this flag, and the outcome follows
    // from that.
    EXPECT_EQ(gameState.shotLanded, 0);
    EXPECT_EQ(gameState.shotResult, SHOT_NONE);
    EXPECT_EQ(PictureOf(gameState.playerMarks), PictureOf(EMPTY_SEA)) << "marks wait for the landing";
}

INSTANTIATE_TEST_SUITE_P(Conditions, FireTest, ::testing::ValuesIn(FIRE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Whole battle frames ------------------------------------------------------

class BattleFrameTest : public ::testing::Test {
protected:
    // The first frame runs the reset scene, which clears the fleets and moves on to the title. It
    // has to come before the scene is forced to battle and before a test places ships.
    void SetUp() override {
        ResetGameAndRecorder();
        RunFrame(0.016f);  // the reset
        gameState.scene = SCENE_BATTLE;
    }

    static void SetFleets(const char* const (&own)[9], const char* const (&enemy)[9]) {
        DrawSea(gameState.playerFleet, own);
        DrawSea(gameState.enemyFleet, enemy);
        // The end of the battle is decided by these counts and not by the grids, so they must
        // agree with the pictures.
        gameState.playerShipCount = CountShips(gameState.playerFleet);
        gameState.enemyShipCount = CountShips(gameState.enemyFleet);
        gameState.fleetSize = gameState.playerShipCount;
    }

    // Holds the keys down for exactly one frame. A key counts as pressed only in the first frame
    // it is down, so the same key needs a frame without it before it works again.
    static void FrameWithKeys(std::initializer_list<int> keys, float seconds = 0.016f) {
        for (int vk : keys) recorder.keyDown[vk] = true;
        RunFrame(seconds);
        for (int vk : keys) recorder.keyDown[vk] = false;
    }

    // Frames with no key until the condition holds; returns the frames run.
    template <typename Condition>
    static int FramesUntil(Condition done, float seconds = 0.016f, int limit = 2000) {
        // The condition is tested before the first frame, so 0 is returned if it already holds.
        // The limit ends a wait that would never finish; callers check the state afterwards,
        // because reaching the limit is no failure in itself.
        int frames = 0;
        while (!done() && frames < limit) {
            RunFrame(seconds);
            ++frames;
        }
        return frames;
    }
};

// One shot by each side, played through keys and frames. The player fires at (5, 6), next to the
// ship at (5, 5); the ship at (7, 7) is outside the block, so the count is 1.
TEST_F(BattleFrameTest, OneFullExchangeOfFire) {
    SetFleets({"S........", ".........", ".........", ".........", ".........", ".........",
               ".........", ".........", "........S"},
              {".........", ".........", ".........", ".........", "....S....", ".........",
               "......S..", ".........", "........."});
    // A fixed seed makes values drawn from std::rand the same in each run.
    std::srand(99);
    RunFrame(0.016f);
    EXPECT_EQ(gameState.seaView, 0);

    // The battle begins with the own sea in view, and a shot needs the enemy sea, so Space has to
    // come first.
    FrameWithKeys({'X'});
    EXPECT_EQ(gameState.splashActive, 0) << "X does nothing while the own sea is shown";
    RunFrame(0.016f);
    FrameWithKeys({VK_SPACE});
    EXPECT_EQ(gameState.seaView, 1);

    PutCursor(5, 6);
    RunFrame(0.016f);
    FrameWithKeys({'X'});
    EXPECT_EQ(gameState.splashActive, 1);
    EXPECT_EQ(gameState.targetRow, 5);
    EXPECT_EQ(gameState.targetCol, 6);
    EXPECT_EQ(gameState.nearCount, 1);

    // Space during the ripple does not change the view; the ripple runs six
    // steps of a little over 0.1 s.
    FrameWithKeys({VK_SPACE});
    EXPECT_EQ(gameState.seaView, 1);
    // The ripple advances while the board is drawn, and resolution happens earlier in a frame.
    // That is why the landing and its outcome are seen in two different frames.
    FramesUntil([] { return gameState.shotLanded == 1; });
    ASSERT_EQ(gameState.shotLanded, 1);
    EXPECT_EQ(gameState.shotResult, SHOT_NONE) << "resolved only in the next frame";
    RunFrame(0.016f);
    EXPECT_EQ(gameState.shotResult, SHOT_NEAR);
    EXPECT_EQ(gameState.shotLanded, 0);
    EXPECT_EQ(PictureOf(gameState.playerMarks),
              PictureOf({".........", ".........", ".........", "....nnn..", "....ncn..",
                         "....nnn..", ".........", ".........", "........."}));

    // Space while the player's outcome is shown changes the view.
    FrameWithKeys({VK_SPACE});
    EXPECT_EQ(gameState.seaView, 0);
    // Space must be seen released before the second press, or it would count as held and not
    // switch the view back.
    RunFrame(0.016f);
    RunFrame(0.016f);
    FrameWithKeys({VK_SPACE});
    EXPECT_EQ(gameState.seaView, 1);

    // Five frames of 0.016 s have already counted towards the display, about 0.08 s. At 0.1 s
    // each, 14 more reach 1.48 s and the 15th passes 1.5 s.
    const int shown = FramesUntil([] { return gameState.turn != TURN_PLAYER; }, 0.1f);
    EXPECT_GE(shown, 13);  // about 1.5 s in all
    EXPECT_LE(shown, 15);
    // The loop stops at the first change of turn. The computer may already have fired in that same
    // frame, so both of its states are accepted.
    EXPECT_TRUE(gameState.turn == TURN_ENEMY || gameState.turn == TURN_ENEMY_FIRED);

    // The computer fires within a few frames and shows the own sea.
    FramesUntil([] { return gameState.turn == TURN_ENEMY_FIRED; });
    ASSERT_EQ(gameState.turn, TURN_ENEMY_FIRED);
    EXPECT_EQ(gameState.seaView, 0);
    EXPECT_EQ(gameState.splashActive, 1);
    // The computer picks the cell, so it is read back here and used to look up the mark once the
    // shot is resolved.
    const int row = gameState.targetRow;
    const int col = gameState.targetCol;
    FrameWithKeys({VK_SPACE, 'X'});
    EXPECT_EQ(gameState.seaView, 0) << "no view change in the computer's turn";
    FramesUntil([] { return gameState.shotResult != SHOT_NONE; });
    // The picked cell may or may not hold a ship. A hit shows as sunk, while the target of any
    // miss is marked clear, even if a ship is near.
    EXPECT_EQ(gameState.enemyMarks[row][col], gameState.playerFleet[row][col] == 1 ? MARK_SUNK : MARK_CLEAR);
    EXPECT_EQ(PictureOf(gameState.playerMarks),
              PictureOf({".........", ".........", ".........", "....nnn..", "....ncn..",
                         "....nnn..", ".........", ".........", "........."}))
        << "the computer's shot writes only its own marks";
    // Runs through the display of the computer's outcome, after which the exchange is complete and
    // the player is to fire again.
    FramesUntil([] { return gameState.turn == TURN_PLAYER; });
    EXPECT_EQ(gameState.turn, TURN_PLAYER);
    EXPECT_EQ(gameState.seaView, 0) << "the view stays on the own sea";
    EXPECT_EQ(gameState.scene, SCENE_BATTLE);
}

struct EndCase {
    const char* name;
    int32_t turn;            // whose sunk outcome ends now
    // Counts while the outcome is still shown; the side that was shot at loses one in the tested
    // frame.
    int playerShips, enemyShips;  // before the removal
    bool pressQ;
    Scene scene;             // after the frame
    int32_t winner;
};

// The battle ends only when a count reaches zero, and the side whose ships remain wins. Q in that
// very frame goes before the result, so the scene becomes the reset and no winner is recorded.
const EndCase END_CASES[] = {
    {"PlayerSinksTheLastEnemyShip", TURN_PLAYER, 1, 1, false, SCENE_RESULT, WINNER_PLAYER},
    {"ComputerSinksTheLastOwnShip", TURN_ENEMY_FIRED, 1, 3, false, SCENE_RESULT, WINNER_ENEMY},
    {"QInTheSameFrameWins", TURN_PLAYER, 2, 1, true, SCENE_RESET, WINNER_NONE},
    {"ShipsRemainOnBothSides", TURN_PLAYER, 2, 2, false, SCENE_BATTLE, WINNER_NONE},
};

class BattleEndTest : public BattleFrameTest, public ::testing::WithParamInterface<EndCase> {};

// Starts in the middle of the display of a hit, with the timer just short of the limit, so that
// two frames decide the case.
TEST_P(BattleEndTest, BattleEndsInTheFrameInWhichTheLastShipIsRemoved) {
    const EndCase& c = GetParam();
    const char* const rows[9] = {"SSS......", ".........", ".........", ".........", ".........",
                                 ".........", ".........", ".........", "........."};
    SetFleets(rows, rows);
    // Both seas start with ships in columns 1 to 3 of row 1 and lose them from the right. One ship
    // leaves only column 1, the target, so the ship removed is the last one.
    for (int col = 3; col > c.playerShips; --col) gameState.playerFleet[1][col] = 0;
    for (int col = 3; col > c.enemyShips; --col) gameState.enemyFleet[1][col] = 0;
    // SetFleets counted three ships on each side, so the counts must follow the cells just
    // cleared.
    gameState.playerShipCount = c.playerShips;
    gameState.enemyShipCount = c.enemyShips;
    gameState.turn = c.turn;
    gameState.targetRow = 1;
    gameState.targetCol = 1;
    (c.turn == TURN_PLAYER ? gameState.playerMarks : gameState.enemyMarks)[1][1] = MARK_SUNK;
    gameState.shotResult = SHOT_SUNK;
    // The next frame of 0.05 s brings this to 1.5 s, the last moment the outcome is shown. The
    // frame after that passes the limit, removes the ship and checks for the end.
    gameState.turnTimer = 1.45f;

    RunFrame(0.05f);  // exactly 1.5 s: still shown
    ASSERT_EQ(gameState.scene, SCENE_BATTLE);
    ASSERT_EQ(gameState.shotResult, SHOT_SUNK);

    if (c.pressQ)
        FrameWithKeys({'Q'}, 0.05f);
    else
        RunFrame(0.05f);
    EXPECT_EQ(gameState.scene, c.scene);
    EXPECT_EQ(gameState.winner, c.winner);
    EXPECT_EQ(gameState.shotResult, SHOT_NONE);
    const bool byPlayer = c.turn == TURN_PLAYER;
    // Holds for the Q case too: the ship is removed in that frame even though the battle is
    // abandoned.
    EXPECT_EQ(byPlayer ? gameState.enemyShipCount : gameState.playerShipCount,
              (byPlayer ? c.enemyShips : c.playerShips) - 1);
    // The position asked for is where a battle frame writes the number of own ships left.
    if (c.scene == SCENE_RESULT) {
        // That frame's board is already drawn without the battle's texts.
        EXPECT_EQ(recorder.TextAt(439, 323), nullptr);
    }

    // Q only selects the reset scene. The clearing is done by the next frame, which then goes on
    // to the title.
    if (c.scene == SCENE_RESET) {
        RunFrame(0.016f);
        EXPECT_EQ(gameState.scene, SCENE_TITLE);
        EXPECT_EQ(CountShips(gameState.playerFleet) + CountShips(gameState.enemyFleet), 0);
        EXPECT_EQ(gameState.fleetSize, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleEndTest, ::testing::ValuesIn(END_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// After the reset both counts are zero. The player wins although it was the computer that fired
// last, so the result doesn't depend on the turn.
TEST_F(BattleFrameTest, WithBothFleetsGoneTheComputersIsCheckedFirst) {
    gameState.fleetSize = 1;
    gameState.turn = TURN_ENEMY_FIRED;
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_RESULT);
    EXPECT_EQ(gameState.winner, WINNER_PLAYER);
}

// Leaving in the middle of a shot must not carry the ripple or its count into the next game.
TEST_F(BattleFrameTest, QLeavesTheBattleThroughTheResetEvenDuringARipple) {
    SetFleets({"S........", ".........", ".........", ".........", ".........", ".........",
               ".........", ".........", "........."},
              {".........", ".........", ".........", ".........", "....S....", ".........",
               ".........", ".........", "........."});
    gameState.seaView = 1;
    FrameWithKeys({'X'});
    ASSERT_EQ(gameState.splashActive, 1);
    // Lets the ripple run on for two frames, so Q arrives while it is under way and not in the
    // frame of the shot.
    RunFrame(0.016f);
    RunFrame(0.016f);
    FrameWithKeys({'Q'});
    EXPECT_EQ(gameState.scene, SCENE_RESET);
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_TITLE);
    // The shot's state is cleared by the reset frame, together with the move to the title.
    EXPECT_EQ(gameState.splashActive, 0);
    EXPECT_EQ(gameState.nearCount, 0);
}

// ---- The result scene ---------------------------------------------------------

struct ResultCase {
    // Without a winner the text is null and only the two key lines are expected.
    int32_t winner;
    const char* text;  // at (205, 200), or null
    uint32_t color;
};

class ResultTest : public ::testing::TestWithParam<ResultCase> {};

// The result screen draws texts alone and has no time limit; it stays until Q is pressed.
TEST_P(ResultTest, ShowsTheWinnerAndTheKeysOnABlackScreenUntilQ) {
    const ResultCase& c = GetParam();
    ResetGameAndRecorder();
    gameState.scene = SCENE_RESULT;
    gameState.winner = c.winner;
    // Several frames show that the texts are drawn anew each time and that 1.5 s of waiting
    // changes nothing.
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame(0.5f);
        std::vector<TextDraw> expected;
        // The winner's line comes first, as the texts are compared in the order they were drawn.
        if (c.text) expected.push_back({c.text, 205, 200, c.color});
        expected.push_back({"ESCキー ・・・ 終了", 66, 416, 0xFFFFFFFF});
        expected.push_back({"Qキー   ・・・ タイトル画面へ", 66, 440, 0xFFFFFFFF});
        EXPECT_EQ(recorder.Texts(), expected);
        EXPECT_TRUE(recorder.Sprites().empty()) << "no board on the result screen";
        EXPECT_EQ(gameState.scene, SCENE_RESULT);
    }
    // X and Space are battle keys and must have no effect here. They stay down while Q is pressed,
    // so Q has to work alongside them.
    recorder.keyDown['X'] = true;
    recorder.keyDown[VK_SPACE] = true;
    RunFrame(0.016f);
    EXPECT_EQ(gameState.scene, SCENE_RESULT) << "only Q leaves";
    recorder.keyDown['Q'] = true;
    RunFrame(0.016f);
    // As in the battle, Q leads to the title by way of the reset and not directly.
    EXPECT_EQ(gameState.scene, SCENE_RESET);
    EXPECT_TRUE(recorder.music.empty());
}

INSTANTIATE_TEST_SUITE_P(Winners, ResultTest,
                         ::testing::Values(ResultCase{WINNER_PLAYER, "自  軍  の  勝  利  で  す  ！", 0xFFFFFF00},
                                           ResultCase{WINNER_ENEMY, "敵  軍  の  勝  利  で  す", 0xFFFF0064},
                                           ResultCase{WINNER_NONE, nullptr, 0}));

}  // namespace
