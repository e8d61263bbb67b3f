// The browser's audio engine helpers. A page that needs no cross-origin
// isolation has no threads (they would need SharedArrayBuffer), so both work
// in turns on the page's one thread. The SoundFont, a long read, is read
// once the next picture is on the page (the title, at the start), as the
// desktop shows it while its loader reads. The keeper works in steps on the
// page's timers: a nudge asks for a step as soon as the page is free, and
// each step says when it is to look again. SDL calls the engine back from
// the page's audio processing on the same thread, so neither ever runs
// inside a callback of the engine's.
#include "helper_threads.h"

#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

namespace dmusic {

namespace {

std::function<void()> pendingLoad;
long loadTimer = 0;  // the timer of a load asked for, 0 when none is
bool loadAwaitsFrame = false;

std::function<double()> keeperStep;
long pendingStep = 0;  // the timer of the step asked for, 0 when none is

void RunLoad(void*) {
    loadTimer = 0;
    std::function<void()> load = std::move(pendingLoad);
    pendingLoad = nullptr;
    if (load) load();
}

// The page's animation frame runs before the picture is put on the page; a
// timer set now runs after it.
EM_BOOL LoadAfterThisFrame(double, void*) {
    loadAwaitsFrame = false;
    if (pendingLoad) loadTimer = emscripten_set_timeout(RunLoad, 0, nullptr);
    return EM_FALSE;
}

void RunStep(void*) {
    pendingStep = 0;
    if (!keeperStep) return;
    double again = keeperStep();
    if (again >= 0 && keeperStep && !pendingStep)
        pendingStep = emscripten_set_timeout(RunStep, again, nullptr);
}

void AskForStep(double milliseconds) {
    if (pendingStep) emscripten_clear_timeout(pendingStep);
    pendingStep = emscripten_set_timeout(RunStep, milliseconds, nullptr);
}

}  // namespace

bool StartLoader(std::thread&, std::function<void()> load) {
    pendingLoad = std::move(load);
    if (!loadAwaitsFrame) emscripten_request_animation_frame(LoadAfterThisFrame, nullptr);
    loadAwaitsFrame = true;
    return true;
}

void StopLoader(std::thread&) {
    pendingLoad = nullptr;
    if (loadTimer) emscripten_clear_timeout(loadTimer);
    loadTimer = 0;
}

bool StartKeeper(std::thread&, std::function<void()>, std::function<double()> step) {
    keeperStep = std::move(step);
    AskForStep(0);
    return true;
}

void NudgeKeeper() {
    if (keeperStep) AskForStep(0);
}

void StopKeeper(std::thread&) {
    keeperStep = nullptr;
    if (pendingStep) emscripten_clear_timeout(pendingStep);
    pendingStep = 0;
}

}  // namespace dmusic
