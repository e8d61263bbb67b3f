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

void WaitForNextRefresh() {
    if (pacePeriod <= 0) return;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    int64_t now = counter.QuadPart;
    int64_t left = paceDue - now;
    // The first present, a deadline a whole period behind (a slow frame, a
    // pause, the time in full screen) or more than two ahead (a counter gone
    // back; a wake up to a millisecond early leaves a little over one): the
    // next deadline counts from now. Catching up would draw a burst of frames.
    if (!paceDueSet || left <= -pacePeriod || left > 2 * pacePeriod) {
        paceDue = now + pacePeriod;
        paceDueSet = true;
        return;
    }
    // Whole milliseconds, the timer's resolution: a longer sleep could
    // overshoot by up to one. The next deadline counts from this one, not
    // from the wake, so that the rate stays the display's.
    if (left > 0) {
        DWORD milliseconds = (DWORD)(left * 1000 / paceFrequency);
        if (milliseconds > 0) Sleep(milliseconds);
    }
    paceDue += pacePeriod;
}
