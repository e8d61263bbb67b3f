// The multimedia timer: a millisecond clock that wraps at 32 bits. The clock
// under it, real or virtual, is also the performance counter's.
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

uint64_t ClockNanoseconds() {
    if (clockVirtual) return virtualNow * 1000000u;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void SleepOnVirtualClock(DWORD milliseconds) {
    if (sleepAdvancesClock) virtualNow += milliseconds;
}

}  // namespace win32

DWORD timeGetTime() {
    return static_cast<DWORD>(win32::ClockNanoseconds() / 1000000u);  // truncated: wraps like the Windows clock
}

// The monotonic clock already has millisecond resolution or better.
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }
