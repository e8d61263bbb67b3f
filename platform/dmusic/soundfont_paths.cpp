/*
 * Builds the ordered list of SoundFont files to try, and words the warning for one that is not
 * used. The list is the player's paths followed by the installed ones, unless a test has stored a
 * list, which then replaces both. It is put together afresh on each call, and no file is opened or
 * looked for here, so a listed path may well not exist.
 */
#include "soundfont_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "dmusic_test.h"

namespace dmusic {

namespace {

// Debian's default General MIDI SoundFont first, then where the common ones
// are installed.
const char* const INSTALLED_SOUNDFONTS[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
constexpr char PLAYER_SOUNDFONTS[] = "SDL_SOUNDFONTS";
constexpr char SEPARATOR = ':';

// Unset means the default places; set but empty means no places at all, which is a different case.
std::optional<std::vector<std::string>> testPaths;

// The first mention wins: an installed path that the player also names keeps its earlier place and
// its true flag. Empty paths, as from "a::b", are dropped.
void AddPlace(std::vector<SoundFontPlace>& places, const std::string& path, bool namedByPlayer) {
    bool listed = std::any_of(places.begin(), places.end(),
                              [&](const SoundFontPlace& p) { return p.path == path; });
    if (!path.empty() && !listed) places.push_back({path, namedByPlayer});
}

std::vector<SoundFontPlace> DefaultPlaces() {
    std::vector<SoundFontPlace> places;
    const char* named = std::getenv(PLAYER_SOUNDFONTS);
    std::string list = named ? named : "";
    size_t from = 0;
    // With "a:b" the pieces are [0,1) and [2,3), then from is 4 and the loop ends. An empty list
    // gives one empty piece, which AddPlace drops.
    while (from <= list.size()) {
        size_t end = std::min(list.find(SEPARATOR, from), list.size());
        AddPlace(places, list.substr(from, end - from), true);
        from = end + 1;
    }
    for (const char* path : INSTALLED_SOUNDFONTS) AddPlace(places, path, false);
    return places;
}

// The length of the UTF-8 sequence a byte leads, or 0 for one that leads
// none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only lead overlong pairs, so Utf8Length need not test length 2 for them.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the well-formed UTF-8 sequence at text[at], or 0.
size_t Utf8Length(const std::string& text, size_t at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = SequenceLength(lead);
    if (length == 0 || at + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E6 98 8E
    // gives 6, then 0x198, then 0x660E.
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// The text as one printable line of UTF-8: control characters and bytes
// that are not UTF-8 are written as \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t length = Utf8Length(text, at);
        unsigned char lead = static_cast<unsigned char>(text[at]);
        // The second case is U+0080 to U+009F, control characters written as C2 80 to C2 9F.
        bool control = length == 1 ? lead < 0x20 || lead == 0x7F
                                   : length == 2 && lead == 0xC2 &&
                                         static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || control) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
            out += escaped;
            // One byte at a time: the 85 left over from C2 85 leads nothing, so it is escaped on
            // the next pass.
            at += 1;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

}  // namespace

std::vector<SoundFontPlace> SoundFontPlaces() {
    if (!testPaths) return DefaultPlaces();
    std::vector<SoundFontPlace> places;
    for (const std::string& path : *testPaths) places.push_back({path, false});
    return places;
}

void WarnPassedOver(const std::string& path, const std::string& why) {
    // Both parts are escaped, so a newline in a file name cannot split the warning.
    std::string line =
        "tidemark: SoundFont \"" + Printable(path) + "\" passed over: " + Printable(why) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace dmusic

std::vector<std::string> DmusicTestDefaultSoundFontPaths() {
    std::vector<std::string> paths;
    // Asks DefaultPlaces directly, so a list set by a test does not show here.
    for (const dmusic::SoundFontPlace& p : dmusic::DefaultPlaces()) paths.push_back(p.path);
    return paths;
}

void DmusicTestSetSoundFontPaths(const std::vector<std::string>& paths) {
    dmusic::testPaths = paths;
}

void DmusicTestUseDefaultSoundFontPaths() { dmusic::testPaths.reset(); }
