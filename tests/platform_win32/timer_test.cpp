// The millisecond clock: unsigned differences stay right across the 32-bit
// wrap.
#include "win32_fixture.h"

#include <SDL.h>

namespace {

class Win32TimerTest : public ::testing::Test {
protected:
    void TearDown() override { Win32TestUseVirtualClock(false); }
};

TEST_F(Win32TimerTest, DifferencesAcrossTheWrapAreTheTrueInterval) {
    Win32TestUseVirtualClock(true);
    const struct {
        DWORD start;
        DWORD step;
    } cases[] = {
        {0xFFFFFFFFu, 1},  {0xFFFFFFF0u, 0x20}, {0xFFFFFC18u, 1000},
        {0x7FFFFFFFu, 2},  {0u, 16},            {0xFFFFFFFFu, 0},
    };
    for (const auto& c : cases) {
        Win32TestSetClock(c.start);
        DWORD before = timeGetTime();
        Win32TestAdvanceClock(c.step);
        DWORD after = timeGetTime();
        EXPECT_EQ(after - before, c.step) << "from " << c.start;
        EXPECT_EQ(after, static_cast<DWORD>(c.start + c.step));
    }
}

TEST_F(Win32TimerTest, RealClockIsMonotonicMilliseconds) {
    DWORD a = timeGetTime();
    SDL_Delay(20);
    DWORD b = timeGetTime();
    DWORD elapsed = b - a;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 60000u) << "a wrong unit would show as a huge step";
}

TEST_F(Win32TimerTest, PeriodRequestsAreAccepted) {
    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
}

}  // namespace
