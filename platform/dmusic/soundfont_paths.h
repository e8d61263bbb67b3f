// Where the instruments are looked for: the SoundFonts a player names in
// SDL_SOUNDFONTS (paths separated by ':', as programs on SDL_mixer take
// them), then where General MIDI SoundFonts are installed.
#pragma once

#include <string>
#include <vector>

namespace dmusic {

struct SoundFontPlace {
    std::string path;
    // Named in SDL_SOUNDFONTS: the player is told when it cannot be used.
    bool namedByPlayer;
};

// The places in order, the environment read as it is now; a test's own
// list in their stead while it has set one.
std::vector<SoundFontPlace> SoundFontPlaces();

// One line on stderr, in UTF-8: the SoundFont at the path is passed over,
// and why.
void WarnPassedOver(const std::string& path, const std::string& why);

}  // namespace dmusic
