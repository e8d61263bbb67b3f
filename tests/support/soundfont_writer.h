// Small SoundFont 2 files made by the tests themselves: every preset plays
// one looped sine sample through a volume envelope of its own, so that a
// test knows the shape and loudness of what it hears, whatever SoundFont the
// machine has.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace sf2test {

// A volume envelope in seconds; the sustain level in decibels below full.
struct Envelope {
    double attack = 0;
    double hold = 0;
    double decay = 0;
    double sustainDb = 0;
    double release = 0;
};

struct Preset {
    std::string name;
    int bank;
    int program;
    Envelope envelope;
};

namespace detail {

// Generators of the SoundFont 2 format.
enum : uint16_t {
    GEN_ATTACK_VOL_ENV = 34,
    GEN_HOLD_VOL_ENV = 35,
    GEN_DECAY_VOL_ENV = 36,
    GEN_SUSTAIN_VOL_ENV = 37,
    GEN_RELEASE_VOL_ENV = 38,
    GEN_INSTRUMENT = 41,
    GEN_SAMPLE_ID = 53,
    GEN_SAMPLE_MODES = 54,
};
constexpr uint16_t LOOP_CONTINUOUSLY = 1;
constexpr uint16_t MONO_SAMPLE = 1;

// The sine: 100 frames a cycle at 44.1 kHz (441 Hz, a little above A4),
// 64 cycles, looped from the second; the format wants 46 silent frames
// after every sample.
constexpr uint32_t SAMPLE_RATE = 44100;
constexpr uint32_t CYCLE_FRAMES = 100;
constexpr uint32_t SAMPLE_FRAMES = 64 * CYCLE_FRAMES;
constexpr uint32_t TRAILING_ZEROS = 46;
constexpr uint8_t ROOT_KEY = 69;
constexpr int8_t PITCH_CORRECTION_CENTS = -4;

using Bytes = std::vector<uint8_t>;

inline void Le(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A fixed-length name field, padded with NULs.
inline void Name(Bytes& out, const std::string& name, size_t length = 20) {
    for (size_t i = 0; i < length; ++i) out.push_back(i < name.size() && i + 1 < length ? name[i] : 0);
}

inline Bytes Chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    Le(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2) out.push_back(0);
    return out;
}

// A text field: NUL-terminated, of an even length.
inline Bytes Text(const std::string& text) {
    Bytes out(text.begin(), text.end());
    out.resize(text.size() / 2 * 2 + 2, 0);
    return out;
}

inline Bytes List(const char* type, const std::vector<Bytes>& chunks) {
    Bytes data(type, type + 4);
    for (const Bytes& c : chunks) data.insert(data.end(), c.begin(), c.end());
    return Chunk("LIST", data);
}

// Seconds in the format's timecents; zero and below is the shortest time.
inline uint16_t Timecents(double seconds) {
    double cents = seconds > 0 ? 1200.0 * std::log2(seconds) : -12000.0;
    return uint16_t(int16_t(std::lround(std::fmax(cents, -12000.0))));
}

inline void Generator(Bytes& out, uint16_t op, uint16_t amount) {
    Le(out, op, 2);
    Le(out, amount, 2);
}

// A bag record: the first generator and modulator of a zone.
inline void Bag(Bytes& out, uint32_t generator) {
    Le(out, generator, 2);
    Le(out, 0, 2);
}

inline Bytes NoModulators() { return Bytes(10, 0); }  // the terminal record alone

inline Bytes Samples() {
    Bytes out;
    for (uint32_t i = 0; i < SAMPLE_FRAMES + TRAILING_ZEROS; ++i) {
        double s = i < SAMPLE_FRAMES ? std::sin(2 * std::numbers::pi * i / CYCLE_FRAMES) : 0.0;
        Le(out, uint16_t(int16_t(std::lround(32000 * s))), 2);
    }
    return out;
}

inline Bytes SampleHeaders() {
    Bytes out;
    Name(out, "Sine");
    Le(out, 0, 4);                   // start
    Le(out, SAMPLE_FRAMES, 4);       // end
    Le(out, CYCLE_FRAMES, 4);        // loop start
    Le(out, SAMPLE_FRAMES, 4);       // loop end
    Le(out, SAMPLE_RATE, 4);
    out.push_back(ROOT_KEY);
    out.push_back(uint8_t(PITCH_CORRECTION_CENTS));
    Le(out, 0, 2);                   // no linked sample
    Le(out, MONO_SAMPLE, 2);
    Name(out, "EOS");
    out.insert(out.end(), 26, 0);
    return out;
}

}  // namespace detail

// The file's bytes: preset i plays instrument i, whose one zone holds the
// envelope and the looped sine.
inline std::vector<uint8_t> SoundFont(const std::vector<Preset>& presets) {
    using namespace detail;
    Bytes phdr, pbag, pgen, inst, ibag, igen;
    uint32_t instrumentGenerators = 0;
    for (size_t i = 0; i < presets.size(); ++i) {
        const Preset& p = presets[i];
        Name(phdr, p.name);
        Le(phdr, uint32_t(p.program), 2);
        Le(phdr, uint32_t(p.bank), 2);
        Le(phdr, uint32_t(i), 2);  // its bag
        Le(phdr, 0, 4);
        Le(phdr, 0, 4);
        Le(phdr, 0, 4);
        Bag(pbag, uint32_t(i));
        Generator(pgen, GEN_INSTRUMENT, uint16_t(i));

        Name(inst, p.name);
        Le(inst, uint32_t(i), 2);
        Bag(ibag, instrumentGenerators);
        const Envelope& e = p.envelope;
        Generator(igen, GEN_ATTACK_VOL_ENV, Timecents(e.attack));
        Generator(igen, GEN_HOLD_VOL_ENV, Timecents(e.hold));
        Generator(igen, GEN_DECAY_VOL_ENV, Timecents(e.decay));
        Generator(igen, GEN_SUSTAIN_VOL_ENV, uint16_t(std::lround(10 * e.sustainDb)));
        Generator(igen, GEN_RELEASE_VOL_ENV, Timecents(e.release));
        Generator(igen, GEN_SAMPLE_MODES, LOOP_CONTINUOUSLY);
        Generator(igen, GEN_SAMPLE_ID, 0);  // last in its zone, as the format wants
        instrumentGenerators += 7;
    }
    // The terminal records.
    Name(phdr, "EOP");
    Le(phdr, 0, 4);
    Le(phdr, uint32_t(presets.size()), 2);
    phdr.insert(phdr.end(), 12, 0);
    Bag(pbag, uint32_t(presets.size()));
    Generator(pgen, 0, 0);
    Name(inst, "EOI");
    Le(inst, uint32_t(presets.size()), 2);
    Bag(ibag, instrumentGenerators);
    Generator(igen, 0, 0);

    Bytes version;
    Le(version, 2, 2);
    Le(version, 1, 2);
    Bytes info = List("INFO", {Chunk("ifil", version), Chunk("isng", Text("EMU8000")),
                               Chunk("INAM", Text("Test instruments"))});
    Bytes sdta = List("sdta", {Chunk("smpl", Samples())});
    Bytes pdta = List("pdta", {Chunk("phdr", phdr), Chunk("pbag", pbag), Chunk("pmod", NoModulators()),
                               Chunk("pgen", pgen), Chunk("inst", inst), Chunk("ibag", ibag),
                               Chunk("imod", NoModulators()), Chunk("igen", igen),
                               Chunk("shdr", SampleHeaders())});
    Bytes body = {'s', 'f', 'b', 'k'};
    for (const Bytes* part : {&info, &sdta, &pdta}) body.insert(body.end(), part->begin(), part->end());
    return Chunk("RIFF", body);
}

}  // namespace sf2test
