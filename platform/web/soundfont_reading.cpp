// Reading the SoundFont in the browser: the file is one the page carries, in
// the program's own file system; the bridge hands it to the synthesizer
// whole. Nothing runs beside the load, so there is nothing to cancel it and
// no reader of our own to tell apart in the messages.
#include "soundfont_reading.h"

#include <fluidsynth.h>

#include "dmusic_test.h"

namespace dmusic {

void AddCancellableReader(fluid_synth_t*, fluid_settings_t*) {}

int LoadSoundFont(fluid_synth_t* synth, const std::string& path, const std::atomic<bool>& cancel,
                  std::string& problem) {
    problem.clear();
    int id = fluid_synth_sfload(synth, path.c_str(), 1);
    return id == FLUID_FAILED || cancel.load() ? -1 : id;
}

bool WorthShowing(const char* message) { return message != nullptr; }

void WakeHeldReaders() {}

}  // namespace dmusic

void DmusicTestHoldSoundFontReading(bool) {}
