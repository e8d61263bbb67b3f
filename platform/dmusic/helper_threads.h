// The audio engine's helpers: the loader that reads the SoundFont and the
// keeper that pauses, closes and reopens the device. On a desktop each runs
// on a thread of its own.
#pragma once

#include <SDL.h>

#include <functional>
#include <thread>

namespace dmusic {

// Starts the load, which takes the engine's lock when it hands over the
// instruments. False when it could not be started.
bool StartLoader(std::thread& slot, std::function<void()> load);

// Starts the keeper for the engine's device, which has just opened paused.
// False when it could not be started.
bool StartKeeper(std::thread& slot, std::function<void()> keep, SDL_AudioDeviceID device);

}  // namespace dmusic
