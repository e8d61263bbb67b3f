// The wait after each Present in the browser: the program gives way to the
// page until its next animation frame (Asyncify unwinds and resumes it), so
// that the canvas is shown once per display refresh and the tab is idle in
// between.
#include "d3d_objects.h"

#include <emscripten.h>

namespace d3d {

namespace {

EM_ASYNC_JS(void, AwaitAnimationFrame, (), {
    await new Promise((resolve) => requestAnimationFrame(resolve));
});

}  // namespace

void Device::PaceFrame(bool) {
    AwaitAnimationFrame();
    lastPresentTicks = SDL_GetPerformanceCounter();
}

}  // namespace d3d
