#include "audio_engine.h"
#include "dmusic_test.h"

// Debian's default General MIDI SoundFont first, then where the common ones
// are installed.
std::vector<std::string> DmusicTestDefaultSoundFontPaths() {
    return {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
}

void DmusicTestSetSoundFontPaths(const std::vector<std::string>& paths) {
    dmusic::SoundFontPaths() = paths;
}
