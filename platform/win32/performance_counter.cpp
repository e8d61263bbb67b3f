// The performance counter: SDL's, the clock by which the Direct3D stand-in
// paces its own presents, so that the program's pacing and the device's
// never drift apart; on the tests' virtual clock it counts the virtual
// milliseconds in the same units.
#include "win32_state.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) return FALSE;
    if (win32::ClockIsVirtual()) {
        unsigned __int128 counts =
            (unsigned __int128)win32::VirtualMilliseconds() * SDL_GetPerformanceFrequency() / 1000;
        count->QuadPart = static_cast<int64_t>(counts);
    } else {
        count->QuadPart = static_cast<int64_t>(SDL_GetPerformanceCounter());
    }
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    frequency->QuadPart = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    return TRUE;
}
