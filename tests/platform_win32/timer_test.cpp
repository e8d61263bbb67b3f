// The millisecond clock: unsigned differences stay right across the 32-bit
// wrap. The performance counter on the same clock, and Sleep.
#include "win32_fixture.h"

#include <SDL.h>

namespace {

class Win32TimerTest : public ::testing::Test {
protected:
    void TearDown() override {
        Win32TestSleepAdvancesClock(false);
        Win32TestUseVirtualClock(false);
    }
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

int64_t Counter() {
    LARGE_INTEGER c{};
    EXPECT_TRUE(QueryPerformanceCounter(&c));
    return c.QuadPart;
}

int64_t Frequency() {
    LARGE_INTEGER f{};
    EXPECT_TRUE(QueryPerformanceFrequency(&f));
    return f.QuadPart;
}

// The counter shows the virtual clock's time in its own counts, and goes on
// past the millisecond clock's wrap instead of going back.
TEST_F(Win32TimerTest, PerformanceCounterFollowsTheVirtualClock) {
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(0xFFFFFFF0u);
    int64_t before = Counter();
    Win32TestAdvanceClock(0x20);
    int64_t after = Counter();
    EXPECT_EQ(after - before, 0x20 * Frequency() / 1000);
    EXPECT_EQ(timeGetTime(), 0x10u);
}

TEST_F(Win32TimerTest, RealPerformanceCounterCountsTheMonotonicClock) {
    int64_t a = Counter();
    SDL_Delay(20);
    int64_t b = Counter();
    double seconds = double(b - a) / Frequency();
    EXPECT_GE(seconds, 0.020);
    EXPECT_LT(seconds, 60.0) << "a wrong unit would show as a huge step";
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

TEST_F(Win32TimerTest, SleepWaitsOnTheRealClock) {
    DWORD a = timeGetTime();
    Sleep(20);
    EXPECT_GE(timeGetTime() - a, 20u);
}

// On the virtual clock Sleep returns at once; it moves the clock on only when
// the test asks for it.
TEST_F(Win32TimerTest, SleepOnTheVirtualClockMovesItOnlyWhenAsked) {
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(5000);
    Sleep(1000);
    EXPECT_EQ(timeGetTime(), 5000u);
    Win32TestSleepAdvancesClock(true);
    int64_t before = Counter();
    Sleep(16);
    EXPECT_EQ(timeGetTime(), 5016u);
    EXPECT_EQ(Counter() - before, 16 * Frequency() / 1000);
}

TEST_F(Win32TimerTest, PeriodRequestsAreAccepted) {
    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
}

}  // namespace
