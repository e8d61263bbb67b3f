// The multimedia timer: a millisecond clock that wraps at 32 bits, and the
// tests' virtual clock, which the performance counter follows too.
#include "win32_state.h"
#include "win32_test.h"

#include <time.h>

namespace {
bool clockVirtual = false;
bool sleepAdvancesClock = false;
uint64_t virtualNow = 0;  // milliseconds; 64 bits, so that the counter never wraps
}  // namespace

void Win32TestUseVirtualClock(bool on) { clockVirtual = on; }
void Win32TestSetClock(DWORD milliseconds) { virtualNow = milliseconds; }
void Win32TestAdvanceClock(DWORD milliseconds) { virtualNow += milliseconds; }
void Win32TestSleepAdvancesClock(bool on) { sleepAdvancesClock = on; }

namespace win32 {

bool ClockIsVirtual() { return clockVirtual; }
uint64_t VirtualMilliseconds() { return virtualNow; }

void SleepOnVirtualClock(DWORD milliseconds) {
    if (sleepAdvancesClock) virtualNow += milliseconds;
}

}  // namespace win32

DWORD timeGetTime() {
    if (clockVirtual) return static_cast<DWORD>(virtualNow);  // truncated: wraps like the Windows clock
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}

// The monotonic clock already has millisecond resolution or better.
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }
