// The wait after each Present in the browser: the program gives way to the
// page (Asyncify unwinds and resumes it). A picture shown waits for the
// page's next animation frame, so that the canvas changes once per display
// refresh. A frame that repeats the picture shown waits on a timer for as
// long instead: asking for animation frames keeps the browser composing the
// page at the display's rate, which would cost a still screen several times
// what the game does.
#include "d3d_objects.h"

#include <emscripten.h>

namespace d3d {

namespace {

// The page is not told the display's rate; a still frame is timed as at
// 60 Hz, which is as often as the game needs to read its keys.
constexpr int STILL_FRAME_HZ = 60;

// SDL would give way to the page inside each buffer swap as well; the wait
// here is the frame's only one.
const bool sdlSwapsWithoutWaiting = SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");

EM_ASYNC_JS(void, AwaitAnimationFrame, (), {
    await new Promise((resolve) => requestAnimationFrame(resolve));
});

}  // namespace

void Device::PaceFrame(bool shown) {
    if (shown) {
        AwaitAnimationFrame();
        lastPresentTicks = SDL_GetPerformanceCounter();
        return;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t due = lastPresentTicks + frequency / STILL_FRAME_HZ;
    // Even when the frame is late, the page gets its turn.
    emscripten_sleep(now < due ? (unsigned)((due - now) * 1000 / frequency) : 0);
    lastPresentTicks = now < due ? due : now;
}

}  // namespace d3d
