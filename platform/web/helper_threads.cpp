// The browser's audio engine helpers. A page that needs no cross-origin
// isolation has no threads (they would need SharedArrayBuffer), so the
// SoundFont is read at once on the caller's thread, from the page's own
// files, and the keeper works in steps on the page's timers: a nudge asks
// for a step as soon as the page is free, and each step says when it is to
// look again. SDL calls the engine back from the page's audio processing on
// the same thread, so a step never runs inside a callback of the engine's.
#include "helper_threads.h"

#include <emscripten/eventloop.h>

namespace dmusic {

namespace {

std::function<double()> keeperStep;
long pendingStep = 0;  // the timer of the step asked for, 0 when none is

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
    load();
    return true;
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
