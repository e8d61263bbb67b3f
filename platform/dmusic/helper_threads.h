// The audio engine's helpers: the loader that reads the SoundFont and the
// keeper that pauses, closes and reopens the device. On a desktop each runs
// on a thread of its own; where there are no threads, each does its work in
// turns on the page's timers.
#pragma once

#include <functional>
#include <thread>

namespace dmusic {

// Starts the load, which takes the engine's lock when it hands over the
// instruments. False when it could not be started.
bool StartLoader(std::thread& slot, std::function<void()> load);

// Waits for the load to end, once the engine has asked it to give up; a
// load not yet begun never begins.
void StopLoader(std::thread& slot);

// Starts the keeper for the engine's device, which has just opened paused:
// `keep` is its loop, for a thread of its own, which waits on the engine's
// condition variable; `step` does what is due now and returns in how many
// milliseconds to look again (negative: not before a nudge). False when it
// could not be started.
bool StartKeeper(std::thread& slot, std::function<void()> keep, std::function<double()> step);

// Tells the keeper that something is due, once the engine's condition
// variable has been notified (which is all a keeper thread needs). Never
// runs the keeper's step before returning.
void NudgeKeeper();

// Ends the keeper, once the engine has asked it to stop.
void StopKeeper(std::thread& slot);

}  // namespace dmusic
