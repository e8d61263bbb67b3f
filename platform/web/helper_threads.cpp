// The browser's audio engine helpers. A page that needs no cross-origin
// isolation has no threads (they would need SharedArrayBuffer), so the
// SoundFont is read at once on the caller's thread, from the page's own
// files, and there is no keeper: the device plays for good. SDL calls the
// engine back from the page's audio processing on the same thread, and a
// paused engine renders only silence, which costs next to nothing.
#include "helper_threads.h"

namespace dmusic {

bool StartLoader(std::thread&, std::function<void()> load) {
    load();
    return true;
}

bool StartKeeper(std::thread&, std::function<void()>, SDL_AudioDeviceID device) {
    SDL_PauseAudioDevice(device, 0);
    return true;
}

}  // namespace dmusic
