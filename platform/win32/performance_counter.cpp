// The performance counter and Sleep, on the monotonic clock in nanoseconds
// (or the tests' virtual clock).
#include "win32_state.h"

#include <chrono>
#include <thread>

namespace {
constexpr int64_t COUNTS_PER_SECOND = 1000000000;
}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) return FALSE;
    count->QuadPart = static_cast<int64_t>(win32::ClockNanoseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    frequency->QuadPart = COUNTS_PER_SECOND;
    return TRUE;
}

VOID Sleep(DWORD milliseconds) {
    if (win32::ClockIsVirtual()) {
        win32::SleepOnVirtualClock(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
