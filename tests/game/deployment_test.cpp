#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "recorder.h"
#include "sea_checks.h"

namespace {

constexpr int MAX_PASSES = 200;  // far beyond any run seen; a hang fails instead

// Starts the deployment scene for a fleet of the given size, with the
// generator seeded directly, and runs it to the battle; returns the passes.
int DeployWithSeed(unsigned seed, int fleetSize) {
    ResetGameAndRecorder();
    std::srand(seed);
    gameState.fleetSize = fleetSize;
    gameState.playerShipCount = fleetSize;
    gameState.scene = SCENE_ENEMY_DEPLOY;
    int passes = 0;
    while (gameState.scene == SCENE_ENEMY_DEPLOY && passes < MAX_PASSES) {
        RunFrame(0.016f);
        ++passes;
    }
    return passes;
}

TEST(Deployment, EveryFleetIsCompleteOnTheFieldAndNoTwoShipsTouch) {
    for (int fleetSize = 1; fleetSize <= 9; ++fleetSize) {
        for (unsigned seed = 1; seed <= 1500; ++seed) {
            const int passes = DeployWithSeed(seed, fleetSize);
            SCOPED_TRACE(::testing::Message() << "fleet " << fleetSize << ", seed " << seed);
            ASSERT_EQ(gameState.scene, SCENE_BATTLE) << "not complete after " << passes << " passes";
            ASSERT_EQ(gameState.enemyShipCount, fleetSize);
            ASSERT_EQ(CountShips(gameState.enemyFleet), fleetSize);
            ASSERT_TRUE(RingIsZero(gameState.enemyFleet));
            ASSERT_FALSE(TwoShipsTouch(gameState.enemyFleet)) << PictureOf(gameState.enemyFleet);
            ASSERT_EQ(CountShips(gameState.playerFleet), 0);
        }
    }
}

TEST(Deployment, EachPassShowsTheWaitTextAndTheSceneMovesOnOnlyWhenComplete) {
    for (unsigned seed = 1;; ++seed) {
        // Find a seed whose first pass leaves the fleet short. The scene reads
        // no keys: a Q held down neither leaves it nor is even polled.
        ResetGameAndRecorder();
        std::srand(seed);
        gameState.fleetSize = 9;
        gameState.scene = SCENE_ENEMY_DEPLOY;
        recorder.keyDown['Q'] = true;
        RunFrame(0.016f);
        if (gameState.enemyShipCount < 9) break;
        ASSERT_LT(seed, 1000u);
    }
    EXPECT_EQ(gameState.scene, SCENE_ENEMY_DEPLOY);
    ASSERT_EQ(recorder.draws.size(), 1u) << "the board is not drawn while the computer deploys";
    ASSERT_NE(recorder.TextAt(439, 287), nullptr);
    EXPECT_EQ(recorder.TextAt(439, 287)->text, "しばらくお待ち下さい。");
    EXPECT_EQ(recorder.TextAt(439, 287)->color, 0xFFFFFFFFu);
    EXPECT_EQ(gameState.keyQ, KS_IDLE);

    const int shipsAfterFirstPass = gameState.enemyShipCount;
    while (gameState.scene == SCENE_ENEMY_DEPLOY) {
        RunFrame(0.016f);
        ASSERT_NE(recorder.TextAt(439, 287), nullptr);
        ASSERT_GE(gameState.enemyShipCount, shipsAfterFirstPass);
    }
    EXPECT_EQ(gameState.scene, SCENE_BATTLE);
    EXPECT_EQ(gameState.enemyShipCount, 9);
}

TEST(Deployment, NineShipsOftenNeedASecondPassWhileSmallFleetsNearlyNever) {
    constexpr int SEEDS = 4000;
    int passHistogram[10][4] = {};  // [fleet size][1, 2, 3 or more passes]
    for (int fleetSize : {1, 2, 3, 9}) {
        for (unsigned seed = 1; seed <= SEEDS; ++seed) {
            const int passes = DeployWithSeed(seed * 7919u, fleetSize);
            ++passHistogram[fleetSize][std::min(passes, 3)];
        }
    }
    for (int fleetSize : {1, 2, 3})
        EXPECT_GE(passHistogram[fleetSize][1], SEEDS * 995 / 1000) << "fleet " << fleetSize;

    // About three deployments in ten of nine ships take a second frame, and
    // a few in a thousand a third.
    const int moreThanOne = passHistogram[9][2] + passHistogram[9][3];
    EXPECT_GT(moreThanOne, SEEDS * 15 / 100);
    EXPECT_LT(moreThanOne, SEEDS * 50 / 100);
    EXPECT_GE(passHistogram[9][3], 1);
    EXPECT_LT(passHistogram[9][3], SEEDS * 3 / 100);
}

TEST(Deployment, ShipsGatherInColumnNineAndSeldomStandInColumnsOneAndThree) {
    int perColumn[10] = {};
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        DeployWithSeed(seed, 9);
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c) perColumn[c] += gameState.enemyFleet[r][c];
    }
    int order[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::sort(order, order + 9, [&](int a, int b) { return perColumn[a] < perColumn[b]; });
    EXPECT_EQ(order[8], 9) << "the most frequent column";
    EXPECT_EQ(std::min(order[0], order[1]), 1);
    EXPECT_EQ(std::max(order[0], order[1]), 3);
}

TEST(Deployment, EveryPassDrawsOncePerCandidateEvenWhenTheFleetIsComplete) {
    for (int fleetSize : {1, 9}) {
        for (int shipsBefore : {0, fleetSize}) {
            ResetGameAndRecorder();
            gameState.fleetSize = fleetSize;
            gameState.enemyShipCount = shipsBefore;
            if (shipsBefore == 9) {
                // A complete fleet of nine, spread so nothing else fits.
                for (int r = 1; r <= 9; r += 3)
                    for (int c = 1; c <= 9; c += 3) gameState.enemyFleet[r + 1][c + 1] = 1;
            } else if (shipsBefore == 1) {
                gameState.enemyFleet[5][5] = 1;
            }
            const unsigned seed = 1234u + fleetSize * 10u + shipsBefore;
            std::srand(seed);
            DeployEnemyFleet();
            EXPECT_EQ(DrawsSinceSeed(seed, 200), 81) << "fleet " << fleetSize << ", ships " << shipsBefore;
            EXPECT_LE(gameState.enemyShipCount, fleetSize);
        }
    }
}

}  // namespace
