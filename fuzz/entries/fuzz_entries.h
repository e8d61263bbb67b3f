// The entry of each fuzz target: one input in, the faults it showed out.
// libFuzzer calls these through the fuzzers in fuzz/targets; the regression
// test feeds them every kept input in the ordinary build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes as a picture file of a texture slot: the slot's header reading,
// the D3DX texture loader and sprite draws of the result.
std::string FuzzTextureFile(const uint8_t* data, size_t size);

// The bytes as a MIDI file: the file reader, the loader's segment and a walk
// of the sequencer over the song.
std::string FuzzMidiFile(const uint8_t* data, size_t size);

// MultiByteToWideChar and the UTF-8 conversion of the Windows stand-in. The
// first bytes choose the code page, the flags, the input count and the output
// size (see shift_jis_entry.cpp); the rest is the text.
std::string FuzzShiftJis(const uint8_t* data, size_t size);

// A folder of this process only, made on first use and removed at exit.
const std::string& FuzzScratchDir();
