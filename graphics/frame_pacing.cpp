// Frame pacing: a deadline one refresh period after the last present, slept
// to on the performance counter.
#include "frame_pacing.h"

#include <cstdint>

static const UINT PACE_DEFAULT_REFRESH_RATE = 60;

static int64_t paceFrequency = 0;  // performance counts per second
static int64_t pacePeriod = 0;     // counts per refresh; 0 before StartFramePacing
static int64_t paceDue = 0;        // when the next present may end, in counts
static bool paceDueSet = false;

void StartFramePacing(UINT refreshRate) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    paceFrequency = frequency.QuadPart;
    pacePeriod = paceFrequency / (refreshRate != 0 ? refreshRate : PACE_DEFAULT_REFRESH_RATE);
    paceDueSet = false;
}

void WaitForNextRefresh(LARGE_INTEGER presentStart) {
    if (pacePeriod <= 0) return;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    int64_t now = counter.QuadPart;
    int64_t left = paceDue - now;
    // A Present that held the frame for a quarter of the period or more
    // waited for the display itself.
    bool deviceWaited = (now - presentStart.QuadPart) * 4 >= pacePeriod;
    // One that returned at once, a millisecond or more before the deadline,
    // sleeps to it in whole milliseconds (the timer's resolution); the next
    // deadline is one period after this one, not after the wake, so that the
    // rate stays the display's. (A deadline more than two periods ahead comes
    // from a counter gone back.)
    if (paceDueSet && !deviceWaited && left * 1000 >= paceFrequency && left <= 2 * pacePeriod) {
        Sleep((DWORD)(left * 1000 / paceFrequency));
        paceDue += pacePeriod;
        return;
    }
    // Otherwise the device waited, or the frame took the period or within a
    // millisecond of it (a slow frame, a pause, the time in full screen): the
    // next deadline counts from this present. Never catching up keeps a late
    // frame from being followed by a burst, and a device that waits on a clock
    // of its own from being held back by ours.
    paceDue = now + pacePeriod;
    paceDueSet = true;
}
