#include <gtest/gtest.h>

#include <vector>

#include "recorder.h"
#include "sea_checks.h"

namespace {

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameAndRecorder();
        PutCursor(1, 1);
    }

    // One call of MoveCursor in a frame that lasted the given time.
    static void Frame(float seconds) {
        recorder.frameSeconds = seconds;
        MoveCursor();
    }
};

TEST_F(CursorTest, HeldKeyStepsAtOnceThenEveryTenthOfASecondUntilTheEdge) {
    // 30 ms frames: 0.09 s after three frames is not enough, 0.12 s after four is.
    std::vector<int> stepFrames;
    gameState.keyRight = KS_PRESSED;
    for (int frame = 1; frame <= 40; ++frame) {
        const int before = gameState.cursorCol;
        Frame(0.03f);
        if (gameState.cursorCol != before) stepFrames.push_back(frame);
        ASSERT_TRUE(CursorIsAt(1, gameState.cursorCol));
        gameState.keyRight = KS_HELD;
    }
    EXPECT_EQ(stepFrames, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29}));
    EXPECT_TRUE(CursorIsAt(1, 9));
}

TEST_F(CursorTest, RepeatNeedsStrictlyMoreThanATenthOfASecond) {
    // Two 50 ms frames make exactly the threshold, which is not yet a repeat.
    gameState.keyDown = KS_PRESSED;
    Frame(0.05f);
    ASSERT_TRUE(CursorIsAt(2, 1));
    gameState.keyDown = KS_HELD;
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_TRUE(CursorIsAt(2, 1));
    Frame(0.05f);
    EXPECT_TRUE(CursorIsAt(3, 1));
}

TEST_F(CursorTest, BelowTenFramesPerSecondAHeldKeyStepsOncePerFrame) {
    gameState.keyDown = KS_PRESSED;
    Frame(0.25f);
    EXPECT_TRUE(CursorIsAt(2, 1));
    gameState.keyDown = KS_HELD;
    for (int row = 3; row <= 9; ++row) {
        Frame(0.25f);  // worth two repeat periods, still one step
        EXPECT_TRUE(CursorIsAt(row, 1));
    }
    Frame(0.25f);
    EXPECT_TRUE(CursorIsAt(9, 1));
}

TEST_F(CursorTest, StepRefusedAtTheEdgeStillRestartsTheRepeat) {
    PutCursor(1, 9);
    gameState.keyRight = KS_HELD;
    gameState.repeatTimer = 0.0f;
    for (int i = 0; i < 4; ++i) Frame(0.03f);  // the fourth frame's step is refused
    EXPECT_TRUE(CursorIsAt(1, 9));

    // Left comes in already held (released and pressed again between polls):
    // it waits for a full period after the refused step.
    gameState.keyRight = KS_RELEASED;
    gameState.keyLeft = KS_HELD;
    for (int i = 0; i < 3; ++i) Frame(0.03f);
    EXPECT_TRUE(CursorIsAt(1, 9));
    Frame(0.03f);
    EXPECT_TRUE(CursorIsAt(1, 8));
}

struct OppositeKeysCase {
    bool vertical;   // up and down, else left and right
    int start;       // row or column where the frame begins
    int expected;    // where it ends
};

class OppositeKeysTest : public CursorTest,
                         public ::testing::WithParamInterface<OppositeKeysCase> {};

TEST_P(OppositeKeysTest, BothStepsAreTriedInOrderAndTheEdgeRefusesOne) {
    const OppositeKeysCase& c = GetParam();
    if (c.vertical) {
        PutCursor(c.start, 5);
        gameState.keyUp = KS_PRESSED;
        gameState.keyDown = KS_PRESSED;
    } else {
        PutCursor(5, c.start);
        gameState.keyLeft = KS_PRESSED;
        gameState.keyRight = KS_PRESSED;
    }
    Frame(0.016f);
    if (c.vertical)
        EXPECT_TRUE(CursorIsAt(c.expected, 5));
    else
        EXPECT_TRUE(CursorIsAt(5, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Edges, OppositeKeysTest,
                         ::testing::Values(OppositeKeysCase{true, 1, 2}, OppositeKeysCase{true, 5, 5},
                                           OppositeKeysCase{true, 9, 9}, OppositeKeysCase{false, 1, 2},
                                           OppositeKeysCase{false, 5, 5},
                                           OppositeKeysCase{false, 9, 9}));

TEST_F(CursorTest, UpAndLeftTogetherMoveDiagonallyAndRepeatDiagonally) {
    PutCursor(5, 5);
    gameState.keyUp = KS_PRESSED;
    gameState.keyLeft = KS_PRESSED;
    Frame(0.016f);
    EXPECT_TRUE(CursorIsAt(4, 4));
    gameState.keyUp = KS_HELD;
    gameState.keyLeft = KS_HELD;
    Frame(0.2f);
    EXPECT_TRUE(CursorIsAt(3, 3));
}

TEST_F(CursorTest, PressWhileAnotherKeyIsHeldMovesOnlyThePressedWay) {
    gameState.keyDown = KS_PRESSED;
    Frame(0.03f);
    ASSERT_TRUE(CursorIsAt(2, 1));
    gameState.keyDown = KS_HELD;
    Frame(0.03f);
    Frame(0.03f);  // 0.06 s of repeat time gathered

    gameState.keyRight = KS_PRESSED;
    Frame(0.03f);
    EXPECT_TRUE(CursorIsAt(2, 2)) << "the held key makes no step in a press frame";

    gameState.keyRight = KS_RELEASED;
    for (int i = 0; i < 3; ++i) Frame(0.03f);
    EXPECT_TRUE(CursorIsAt(2, 2)) << "the press restarted the repeat time";
    Frame(0.03f);
    EXPECT_TRUE(CursorIsAt(3, 2));
}

TEST_F(CursorTest, NoArrowKeyLeavesTheCursorAndLetsTheTimerRun) {
    PutCursor(4, 6);
    gameState.keySpace = KS_PRESSED;
    gameState.keyX = KS_HELD;
    Frame(0.5f);
    EXPECT_TRUE(CursorIsAt(4, 6));
    // The time gathered while nothing moved lets a held key repeat at once.
    gameState.keyUp = KS_HELD;
    Frame(0.001f);
    EXPECT_TRUE(CursorIsAt(3, 6));
}

}  // namespace
