// The instruments the tests play, in a SoundFont of their own, so that what
// they hear has a known shape on any machine.
#pragma once

#include <cstdint>
#include <vector>

#include "../support/soundfont_writer.h"
#include "midi_writer.h"

namespace miditest {

constexpr int DRUM_BANK = 128;

// The organ sounds as long as it is held and ends at once; the harp fades
// while held, and its strings ring on for seconds; every key of the drum kit
// is a short, sharp stroke, gone within 0.1 s. No preset at bank 0, program
// 0: a drum channel taken for a melodic one is silent.
inline std::vector<uint8_t> TestInstruments() {
    return sf2test::SoundFont({
        {"Organ", 0, ORGAN, {.attack = 0.005, .release = 0.1}},
        {"Harp", 0, HARP, {.decay = 1.0, .sustainDb = 96, .release = 10.0}},
        {"Kit", DRUM_BANK, 0, {.hold = 0.01, .decay = 0.1, .sustainDb = 96, .release = 0.05}},
    });
}

}  // namespace miditest
