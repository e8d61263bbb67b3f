/*
 * Runs the loader and the keeper on threads held in slots the caller owns. A failed thread
 * creation comes back as false, and stopping only joins, so the work must already have been told
 * to end.
 */
#include "helper_threads.h"

#include <system_error>

namespace dmusic {

namespace {

bool StartThread(std::thread& slot, std::function<void()> work) {
    try {
        // The slot must not hold a running or unjoined thread: assigning over one terminates the
        // program.
        slot = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

}  // namespace

bool StartLoader(std::thread& slot, std::function<void()> load) {
    return StartThread(slot, std::move(load));
}

void StopLoader(std::thread& slot) {
    if (slot.joinable()) slot.join();
}

bool StartKeeper(std::thread& slot, std::function<void()> keep, std::function<double()>) {
    return StartThread(slot, std::move(keep));
}

// The keeper thread waits on the engine's condition variable.
void NudgeKeeper() {}

void StopKeeper(std::thread& slot) {
    if (slot.joinable()) slot.join();
}

}  // namespace dmusic
