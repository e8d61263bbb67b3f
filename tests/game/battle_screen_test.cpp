/*
 * Draws single frames of the battle screen from a hand-set gameState and compares the recorded
 * sprites and texts with lists built here in drawing order. ExpectedBoard reads the same gameState
 * and lays out the board, while the caller supplies the parts that depend on the moment: the
 * ripple rings and the battle texts. Each test starts from a reset of the two shared globals,
 * gameState and recorder, then sets fields and calls Draw, which clears the recorder so that just
 * one frame is compared. The ripple tests also follow the splash fields across several frames,
 * because drawing is what advances them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_list.h"
#include "game.h"
#include "recorder.h"
#include "texture_ids.h"

namespace {

const uint32_t WHITE = 0xFFFFFFFF;

// A square piece of the chip sheet, in the text form the comparisons use.
std::string Chip(int x, int y, int srcX, int srcY, int size) {
    return SpriteLine(x, y, TEX_CHIPS, srcX, srcY, size, size);
}

// Ring k is 16 * (k + 1) pixels square, so k must be 0 to 5. Rings 0 to 3 lie side by side in the
// sheet, each starting where the one before ends (0, 16, 48, 96); rings 4 and 5 lie below them at
// y 64, as ring 3 is 64 pixels high.
std::string Ring(int k, int x, int y) {
    static const int srcX[6] = {0, 16, 48, 96, 0, 80};
    static const int srcY[6] = {0, 0, 0, 0, 64, 64};
    return SpriteLine(x, y, TEX_RIPPLE, srcX[k], srcY[k], 16 * (k + 1), 16 * (k + 1));
}

// The rings of a ripple step about the origin (x, y), smallest first.
std::vector<std::string> RippleStep(int step, int x, int y) {
    std::vector<std::string> lines;
    // Each ring is 16 pixels larger than the one before, so moving it 8 pixels up and left keeps
    // all of them on one centre. With the origin at (80, 96), ring 0 spans 80 to 96 in x and ring
    // 2 spans 64 to 112, both centred on 88.
    for (int k = 0; k <= step; ++k) lines.push_back(Ring(k, x - 8 * k, y - 8 * k));
    return lines;
}

// Where the corner and edge pieces of a frame ring lie in the chip sheet.
const int TOP_LEFT[2] = {0, 80}, TOP_RIGHT[2] = {16, 80}, BOTTOM_RIGHT[2] = {32, 80},
          BOTTOM_LEFT[2] = {48, 80}, RIGHT[2] = {64, 80}, BOTTOM[2] = {80, 80}, TOP[2] = {0, 96},
          LEFT[2] = {48, 96};

// Taking the array by reference to exactly two elements lets the compiler reject a source of
// another length.
std::string Piece(int x, int y, const int (&src)[2]) { return Chip(x, y, src[0], src[1], 16); }

// A frame ring of n x n pieces with its outer corner at (x0, y0): each side
// holds n - 1 pieces and one corner, drawn top, bottom, right, left for each
// position along the sides.
void AddFrame(std::vector<std::string>& lines, int x0, int y0, int n) {
    // Offset from the first to the last piece of a side: 288 for the main board's 19 pieces, 144
    // for the radar's 10.
    const int far = 16 * (n - 1);
    // The top and right sides start one piece in and end on a corner, the bottom and left sides
    // start on a corner and stop one short. So each corner is drawn once, and n = 19 gives 4 * 18
    // = 72 pieces.
    for (int k = 0; k < n - 1; ++k) {
        lines.push_back(Piece(x0 + 16 + 16 * k, y0, k < n - 2 ? TOP : TOP_RIGHT));
        lines.push_back(Piece(x0 + 16 * k, y0 + far, k == 0 ? BOTTOM_LEFT : BOTTOM));
        lines.push_back(Piece(x0 + far, y0 + 16 + 16 * k, k < n - 2 ? RIGHT : BOTTOM_RIGHT));
        lines.push_back(Piece(x0, y0 + 16 * k, k == 0 ? TOP_LEFT : LEFT));
    }
}

// The board screen as the current gameState should show it, with the given
// ripple rings and battle texts put in their places.
std::vector<std::string> ExpectedBoard(const std::vector<std::string>& ripple,
                                       const std::vector<std::string>& battleTexts) {
    // Read when the expectation is built, which the tests do after Draw, so anything the frame
    // changed in gameState is seen here too.
    const GameState& g = gameState;
    std::vector<std::string> lines;
    // The background: 20 x 15 tiles of 32 pixels cover 640 x 480.
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 20; ++c) lines.push_back(Chip(32 * c, 32 * r, 64, 0, 32));
    // The frame spans 64 to 368 in x, but the cells drawn next start at 40 + 32 = 72 and end at
    // 360. They cover the inner 8 pixels of the frame, so the frame has to come first.
    AddFrame(lines, 64, 80, 19);
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            lines.push_back(Chip(40 + 32 * c, 56 + 32 * r, 32, g.seaView == 1 ? 32 : 0, 32));
    // The radar overlaps its frame in the same way: the frame starts at x 411, the first cell at
    // 403 + 16 = 419.
    AddFrame(lines, 411, 67, 10);
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 9; ++c) {
            // Only the four known marks have a picture. Any other value maps to -1 and adds no
            // line.
            const int m = g.playerMarks[r][c];
            const int srcX = m == MARK_UNKNOWN ? 0 : m == MARK_CLEAR ? 16 : m == MARK_NEAR ? 32
                           : m == MARK_SUNK    ? 48 : -1;
            if (srcX >= 0) lines.push_back(Chip(403 + 16 * c, 59 + 16 * r, srcX, 64, 16));
        }
    }
    // The ripple goes above the radar and below the ships, so a ship that is shot at stays visible
    // over the rings.
    lines.insert(lines.end(), ripple.begin(), ripple.end());
    // Own ships appear only in the own sea view, and only for a cell value of exactly 1.
    if (g.seaView == 0)
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 9; ++c)
                if (g.playerFleet[r][c] == 1) lines.push_back(Chip(40 + 32 * c, 56 + 32 * r, 0, 32, 32));
    // The main cursor is drawn in both views, the radar cursor only when the enemy sea is shown.
    lines.push_back(Chip(g.cursorX, g.cursorY, 0, 0, 32));
    if (g.seaView == 1) lines.push_back(Chip(g.radarCursorX, g.radarCursorY, 64, 64, 16));
    // The left title plate changes with the view, the right one above the radar is fixed.
    lines.push_back(SpriteLine(146, 42, TEX_FRAMES, 0, g.seaView == 1 ? 64 : 0, 141, 23));
    lines.push_back(SpriteLine(421, 42, TEX_FRAMES, 0, 32, 141, 23));
    lines.push_back(TextLine(g.seaView == 0 ? "自　軍　海　域" : "敵　軍　海　域", 158, 45, WHITE));
    lines.push_back(TextLine("自 軍 レ ー ダ", 435, 45, WHITE));
    // The battle texts go between the two titles and the line with the ESC key, which is present
    // with or without them.
    lines.insert(lines.end(), battleTexts.begin(), battleTexts.end());
    lines.push_back(TextLine("ESCキー ・・・ 終了", 66, 416, WHITE));
    return lines;
}

// Message lines, then the counts and the key help of a battle frame.
std::vector<std::string> BattleTexts(const std::vector<std::string>& message) {
    // The counts are formatted from gameState at the time of the call, so the ship counts must be
    // set before this is called.
    char counts[2][64];
    std::snprintf(counts[0], sizeof counts[0], "自軍残り %d 隻", gameState.playerShipCount);
    std::snprintf(counts[1], sizeof counts[1], "敵軍残り %d 隻", gameState.enemyShipCount);
    std::vector<std::string> lines = message;
    lines.push_back(TextLine(counts[0], 439, 323, WHITE));
    lines.push_back(TextLine(counts[1], 439, 341, WHITE));
    lines.push_back(TextLine("ｽﾍﾟｰｽキー ・・・ 海域切り替え", 266, 416, WHITE));
    lines.push_back(TextLine("Qキー     ・・・ タイトル画面へ", 266, 440, WHITE));
    lines.push_back(TextLine("Xキー   ・・・ 砲撃", 66, 440, WHITE));
    return lines;
}

// Sets the cell and both pixel positions derived from it, which the drawing reads separately. Row
// 3, column 5 gives (200, 152) on the board and (483, 107) on the radar.
void PutCursorOn(int row, int col) {
    GameState& g = gameState;
    g.cursorRow = row;
    g.cursorCol = col;
    g.cursorX = 40 + 32 * col;
    g.cursorY = 56 + 32 * row;
    g.radarCursorX = 403 + 16 * col;
    g.radarCursorY = 59 + 16 * row;
}

// Fills the computer's ships and marks, the border ring included. The expected board has no line
// for either grid, so drawing even one of their cells breaks the comparison.
void FillEnemySea() {
    for (auto& row : gameState.enemyFleet)
        for (int32_t& cell : row) cell = 1;
    for (auto& row : gameState.enemyMarks)
        for (int32_t& cell : row) cell = MARK_NEAR;
}

class BattleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        PutCursorOn(1, 1);
    }

    // The recorder is cleared first so that DrawLines holds this frame alone. The frame length
    // must be set before the call, since the ripple's timer takes it while drawing.
    static void Draw(float seconds = 0.016f) {
        recorder.ClearFrame();
        recorder.frameSeconds = seconds;
        DrawBattleScreen();
    }
};

TEST_F(BattleScreenTest, PlacementShowsTheOwnSeaShipsAndCursorWithoutBattleTexts) {
    GameState& g = gameState;
    g.scene = SCENE_PLACEMENT;
    g.playerFleet[1][1] = 1;
    g.playerFleet[4][7] = 1;
    g.playerFleet[9][9] = 1;
    g.playerShipCount = 3;
    FillEnemySea();  // never drawn
    PutCursorOn(3, 5);
    // The three ships lie on two opposite corners and inside the board, so a loop that stops short
    // of row or column 9 would lose one.
    Draw();
    EXPECT_TRUE(SameLines(DrawLines(), ExpectedBoard({}, {})));
}

// The positions are written out as numbers and not taken from AddFrame, so a mistake shared by
// that helper and the drawing still shows.
TEST_F(BattleScreenTest, FramePiecesSitWhereTheCornersAndEdgesBelong) {
    gameState.scene = SCENE_PLACEMENT;
    Draw();
    const std::vector<SpriteDraw> sprites = recorder.Sprites();
    auto pieceAt = [&](int x, int y, int srcX, int srcY) {
        // The width check keeps 32 pixel tiles from matching by position.
        for (const SpriteDraw& s : sprites)
            if (s.x == x && s.y == y && s.srcX == srcX && s.srcY == srcY && s.srcW == 16) return true;
        return false;
    };
    // Main board corners and one piece of each edge.
    EXPECT_TRUE(pieceAt(64, 80, 0, 80));
    // 352 is 64 + 288, the last of the 19 pieces. The edge piece checked at 336 is its neighbour,
    // 16 pixels before it.
    EXPECT_TRUE(pieceAt(352, 80, 16, 80));
    EXPECT_TRUE(pieceAt(352, 368, 32, 80));
    EXPECT_TRUE(pieceAt(64, 368, 48, 80));
    EXPECT_TRUE(pieceAt(336, 80, 0, 96));
    EXPECT_TRUE(pieceAt(352, 352, 64, 80));
    EXPECT_TRUE(pieceAt(80, 368, 80, 80));
    EXPECT_TRUE(pieceAt(64, 96, 48, 96));
    // Radar corners and one piece of each edge.
    EXPECT_TRUE(pieceAt(411, 67, 0, 80));
    // 555 is 411 + 144, the last of the radar's 10 pieces.
    EXPECT_TRUE(pieceAt(555, 67, 16, 80));
    EXPECT_TRUE(pieceAt(555, 211, 32, 80));
    EXPECT_TRUE(pieceAt(411, 211, 48, 80));
    EXPECT_TRUE(pieceAt(539, 67, 0, 96));
    EXPECT_TRUE(pieceAt(555, 195, 64, 80));
    EXPECT_TRUE(pieceAt(427, 211, 80, 80));
    EXPECT_TRUE(pieceAt(411, 195, 48, 96));
}

TEST_F(BattleScreenTest, EnemySeaViewShowsPlainWaterTheRadarMarksAndTheRadarCursor) {
    GameState& g = gameState;
    g.scene = SCENE_BATTLE;
    g.seaView = 1;
    g.playerShipCount = 4;
    g.enemyShipCount = 2;
    g.playerFleet[2][2] = 1;  // hidden in this view
    FillEnemySea();
    g.playerMarks[1][1] = MARK_CLEAR;
    g.playerMarks[1][2] = MARK_NEAR;
    g.playerMarks[5][5] = MARK_SUNK;
    g.playerMarks[9][9] = MARK_CLEAR;
    g.playerMarks[3][3] = 5;   // not a mark: nothing drawn
    g.playerMarks[3][4] = -4;  // not a mark either
    g.playerMarks[0][0] = MARK_NEAR;  // the border ring is never drawn
    g.playerMarks[10][5] = MARK_CLEAR;
    PutCursorOn(6, 2);
    Draw();
    EXPECT_TRUE(SameLines(
        DrawLines(), ExpectedBoard({}, BattleTexts({TextLine("Ｘキーを押して", 423, 271, WHITE),
                                                    TextLine("砲撃座標を決めて下さい", 423, 287, WHITE)}))));
}

// A null upper or lower text means that line must not be drawn at all. The colour applies to
// whichever lines are present.
struct MessageCase {
    const char* name;
    int32_t shotResult;
    int32_t turn;
    int32_t seaView;
    const char* upper;  // at (423, 271)
    const char* lower;  // at (423, 287)
    uint32_t color;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BattleMessageTest : public BattleScreenTest,
                          public ::testing::WithParamInterface<MessageCase> {};

// An outcome takes precedence over turn and view: a ship sunk by the player gives the same text in
// both views. Without an outcome the turn decides, and the view matters only in the player's turn.
TEST_P(BattleMessageTest, ShowsTheMessageOfTheOutcomeTurnAndView) {
    const MessageCase& c = GetParam();
    GameState& g = gameState;
    g.scene = SCENE_BATTLE;
    g.shotResult = c.shotResult;
    g.turn = c.turn;
    g.seaView = c.seaView;
    // Two different counts, so that swapped numbers would be noticed.
    g.playerShipCount = 3;
    g.enemyShipCount = 7;
    g.playerFleet[2][3] = 1;
    Draw();
    std::vector<std::string> message;
    if (c.upper) message.push_back(TextLine(c.upper, 423, 271, c.color));
    if (c.lower) message.push_back(TextLine(c.lower, 423, 287, c.color));
    EXPECT_TRUE(SameLines(DrawLines(), ExpectedBoard({}, BattleTexts(message))));
}

INSTANTIATE_TEST_SUITE_P(
    MessagesTable, BattleMessageTest,
    ::testing::Values(
        MessageCase{"PlayerSank", SHOT_SUNK, TURN_PLAYER, 1, nullptr, "敵艦を撃沈しました！！", 0xFFFF0000},
        MessageCase{"PlayerSankOwnView", SHOT_SUNK, TURN_PLAYER, 0, nullptr, "敵艦を撃沈しました！！", 0xFFFF0000},
        MessageCase{"EnemySank", SHOT_SUNK, TURN_ENEMY_FIRED, 0, nullptr, "味方艦が撃沈されました！！", 0xFFFF0000},
        MessageCase{"PlayerClear", SHOT_CLEAR, TURN_PLAYER, 1, nullptr, "着弾付近に敵艦なし", 0xFF0000FF},
        MessageCase{"EnemyClear", SHOT_CLEAR, TURN_ENEMY_FIRED, 1, nullptr, "着弾付近に味方艦なし", 0xFF0000FF},
        MessageCase{"PlayerNear", SHOT_NEAR, TURN_PLAYER, 1, nullptr, "着弾付近に敵艦あり！", 0xFFFFFF00},
        MessageCase{"EnemyNear", SHOT_NEAR, TURN_ENEMY_FIRED, 0, nullptr, "着弾付近に味方艦あり！", 0xFFFFFF00},
        MessageCase{"PlayerOwnView", SHOT_NONE, TURN_PLAYER, 0, "スペースキーを押して", "海域を切り替えて下さい", WHITE},
        MessageCase{"PlayerEnemyView", SHOT_NONE, TURN_PLAYER, 1, "Ｘキーを押して", "砲撃座標を決めて下さい", WHITE},
        MessageCase{"EnemyChoosing", SHOT_NONE, TURN_ENEMY, 0, "敵軍の攻撃です", nullptr, WHITE},
        MessageCase{"EnemyShotInFlight", SHOT_NONE, TURN_ENEMY_FIRED, 1, "敵軍の攻撃です", nullptr, WHITE}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The outcome is still set here, yet the scene alone must be enough to suppress message, counts
// and key help.
TEST_F(BattleScreenTest, FrameThatEndsTheBattleDrawsNoBattleTexts) {
    gameState.scene = SCENE_RESULT;
    gameState.shotResult = SHOT_SUNK;
    gameState.enemyShipCount = 0;
    Draw();
    EXPECT_TRUE(SameLines(DrawLines(), ExpectedBoard({}, {})));
}

class RippleStepTest : public BattleScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(RippleStepTest, DrawsTheRingsUpToTheStepBetweenTheRadarAndTheShips) {
    // The computer's shot on a ship of the own sea: the ship covers the ripple.
    GameState& g = gameState;
    const int step = GetParam();
    g.scene = SCENE_BATTLE;
    g.turn = TURN_ENEMY_FIRED;
    g.playerFleet[5][6] = 1;
    g.playerShipCount = 1;
    g.enemyShipCount = 1;
    // The top left of cell (5, 6) is (232, 216). The smallest ring is 16 pixels in a 32 pixel
    // cell, so adding 8 centres it at origin (240, 224).
    g.enemyAimX = 40 + 32 * 6;
    g.enemyAimY = 56 + 32 * 5;
    g.splashActive = 1;
    // Already latched, so the frame uses the splash position set below instead of choosing one.
    g.splashLatched = 1;
    g.splashFrame = step;
    g.splashX = g.enemyAimX + 8;
    g.splashY = g.enemyAimY + 8;
    // A frame of zero length leaves the timer alone, so the step set above is the one drawn.
    Draw(0.0f);
    EXPECT_TRUE(SameLines(DrawLines(),
                          ExpectedBoard(RippleStep(step, g.enemyAimX + 8, g.enemyAimY + 8),
                                        BattleTexts({TextLine("敵軍の攻撃です", 423, 271, WHITE)}))));
}

// The upper bound is excluded: steps 0 to 5.
INSTANTIATE_TEST_SUITE_P(EverySteps, RippleStepTest, ::testing::Range(0, 6));

// The ripple sprites of the last frame.
std::vector<std::string> RippleLines() {
    // Keeps the recorded order, so comparing with RippleStep also checks that smaller rings are
    // drawn first.
    std::vector<std::string> lines;
    for (const DrawCall& d : recorder.draws)
        if (!d.isText && d.sprite.slot == TEX_RIPPLE)
            lines.push_back(SpriteLine(d.sprite.x, d.sprite.y, d.sprite.slot, d.sprite.srcX,
                                       d.sprite.srcY, d.sprite.srcW, d.sprite.srcH));
    return lines;
}

TEST_F(BattleScreenTest, PlayersRippleOnTheFirstRowReachesOverTheFrame) {
    GameState& g = gameState;
    g.scene = SCENE_BATTLE;
    g.seaView = 1;
    PutCursorOn(1, 1);
    g.splashActive = 1;  // fired this frame: not latched yet
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        // A quarter of a second is past the step threshold, so every frame advances one step. The
        // rings are drawn before the advance, which is why the first frame shows step 0.
        Draw(0.25f);
        EXPECT_EQ(RippleLines(), RippleStep(step, 80, 96));
    }
    // Ring 5 is 96 pixels square about the cell's centre (88, 104): it
    // starts left of and above the frame's outer corner at (64, 80).
    EXPECT_EQ(RippleLines().back(), Ring(5, 40, 56));
}

TEST_F(BattleScreenTest, RippleOriginIsLatchedOnceFromTheCursorOrTheComputersAim) {
    GameState& g = gameState;
    g.scene = SCENE_BATTLE;
    g.seaView = 1;
    PutCursorOn(4, 7);
    g.splashActive = 1;
    Draw(0.016f);
    EXPECT_EQ(g.splashLatched, 1);
    // Cell (4, 7) starts at (264, 184), and the origin lies 8 pixels further in each direction.
    EXPECT_EQ(g.splashX, 264 + 8);
    EXPECT_EQ(g.splashY, 184 + 8);
    // Moving the cursor later leaves the ripple in place, within the first
    // step and after it.
    PutCursorOn(9, 9);
    Draw(0.016f);
    EXPECT_EQ(RippleLines(), RippleStep(0, 272, 192));
    // This frame still draws step 0 and then advances; the short frame after it shows step 1 at
    // the old origin.
    Draw(0.25f);
    Draw(0.016f);
    EXPECT_EQ(RippleLines(), RippleStep(1, 272, 192));

    ResetGameAndRecorder();
    g.scene = SCENE_BATTLE;
    PutCursorOn(4, 7);
    g.turn = TURN_ENEMY_FIRED;
    // The aim is (104, 312), so the origin becomes (112, 320). The cursor stays on another cell,
    // where a ripple would start at (272, 192).
    g.enemyAimX = 40 + 32 * 2;
    g.enemyAimY = 56 + 32 * 8;
    g.splashActive = 1;
    Draw(0.016f);
    EXPECT_EQ(RippleLines(), RippleStep(0, 112, 320));
}

struct RippleTimingCase {
    float frameSeconds;
    std::vector<int> ringsPerFrame;  // rings drawn in each frame until the shot lands
};

class RippleTimingTest : public BattleScreenTest,
                         public ::testing::WithParamInterface<RippleTimingCase> {};

TEST_P(RippleTimingTest, SixStepsOfMoreThanATenthThenTheShotLands) {
    const RippleTimingCase& c = GetParam();
    GameState& g = gameState;
    g.scene = SCENE_BATTLE;
    g.seaView = 1;
    PutCursorOn(5, 5);
    g.splashActive = 1;
    for (std::size_t i = 0; i < c.ringsPerFrame.size(); ++i) {
        SCOPED_TRACE(i);
        // Checked before each frame, so a shot that lands too early stops the test.
        ASSERT_EQ(g.shotLanded, 0);
        Draw(c.frameSeconds);
        EXPECT_EQ(RippleLines().size(), (std::size_t)c.ringsPerFrame[i]);
    }
    // The frame of the last step drew all six rings and raised shotLanded.
    EXPECT_EQ(g.shotLanded, 1);
    // Everything the ripple used is back at its start value, so the next shot can latch a new
    // origin.
    EXPECT_EQ(g.splashActive, 0);
    EXPECT_EQ(g.splashFrame, 0);
    EXPECT_EQ(g.splashLatched, 0);
    EXPECT_EQ(g.splashTimer, 0.0f);
    // One more frame proves the ripple is gone and doesn't start again by itself.
    Draw(c.frameSeconds);
    EXPECT_TRUE(RippleLines().empty());
}

// Exact binary frame lengths: two 1/16 s frames make 0.125 s, past the
// threshold; three 1/32 s frames make 0.09375, four 0.125.
INSTANTIATE_TEST_SUITE_P(
    FrameLengths, RippleTimingTest,
    ::testing::Values(RippleTimingCase{0.25f, {1, 2, 3, 4, 5, 6}},
                      RippleTimingCase{0.0625f, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
                      RippleTimingCase{0.03125f, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                  4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6}}));

TEST_F(BattleScreenTest, RippleStepDropsTheTimeBeyondTheThreshold) {
    GameState& g = gameState;
    g.splashActive = 1;
    // 0.19 s passes the threshold once. The remainder is dropped and not carried over, so the next
    // step needs its full time again and a long frame never skips a step.
    Draw(0.19f);
    EXPECT_EQ(g.splashFrame, 1);
    EXPECT_EQ(g.splashTimer, 0.0f);
}

}  // namespace
