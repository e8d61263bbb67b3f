// The multimedia timer: a millisecond clock that wraps at 32 bits.
#include "win32_test.h"

#include <time.h>

namespace {
bool clockVirtual = false;
DWORD virtualNow = 0;
}  // namespace

void Win32TestUseVirtualClock(bool on) { clockVirtual = on; }
void Win32TestSetClock(DWORD milliseconds) { virtualNow = milliseconds; }
void Win32TestAdvanceClock(DWORD milliseconds) { virtualNow += milliseconds; }

DWORD timeGetTime() {
    if (clockVirtual) return virtualNow;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);  // truncated: wraps like the Windows clock
}

// The monotonic clock already has millisecond resolution or better.
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }
