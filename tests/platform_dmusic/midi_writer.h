// Small standard MIDI files made by the tests themselves.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace miditest {

// One track: events written with their delta times.
struct Track {
    std::vector<uint8_t> bytes;

    Track& Delta(uint32_t ticks) {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = ticks & 0x7F;
            ticks >>= 7;
        } while (ticks);
        while (n--) bytes.push_back(groups[n] | (n ? 0x80 : 0));
        return *this;
    }
    Track& Raw(std::initializer_list<uint8_t> data) {
        bytes.insert(bytes.end(), data);
        return *this;
    }
    Track& At(uint32_t delta, std::initializer_list<uint8_t> data) { return Delta(delta).Raw(data); }
    Track& Program(uint32_t delta, int channel, int program) {
        return At(delta, {uint8_t(0xC0 | channel), uint8_t(program)});
    }
    Track& NoteOn(uint32_t delta, int channel, int key, int velocity = 100) {
        return At(delta, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
    }
    Track& NoteOff(uint32_t delta, int channel, int key) {
        return At(delta, {uint8_t(0x80 | channel), uint8_t(key), 64});
    }
    Track& Tempo(uint32_t delta, uint32_t microsecondsPerQuarter) {
        return At(delta, {0xFF, 0x51, 0x03, uint8_t(microsecondsPerQuarter >> 16),
                          uint8_t(microsecondsPerQuarter >> 8), uint8_t(microsecondsPerQuarter)});
    }
    Track& End(uint32_t delta) { return At(delta, {0xFF, 0x2F, 0x00}); }
};

inline void Be(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

inline std::vector<uint8_t> File(int format, uint16_t division, const std::vector<Track>& tracks) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    Be(out, 6, 4);
    Be(out, format, 2);
    Be(out, uint32_t(tracks.size()), 2);
    Be(out, division, 2);
    for (const Track& t : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        Be(out, uint32_t(t.bytes.size()), 4);
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
    }
    return out;
}

inline void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

// Division of the files below: 480 ticks per quarter note, so a quarter is
// 0.5 s at the default tempo.
constexpr uint16_t TPQ = 480;

// General MIDI programs and drum keys the tests play.
constexpr int ORGAN = 19;  // church organ
constexpr int HARP = 46;
constexpr int DRUM_CHANNEL = 9;
constexpr int WOOD_BLOCK = 76;  // a key of the drum channel

// An organ chord held for the whole piece and released by its end: a sound
// that lasts while the piece plays, with a piece length of `quarters`.
inline std::vector<uint8_t> HeldChord(uint32_t quarters) {
    Track t;
    t.Program(0, 0, ORGAN);  // sounds as long as it is held
    t.NoteOn(0, 0, 60).NoteOn(0, 0, 64).NoteOn(0, 0, 67);
    t.NoteOff(quarters * TPQ, 0, 60).NoteOff(0, 0, 64).NoteOff(0, 0, 67);
    t.End(0);
    return File(0, TPQ, {t});
}

}  // namespace miditest
