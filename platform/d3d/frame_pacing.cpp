// The wait after each Present on a desktop display: the rest of the
// display's refresh interval, slept out.
#include "d3d_objects.h"

#include <chrono>
#include <thread>

namespace d3d {

namespace {
constexpr int FALLBACK_REFRESH_HZ = 60;
}  // namespace

// The frame loop never sleeps; in a real window Present waits out the rest
// of the display's refresh interval so that it does not spin. With vsync a
// picture shown has waited already, and the shorter deadline then never holds
// it up; it only catches drivers that claim vsync without waiting. A frame
// not shown waits the whole interval. The wait is one sleep to the deadline:
// the system's timers are fine enough for it.
void Device::PaceFrame(bool shown) {
    uint64_t now = SDL_GetPerformanceCounter();
    if (DisplayIsHeadless()) {
        lastPresentTicks = now;
        return;
    }
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    int hz = FALLBACK_REFRESH_HZ;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t interval = frequency / (uint64_t)hz;
    if (vsync && shown) interval = interval * 9 / 10;
    uint64_t due = lastPresentTicks + interval;
    if (lastPresentTicks != 0 && now < due) {
        auto wait = std::chrono::nanoseconds((due - now) * 1000000000ull / frequency);
        std::this_thread::sleep_for(wait);
        now = due;  // the sleep's overshoot is not carried into the next frame
    }
    lastPresentTicks = now;
}

}  // namespace d3d
