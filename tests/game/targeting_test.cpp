/*
 * Runs ChooseEnemyTarget on prepared seas and checks which cell it picks, with what chance, and
 * what it writes to gameState. A test sets the marks, seeds the generator with srand and calls the
 * function once per simulated frame; a shot shows as the turn moving from TURN_ENEMY to
 * TURN_ENEMY_FIRED, while an attempt that takes no cell leaves the turn alone. Where the path
 * through the two scans matters, DrawsSinceSeed recovers it from the number of draws. That helper
 * reseeds the generator, so it has to follow the call being measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "recorder.h"
#include "sea_checks.h"

namespace {

// Draws of one targeting attempt: 81 in the near scan, three per try of the
// unmarked scan.
constexpr int NEAR_SCAN_DRAWS = 81;
// 81 + 243 = 324 draws, the cost of an attempt in which both scans refuse every cell.
constexpr int ALL_DRAWS = NEAR_SCAN_DRAWS + 81 * 3;

class TargetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        gameState.scene = SCENE_BATTLE;
        gameState.turn = TURN_ENEMY;
    }

    static void SetAllMarks(int32_t mark) {
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) gameState.enemyMarks[r][c] = mark;
    }

    static bool Fired() { return gameState.turn == TURN_ENEMY_FIRED; }

    // Repeats the attempt, one per frame, until the computer fires.
    static bool AttemptUntilFired(int maxFrames) {
        // Fired is tested before each call, so the target of the first shot is still in gameState
        // when the loop ends.
        for (int i = 0; i < maxFrames && !Fired(); ++i) ChooseEnemyTarget();
        return Fired();
    }
};

TEST_F(TargetingTest, OnlyNearOrUnknownCellsAreChosenAndThePlayersFleetIsNotConsulted) {
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 layout(seed);
        // Mostly clear seas with a few near and unknown cells, sometimes no
        // near cell at all, sometimes a single cell left to find.
        SeaGrid marks = {};
        // Every third seed gets no near cells from the rolls. The others get about 15% near, 55%
        // clear and 30% unknown.
        const int nearWeight = seed % 3 == 0 ? 0 : 15;
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) {
                const int roll = (int)(layout() % 100);
                marks[r][c] = roll < nearWeight ? MARK_NEAR : roll < 70 ? MARK_CLEAR : MARK_UNKNOWN;
            }
        // Every fifth seed replaces the rolled sea with one open cell among clear ones: near for
        // seed 10, unknown for seed 5.
        if (seed % 5 == 0) {
            for (int r = 1; r <= 9; ++r)
                for (int c = 1; c <= 9; ++c) marks[r][c] = MARK_CLEAR;
            marks[1 + layout() % 9][1 + layout() % 9] = seed % 10 == 0 ? MARK_NEAR : MARK_UNKNOWN;
        }

        int target[2][2];
        // Both runs use the same marks and the same seed, so the fleet is the one input that
        // differs and a differing target would mean it was read.
        for (int run = 0; run < 2; ++run) {
            ResetGameAndRecorder();
            gameState.scene = SCENE_BATTLE;
            gameState.turn = TURN_ENEMY;
            std::memcpy(gameState.enemyMarks, marks, sizeof marks);
            if (run == 1) {  // a different fleet must not change the choice
                for (int r = 1; r <= 9; ++r)
                    for (int c = 1; c <= 9; ++c) gameState.playerFleet[r][c] = (r * c + (int)seed) % 4 == 0;
            }
            std::srand(seed);
            ASSERT_TRUE(AttemptUntilFired(5000));
            // Looked up in the local copy, so the check holds even if the call had altered the
            // marks in gameState.
            const int32_t chosen = marks[gameState.targetRow][gameState.targetCol];
            ASSERT_TRUE(chosen == MARK_NEAR || chosen == MARK_UNKNOWN)
                << "fired at (" << gameState.targetRow << ", " << gameState.targetCol << ") marked "
                << chosen;
            ASSERT_EQ(std::memcmp(gameState.enemyMarks, marks, sizeof marks), 0)
                << "choosing writes no marks";
            target[run][0] = gameState.targetRow;
            target[run][1] = gameState.targetCol;
        }
        EXPECT_EQ(target[0][0], target[1][0]);
        EXPECT_EQ(target[0][1], target[1][1]);
    }
}

struct FollowUpCase {
    // A later cell is reached when the earlier ones were refused, so the second has 0.5 * 0.5 =
    // 0.25.
    std::vector<std::pair<int, int>> nearCells;  // in reading order
    std::vector<double> chance;                  // of each being fired at in a frame
};

class FollowUpTest : public TargetingTest, public ::testing::WithParamInterface<FollowUpCase> {};

TEST_P(FollowUpTest, EachNearCellIsTakenWithHalfTheChanceOfTheOneBefore) {
    const FollowUpCase& c = GetParam();
    constexpr int FRAMES = 4000;
    std::vector<int> hits(c.nearCells.size(), 0);
    for (unsigned frame = 1; frame <= FRAMES; ++frame) {
        // The previous seed may have fired and left its marks, so each frame starts from a fresh
        // state. One attempt per seed keeps the measured chance that of a single frame.
        SetUp();
        for (auto [row, col] : c.nearCells) gameState.enemyMarks[row][col] = MARK_NEAR;
        std::srand(frame);
        ChooseEnemyTarget();
        for (size_t k = 0; k < c.nearCells.size(); ++k) {
            const auto [row, col] = c.nearCells[k];
            // The near scan spends one draw per cell in reading order, so taking (7, 8) costs 9 *
            // 6 + 8 = 62 draws. A near cell taken by the later scan would show more than 81.
            if (Fired() && gameState.targetRow == row && gameState.targetCol == col) {
                ++hits[k];
                // The near scan stops on the cell it takes.
                ASSERT_EQ(DrawsSinceSeed(frame, ALL_DRAWS), 9 * (row - 1) + col);
            }
        }
    }
    // With 4000 frames the standard deviation at 0.5 is about 0.008, so 0.04 leaves roughly five
    // of them.
    for (size_t k = 0; k < hits.size(); ++k)
        EXPECT_NEAR((double)hits[k] / FRAMES, c.chance[k], 0.04) << "near cell " << k;
}

INSTANTIATE_TEST_SUITE_P(NearMarks, FollowUpTest,
                         ::testing::Values(FollowUpCase{{{5, 5}}, {0.5}},
                                           FollowUpCase{{{2, 3}, {7, 8}}, {0.5, 0.25}},
                                           FollowUpCase{{{9, 1}, {9, 2}, {9, 3}}, {0.5, 0.25, 0.125}}));

TEST_F(TargetingTest, UnmarkedScanWalksTheShuffleTablesWithThreeDrawsPerTry) {
    // With every cell unknown the first try whose first draw passes fires, so
    // the number of draws made tells which try it was.
    int firstRowOfTries = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        SetUp();
        std::srand(seed);
        ChooseEnemyTarget();
        if (!Fired()) continue;  // 81 refusals in a row: about once in 50,000
        const int draws = DrawsSinceSeed(seed, ALL_DRAWS);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", draws " << draws);
        ASSERT_GT(draws, NEAR_SCAN_DRAWS);
        ASSERT_EQ((draws - NEAR_SCAN_DRAWS) % 3, 0);
        // Zero-based try number: 84 draws give try 0, and 111 give try 9, which is i = 1, j = 0.
        const int attempt = (draws - NEAR_SCAN_DRAWS) / 3 - 1;
        const int i = attempt / 9;
        const int j = attempt % 9;
        const int row = gameState.targetRow;
        const int col = gameState.targetCol;
        if (i == 0) {
            EXPECT_EQ(row, 3);
            ++firstRowOfTries;
        }
        // Here the row may be one of three values, so membership is checked instead of a single
        // answer; the columns below follow the same pattern by j.
        if (i == 3 || i == 6) {
            EXPECT_TRUE(row == 3 || row == 1 || row == 5) << row;
        }
        if (j == 0) {
            EXPECT_EQ(col, 7);
        }
        if (j == 3 || j == 6) {
            EXPECT_TRUE(col == 7 || col == 5 || col == 9) << col;
        }
    }
    // Each try passes one time in eight, so about 70% fire within the first nine.
    EXPECT_GT(firstRowOfTries, 3000 * 60 / 100);
    // 1 - (7/8)^9 is about 0.70, or 2098 of 3000 seeds, between the bounds of 1800 and 2400.
    EXPECT_LT(firstRowOfTries, 3000 * 80 / 100);
}

struct AimCase {
    int row, col;
    std::vector<std::pair<int, int>> playerShips;
    // Aim pixels follow the cursor's formula, 40 + 32 * col and 56 + 32 * row: cell (5, 3) gives
    // 136 and 216.
    int aimX, aimY;
    // Ships in the 3 x 3 block around the target, its own cell included: for (1, 1) the ships at
    // (1, 1) and (2, 2) count and (3, 3) does not.
    int nearCount;
};

class AimTest : public TargetingTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, FiringSetsTheAimTheTargetTheRippleAndShowsTheOwnSea) {
    const AimCase& c = GetParam();
    SetAllMarks(MARK_CLEAR);
    // The single near cell among clear ones forces the target; at half a chance per frame, 100
    // frames are ample.
    gameState.enemyMarks[c.row][c.col] = MARK_NEAR;
    for (auto [r, col] : c.playerShips) gameState.playerFleet[r][col] = 1;
    gameState.seaView = 1;
    std::srand(77);
    ASSERT_TRUE(AttemptUntilFired(100));
    EXPECT_EQ(gameState.targetRow, c.row);
    EXPECT_EQ(gameState.targetCol, c.col);
    EXPECT_EQ(gameState.enemyAimX, c.aimX);
    EXPECT_EQ(gameState.enemyAimY, c.aimY);
    EXPECT_EQ(gameState.splashActive, 1);
    EXPECT_EQ(gameState.seaView, 0);
    EXPECT_EQ(gameState.nearCount, c.nearCount);
    // Choosing aims the shot but does not resolve it, so no landing or result is set yet.
    EXPECT_EQ(gameState.shotLanded, 0);
    EXPECT_EQ(gameState.shotResult, SHOT_NONE);
}

INSTANTIATE_TEST_SUITE_P(Corners, AimTest,
                         ::testing::Values(AimCase{1, 1, {{1, 1}, {2, 2}, {3, 3}}, 72, 88, 2},
                                           AimCase{9, 9, {{8, 9}, {7, 7}}, 328, 344, 1},
                                           AimCase{5, 3, {{4, 2}, {4, 3}, {6, 4}, {5, 5}}, 136, 216, 3}));

TEST_F(TargetingTest, WhenNothingCanBeChosenNothingChanges) {
    SetAllMarks(MARK_CLEAR);
    gameState.playerFleet[4][4] = 1;
    gameState.seaView = 1;
    GameState before;
    // Copied as raw bytes so that the memcmp below also agrees on any padding.
    std::memcpy(&before, &gameState, sizeof before);
    std::srand(5);
    ChooseEnemyTarget();
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
    // The limit lies above ALL_DRAWS so that a few extra draws are reported as a count, not as -1.
    EXPECT_EQ(DrawsSinceSeed(5, ALL_DRAWS + 10), ALL_DRAWS) << "both scans ran in full";
}

TEST_F(TargetingTest, OutsideTheComputersChoiceItDoesNothingAndDrawsNothing) {
    for (int32_t turn : {TURN_PLAYER, TURN_ENEMY_FIRED}) {
        SetUp();
        gameState.turn = turn;
        // A tempting target, so that the turn is what holds the function back.
        gameState.enemyMarks[3][3] = MARK_NEAR;
        GameState before;
        std::memcpy(&before, &gameState, sizeof before);
        std::srand(9);
        ChooseEnemyTarget();
        EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
        EXPECT_EQ(DrawsSinceSeed(9, 10), 0);
    }
}

}  // namespace
