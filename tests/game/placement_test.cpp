/*
 * Drives the placement scene one frame at a time and checks the fleet, the texts and sprites
 * drawn, and the scene that follows. Each test starts from a completed reset, jumps straight into
 * placement with a chosen fleet size, and sets keys in the recorder before running frames. Drawn
 * output has to be read right after the frame of interest, since the next frame discards it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "recorder.h"
#include "sea_checks.h"

namespace {

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        RunFrame(0.016f);  // the reset scene: cursor on (1, 1), empty seas
        ASSERT_EQ(gameState.scene, SCENE_TITLE);
    }

    // Skips the title and the size selection. Only these two fields are set, so the cursor on (1,
    // 1) and the empty seas come from SetUp.
    static void StartPlacement(int fleetSize) {
        gameState.fleetSize = fleetSize;
        gameState.scene = SCENE_PLACEMENT;
    }

    // One frame with the given keys down; the next call sees them up again.
    static void FrameWithKeys(std::initializer_list<int> keys) {
        // The keys go up in the recorder after the frame, but the game notices only when it runs
        // again.
        for (int vk : keys) recorder.keyDown[vk] = true;
        RunFrame(0.016f);
        for (int vk : keys) recorder.keyDown[vk] = false;
    }

    // A key press and enough frames with it up for the next press to count.
    static void Tap(int vk) {
        FrameWithKeys({vk});
        RunFrame(0.016f);
        RunFrame(0.016f);
    }

    // Reads the latest frame only. The substitute text matches no expected line, so a missing draw
    // fails readably instead of dereferencing null.
    static std::string ShipsLeftText() {
        const TextDraw* t = recorder.TextAt(423, 323);
        return t ? t->text : "(none)";
    }
};

TEST_F(PlacementTest, VPlacesAShipOnAnEmptyCursorCellOnly) {
    StartPlacement(3);
    // Not a Tap, because its two extra frames would replace the text checked below.
    FrameWithKeys({'V'});
    EXPECT_EQ(gameState.playerFleet[1][1], 1);
    EXPECT_EQ(gameState.playerShipCount, 1);
    EXPECT_EQ(ShipsLeftText(), "残り 2 隻です。");
    RunFrame(0.016f);
    RunFrame(0.016f);

    // Again on the same cell: nothing changes.
    FrameWithKeys({'V'});
    EXPECT_EQ(gameState.playerShipCount, 1);
    EXPECT_EQ(CountShips(gameState.playerFleet), 1);
    EXPECT_EQ(ShipsLeftText(), "残り 2 隻です。");
    RunFrame(0.016f);
    RunFrame(0.016f);

    // Ships may stand side by side; the cursor moves within the scene.
    Tap(VK_RIGHT);
    ASSERT_TRUE(CursorIsAt(1, 2));
    Tap('V');
    Tap(VK_DOWN);
    ASSERT_TRUE(CursorIsAt(2, 2));
    EXPECT_EQ(gameState.scene, SCENE_PLACEMENT);
    // The third ship completes the fleet. Stopping after this one frame shows the state before the
    // deployment scene has run.
    FrameWithKeys({'V'});
    EXPECT_EQ(PictureOf(gameState.playerFleet),
              PictureOf({"SS.......", ".S.......", ".........", ".........", ".........",
                         ".........", ".........", ".........", "........."}));
    EXPECT_EQ(gameState.playerShipCount, 3);
    EXPECT_EQ(gameState.scene, SCENE_ENEMY_DEPLOY);
    EXPECT_EQ(CountShips(gameState.enemyFleet), 0) << "the computer deploys from the next frame";
}

TEST_F(PlacementTest, FleetOfOneEndsAtTheFirstVAndThatFrameShowsNoneLeft) {
    StartPlacement(1);
    RunFrame(0.016f);
    EXPECT_EQ(ShipsLeftText(), "残り 1 隻です。");
    Tap(VK_DOWN);
    Tap(VK_RIGHT);
    FrameWithKeys({'V'});
    EXPECT_EQ(gameState.scene, SCENE_ENEMY_DEPLOY);
    // The scene has already changed, yet this frame still belongs to placement and must count the
    // ship just placed.
    EXPECT_EQ(ShipsLeftText(), "残り 0 隻です。");
    EXPECT_EQ(gameState.playerFleet[2][2], 1);
    EXPECT_EQ(gameState.playerShipCount, 1);
    // The board of that frame already shows the new ship on its cell.
    bool shipDrawn = false;
    // Cell (2, 2) lies at x 32 * 2 + 40 = 104 and y 32 * 2 + 56 = 120.
    for (const SpriteDraw& s : recorder.Sprites())
        shipDrawn |= s == SpriteDraw{104, 120, 5, 0, 32, 32, 32};
    EXPECT_TRUE(shipDrawn);

    RunFrame(0.016f);
    EXPECT_NE(recorder.TextAt(439, 287), nullptr) << "the deployment scene runs next";
}

TEST_F(PlacementTest, TextsFollowTheBoardInOrder) {
    StartPlacement(4);
    RunFrame(0.016f);
    const std::vector<TextDraw> texts = recorder.Texts();
    ASSERT_GE(texts.size(), 6u);
    // Only the tail is compared, so texts drawn earlier in the frame do not matter. The size check
    // above keeps the iterator in range.
    const std::vector<TextDraw> own(texts.end() - 6, texts.end());
    EXPECT_EQ(own, (std::vector<TextDraw>{
                       {"Ｖキーを押して", 423, 271, 0xFFFFFFFF},
                       {"自軍の戦艦の位置を", 423, 287, 0xFFFFFFFF},
                       {"決めて下さい。", 423, 305, 0xFFFFFFFF},
                       {"残り 4 隻です。", 423, 323, 0xFFFFFFFF},
                       {"Vキー ・・・ 戦艦配置", 266, 416, 0xFFFFFFFF},
                       {"Qキー ・・・ タイトル画面へ", 266, 440, 0xFFFFFFFF},
                   }));
    // Drawn over the board: the scene's texts are the last six draws.
    const std::vector<DrawCall>& draws = recorder.draws;
    ASSERT_GT(draws.size(), 6u);
    for (size_t i = draws.size() - 6; i < draws.size(); ++i) EXPECT_TRUE(draws[i].isText);
    EXPECT_FALSE(recorder.Sprites().empty()) << "the board is drawn";
}

TEST_F(PlacementTest, QLeavesThroughTheResetAlsoInTheFrameThatCompletesTheFleet) {
    for (int shipsBefore : {0, 1}) {
        // Both cases run inside one test, so the fixture's reset has to be repeated by hand.
        SetUp();
        StartPlacement(2);
        if (shipsBefore == 1) {
            // Grid and counter are set together, as the game keeps them equal.
            gameState.playerFleet[5][5] = 1;
            gameState.playerShipCount = 1;
        }
        // With no ship before, V leaves the fleet of two unfinished; with one, it completes it. Q
        // must win over the move to deployment in both cases.
        FrameWithKeys({'V', 'Q'});
        EXPECT_EQ(gameState.playerShipCount, shipsBefore + 1);
        EXPECT_EQ(gameState.scene, SCENE_RESET) << shipsBefore << " ship(s) before";
        RunFrame(0.016f);
        EXPECT_EQ(gameState.scene, SCENE_TITLE);
        EXPECT_EQ(gameState.fleetSize, 0);
        EXPECT_EQ(gameState.playerShipCount, 0);
        EXPECT_EQ(CountShips(gameState.playerFleet), 0);
    }
}

TEST_F(PlacementTest, CompletionSeedsTheGeneratorWithTheCalendarTime) {
    StartPlacement(1);
    // Puts the generator on a known other sequence, so the draws below cannot match merely because
    // an earlier seed was left in place.
    std::srand(4242);
    const std::time_t before = std::time(nullptr);
    FrameWithKeys({'V'});
    ASSERT_EQ(gameState.scene, SCENE_ENEMY_DEPLOY);
    // Taken before the search below, which seeds the generator anew. They match only if nothing
    // drew a number between the seeding and the end of that frame.
    const int32_t first = NextRandom();
    const int32_t second = NextRandom();
    const std::time_t after = std::time(nullptr);
    bool seededWithTime = false;
    // The clock may tick during the frame, so each second from before to after is tried as the
    // seed.
    for (std::time_t t = before; t <= after; ++t) {
        std::srand((unsigned)t);
        const int32_t a = NextRandom();
        const int32_t b = NextRandom();
        seededWithTime |= a == first && b == second;
    }
    EXPECT_TRUE(seededWithTime);
}

}  // namespace
