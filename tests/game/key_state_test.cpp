/*
 * Sets key samples in recorder.keyDown, polls, and checks the KeyState left in the slots. PollKey
 * is tested first by single transitions and then by runs of samples on one slot, and PollKeyboard
 * by its effect on the slots in gameState. The recorder also logs each key query, which shows what
 * was sampled and in what order. A new state depends on the old one as well as on the sample, so
 * every test begins with a reset and the order of its polls matters.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game.h"
#include "key_state.h"
#include "recorder.h"

namespace {

constexpr int KEY = 'X';

struct Transition {
    KeyState before;
    bool down;
    KeyState after;
};

class KeyTransitionTest : public ::testing::TestWithParam<Transition> {};

TEST_P(KeyTransitionTest, MovesTheSlotOnByOnePoll) {
    ResetGameAndRecorder();
    const Transition t = GetParam();
    recorder.keyDown[KEY] = t.down;
    // A local slot is enough, since PollKey updates whichever slot it is handed.
    KeyState slot = t.before;
    PollKey(KEY, slot);
    EXPECT_EQ(slot, t.after);
    // Exactly one query is allowed per poll; sampling the key twice would fail here even if the
    // state came out right.
    EXPECT_EQ(recorder.keyQueries, std::vector<int>{KEY});
}

// Four states times two samples make the eight rows. KS_PRESSED is reached only from KS_IDLE, as a
// key found down in KS_RELEASED goes to KS_HELD.
INSTANTIATE_TEST_SUITE_P(EveryStateAndSample, KeyTransitionTest,
                         ::testing::Values(Transition{KS_IDLE, true, KS_PRESSED},
                                           Transition{KS_IDLE, false, KS_IDLE},
                                           Transition{KS_PRESSED, true, KS_HELD},
                                           Transition{KS_PRESSED, false, KS_RELEASED},
                                           Transition{KS_RELEASED, true, KS_HELD},
                                           Transition{KS_RELEASED, false, KS_IDLE},
                                           Transition{KS_HELD, true, KS_HELD},
                                           Transition{KS_HELD, false, KS_RELEASED}));

// A sequence of samples of one key, one per poll, and the states they give.
std::vector<KeyState> StatesOver(const std::vector<bool>& samples) {
    ResetGameAndRecorder();
    std::vector<KeyState> states;
    // Lives outside the loop because each poll starts from the state the previous one left.
    KeyState slot = KS_IDLE;
    for (bool down : samples) {
        recorder.keyDown[KEY] = down;
        PollKey(KEY, slot);
        states.push_back(slot);
    }
    return states;
}

TEST(KeySequenceTest, DownUpDownGivesPressedReleasedHeld) {
    // The second press comes too soon: the key was seen up at one poll only.
    EXPECT_EQ(StatesOver({true, false, true}),
              (std::vector<KeyState>{KS_PRESSED, KS_RELEASED, KS_HELD}));
}

TEST(KeySequenceTest, HeldKeyIsPressedOnceThenHeldUntilSeenUp) {
    EXPECT_EQ(StatesOver({true, true, true, true, false, false}),
              (std::vector<KeyState>{KS_PRESSED, KS_HELD, KS_HELD, KS_HELD, KS_RELEASED,
                                     KS_IDLE}));
}

// The first poll up gives KS_RELEASED and the second KS_IDLE, and only from there does the next
// sample down count as a press.
TEST(KeySequenceTest, NewPressNeedsTwoPollsUp) {
    EXPECT_EQ(StatesOver({true, false, false, true}),
              (std::vector<KeyState>{KS_PRESSED, KS_RELEASED, KS_IDLE, KS_PRESSED}));
}

TEST(KeySampleTest, OnlyTheDownBitCountsNotTheToggleBit) {
    ResetGameAndRecorder();
    // Caps Lock on leaves the letter's toggle bit set while the key is up.
    recorder.keyToggled['Y'] = true;
    KeyState slot = KS_IDLE;
    PollKey('Y', slot);
    EXPECT_EQ(slot, KS_IDLE);
    // The toggle bit is still set, so the press must also be recognised with both bits on.
    recorder.keyDown['Y'] = true;
    PollKey('Y', slot);
    EXPECT_EQ(slot, KS_PRESSED);
}

// Every polled key with its slot, in the order PollKeyboard must sample them.
struct PolledKey {
    int virtualKey;
    KeyState GameState::*slot;  // a single slot, or null for the digit arrays
    // Exactly one of slot and element is set in each entry, and SlotOf relies on that.
    KeyState* element;          // an element of keyDigit / keyNumpad
};

std::vector<PolledKey> PolledKeys() {
    std::vector<PolledKey> keys = {
        {0x26, &GameState::keyUp, nullptr},    {0x28, &GameState::keyDown, nullptr},
        {0x25, &GameState::keyLeft, nullptr},  {0x27, &GameState::keyRight, nullptr},
        {0x20, &GameState::keySpace, nullptr}, {0x58, &GameState::keyX, nullptr},
        {0x59, &GameState::keyY, nullptr},     {0x4E, &GameState::keyN, nullptr},
        {0x56, &GameState::keyV, nullptr},     {0x51, &GameState::keyQ, nullptr},
    };
    // Digit n lies at index n - 1, so key 0x34, the 4, belongs to keyDigit[3].
    for (int n = 1; n <= 9; ++n) keys.push_back({0x30 + n, nullptr, &gameState.keyDigit[n - 1]});
    for (int n = 1; n <= 9; ++n) keys.push_back({0x60 + n, nullptr, &gameState.keyNumpad[n - 1]});
    return keys;
}

// The element is tested first, because slot is null for the digit keys and must not be applied to
// gameState then.
KeyState& SlotOf(const PolledKey& key) {
    return key.element ? *key.element : gameState.*key.slot;
}

TEST(PollKeyboardTest, SamplesEveryKeyOnceInSlotOrder) {
    ResetGameAndRecorder();
    PollKeyboard();
    std::vector<int> expected;
    for (const PolledKey& key : PolledKeys()) expected.push_back(key.virtualKey);
    // Comparing the full list of 10 + 9 + 9 = 28 keys catches a missing, repeated or misplaced
    // query.
    EXPECT_EQ(recorder.keyQueries, expected);
}

TEST(PollKeyboardTest, EachKeyMovesOnlyItsOwnSlot) {
    // Built once before the loop: the element pointers refer to the arrays inside the global
    // gameState, which stay in place across the resets.
    const std::vector<PolledKey> keys = PolledKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "virtual key 0x" << std::hex << keys[i].virtualKey);
        // Without a reset in each round, the key of the previous round would still be down and its
        // slot would turn to KS_HELD instead of staying idle.
        ResetGameAndRecorder();
        recorder.keyDown[keys[i].virtualKey] = true;
        PollKeyboard();
        for (std::size_t j = 0; j < keys.size(); ++j)
            EXPECT_EQ(SlotOf(keys[j]), i == j ? KS_PRESSED : KS_IDLE) << "slot " << j;
    }
}

TEST(PollKeyboardTest, MainKeyboardAndKeypadDigitsHaveSeparateSlots) {
    ResetGameAndRecorder();
    recorder.keyDown['4'] = true;
    PollKeyboard();
    recorder.keyDown['4'] = false;
    recorder.keyDown[0x64] = true;  // keypad 4
    // One poll moves the two slots for 4 in opposite ways: keyDigit[3] from pressed to released,
    // keyNumpad[3] from idle to pressed. A shared slot could not show both.
    PollKeyboard();
    EXPECT_EQ(gameState.keyDigit[3], KS_RELEASED);
    EXPECT_EQ(gameState.keyNumpad[3], KS_PRESSED);
}

}  // namespace
