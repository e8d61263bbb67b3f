// Frame pacing: a deadline one refresh period after the last present, slept
// to on the performance counter.
#include "frame_pacing.h"

#include <cstdint>

static const UINT PACE_DEFAULT_REFRESH_RATE = 60;

static int64_t paceFrequency = 0;  // performance counts per second
static int64_t pacePeriod = 0;     // counts per refresh; 0 before StartFramePacing
static int64_t paceDue = 0;        // when the next present may end, in counts
static int64_t paceLastEnd = 0;    // when the last call returned, in counts
static bool paceDueSet = false;

void StartFramePacing(UINT refreshRate) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    paceFrequency = frequency.QuadPart;
    pacePeriod = paceFrequency / (refreshRate != 0 ? refreshRate : PACE_DEFAULT_REFRESH_RATE);
    paceDueSet = false;
}

static int64_t PaceCounter() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

void WaitForNextRefresh() {
    if (pacePeriod <= 0) return;
    int64_t now = PaceCounter();
    int64_t left = paceDue - now;
    // A frame that took three quarters of the period or more since the last
    // one ended is taken for one whose Present waited for the display: the
    // driver's vertical blank, on a clock never quite ours, or a rate that is
    // not the whole number of hertz the mode reports. It is not held back, and
    // the next deadline counts from it. So does the first present, and one
    // whose deadline is a whole period behind (a slow frame, a pause, the
    // time in full screen; catching up would draw a burst of frames) or more
    // than two ahead (a counter gone back).
    bool deviceWaited = (now - paceLastEnd) * 4 >= pacePeriod * 3;
    if (!paceDueSet || deviceWaited || left <= -pacePeriod || left > 2 * pacePeriod) {
        paceDue = now + pacePeriod;
        paceDueSet = true;
        paceLastEnd = now;
        return;
    }
    // A Present that returned at once sleeps to the deadline, in whole
    // milliseconds (the timer's resolution: a longer sleep could overshoot by
    // up to one). The next deadline is one period after this one, not after
    // the wake, so that the rate stays the display's.
    if (left * 1000 >= paceFrequency) Sleep((DWORD)(left * 1000 / paceFrequency));
    paceDue += pacePeriod;
    paceLastEnd = PaceCounter();
}
