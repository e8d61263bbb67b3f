// GetKeyState follows the key messages already taken from the queue, not the
// keyboard itself.
#include "win32_fixture.h"

#include <SDL.h>

namespace {

using Win32KeyStateTest = Win32Test;

// Tests bit 0x80 of the low byte. The first test also checks 0x8000 and the sign, so both ways of
// asking must agree.
bool Down(int vk) { return (GetKeyState(vk) & 0x80) != 0; }

// Each change goes through three stages: pushed, looked at with PM_NOREMOVE, taken with PM_REMOVE.
// Only the last may alter the state.
TEST_F(Win32KeyStateTest, FollowsOnlyTheKeyMessagesAlreadyTaken) {
    MakeWindow(kGameStyle);
    Win32TestPushKey('X', true);
    EXPECT_FALSE(Down('X')) << "pushed but not yet taken";

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_FALSE(Down('X')) << "looking without taking changes nothing";

    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(Down('X'));
    EXPECT_NE(GetKeyState('X') & 0x8000, 0);
    // The result is a signed 16-bit value, so bit 0x8000 makes it negative.
    EXPECT_LT(GetKeyState('X'), 0);

    Win32TestPushKey('X', false);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(Down('X')) << "the up message still waits";
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
    EXPECT_FALSE(Down('X'));
}

// Both messages wait before the first is taken. The state must still pass through down, so a quick
// tap between two polls of the queue is not lost.
TEST_F(Win32KeyStateTest, AKeyDownAndUpBeforeAnyTakingIsSeenOnlyAsEachMessageIsTaken) {
    MakeWindow(kGameStyle);
    Win32TestPushKey(VK_NUMPAD5, true);
    Win32TestPushKey(VK_NUMPAD5, false);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(Down(VK_NUMPAD5));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(Down(VK_NUMPAD5));
}

TEST_F(Win32KeyStateTest, EachKeyHasItsOwnState) {
    MakeWindow(kGameStyle);
    Win32TestPushKey('1', true);
    Win32TestPushKey(VK_NUMPAD1, true);
    Win32TestPushKey('1', false);
    MSG msg;
    // Taking the messages is enough to update the states; nothing is dispatched.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_FALSE(Down('1'));
    EXPECT_TRUE(Down(VK_NUMPAD1));
    EXPECT_FALSE(Down('Q'));
}

TEST_F(Win32KeyStateTest, ShiftStaysDownWhileEitherShiftKeyIs) {
    MakeWindow(kGameStyle);
    // Pushes raw SDL events with the scancode of one particular Shift key, so that left and right
    // can be told apart.
    auto push = [](SDL_Scancode sc, SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    MSG msg;
    auto takeAll = [&] {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    };
    // Left down, right down, left up: the common VK_SHIFT must not be cleared by the left key's
    // release while the right one is held.
    push(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    push(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true);
    push(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    takeAll();
    EXPECT_TRUE(Down(VK_SHIFT));
    EXPECT_FALSE(Down(VK_LSHIFT));
    EXPECT_TRUE(Down(VK_RSHIFT));
    push(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false);
    takeAll();
    EXPECT_FALSE(Down(VK_SHIFT));
}

TEST_F(Win32KeyStateTest, ResetForgetsKeysAndQueuedMessages) {
    MakeWindow(kGameStyle);
    Win32TestPushKey(VK_SPACE, true);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // Left in the queue on purpose. The reset must clear both the state of Space, already taken,
    // and this message, still waiting.
    Win32TestPushKey(VK_LEFT, true);
    Win32TestResetAll();
    EXPECT_FALSE(Down(VK_SPACE));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// The two values just outside the range 0 to 0xFF.
TEST_F(Win32KeyStateTest, OutOfRangeKeysAreUp) {
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(0x100), 0);
}

}  // namespace
