// The program's picture and music files damaged one at a time: the program
// starts, a whole game is played through every scene, and it ends as usual.
// A picture that cannot be read leaves its slot without a texture and no
// message; a music file that cannot be read shows its load-failure message
// once and leaves its slot empty. The other files load as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>

#include "game.h"
#include "music_state.h"
#include "program_run.h"
#include "shell_state.h"
#include "texture_ids.h"
#include "texture_slots.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

void PutLittle32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

void PutBig32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

void PutBig16(Bytes& b, size_t at, uint16_t v) {
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
}

uint32_t Little32(const Bytes& b, size_t at) {
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
           (uint32_t)b[at + 3] << 24;
}

// ---- The damages ----------------------------------------------------------------

// What a damage does to the file's bytes.
using Damage = void (*)(Bytes&);

enum class Kind { PICTURE, MUSIC };

struct Target {
    const char* name;     // the name the program passes, relative to its folder
    Kind kind;
    int slot;             // texture or music slot
};

const Target TARGETS[] = {
    {"Images/Hamon.bmp", Kind::PICTURE, TEX_RIPPLE},
    {"Images/TMozi.bmp", Kind::PICTURE, TEX_TITLE},
    {"Images/Chip.bmp", Kind::PICTURE, TEX_CHIPS},
    {"Images/Frame.bmp", Kind::PICTURE, TEX_FRAMES},
    {"Sound/title.mid", Kind::MUSIC, BGM_TITLE},
    {"Sound/select.mid", Kind::MUSIC, BGM_SELECT},
};

// What the damaged picture's slot holds after the loading.
enum class Slot {
    NEVER_LOADED,      // no texture, the size still 0 x 0
    HEADER_SIZE_ONLY,  // no texture, the size as the damaged header states it
    LOADED,            // a texture, and the image's true size
};

// What stands where the file should be.
enum class Form {
    BYTES,      // the file, with its bytes damaged
    MISSING,
    DIRECTORY,
    PIPE,       // a named pipe that no one writes to
};

struct DamageCase {
    const char* name;
    Kind kind;
    Form form;
    Damage damage = nullptr;
    Slot slot = Slot::NEVER_LOADED;  // pictures only: music always ends empty
};

void Empty(Bytes& b) { b.clear(); }
void CutAt10(Bytes& b) { b.resize(10); }
void CutAt22(Bytes& b) { b.resize(22); }   // a bitmap's width, and half its height
void CutAt20(Bytes& b) { b.resize(20); }   // a MIDI file's first track header
void RandomBytes(Bytes& b) {
    std::mt19937 dice(20261218);
    for (uint8_t& x : b) x = (uint8_t)dice();
}

// Bitmap headers: the info header's width at 18, its height at 22, the offset
// of the pixels at 10.
void BmpWidth0(Bytes& b) { PutLittle32(b, 18, 0); }
void BmpHeight0(Bytes& b) { PutLittle32(b, 22, 0); }
void BmpWidthNegative(Bytes& b) { PutLittle32(b, 18, (uint32_t)-(int32_t)Little32(b, 18)); }
// A negative height is a picture stored top-down, which is a valid bitmap.
void BmpHeightNegative(Bytes& b) { PutLittle32(b, 22, (uint32_t)-(int32_t)Little32(b, 22)); }
void BmpHuge(Bytes& b) {
    PutLittle32(b, 18, 100000);
    PutLittle32(b, 22, 100000);
}
void BmpPixelsBeyondTheEnd(Bytes& b) { PutLittle32(b, 10, 0x7FFFFFF0u); }

// MIDI headers: "MThd", its length at 4, format at 8, tracks at 10, division
// at 12; the first track's length at 18.
void MidiHeaderLength0(Bytes& b) { PutBig32(b, 4, 0); }
void MidiHeaderLengthNegative(Bytes& b) { PutBig32(b, 4, 0xFFFFFFFFu); }
void MidiNoTracks(Bytes& b) { PutBig16(b, 10, 0); }
void MidiManyTracks(Bytes& b) { PutBig16(b, 10, 0xFFFF); }
void MidiDivision0(Bytes& b) { PutBig16(b, 12, 0); }
void MidiTrackBeyondTheEnd(Bytes& b) { PutBig32(b, 18, 0x7FFFFFFFu); }
void MidiTrackLengthNegative(Bytes& b) { PutBig32(b, 18, 0xFFFFFFFFu); }

const DamageCase DAMAGES[] = {
    {"Missing", Kind::PICTURE, Form::MISSING},
    {"Directory", Kind::PICTURE, Form::DIRECTORY},
    {"NamedPipe", Kind::PICTURE, Form::PIPE},
    {"Empty", Kind::PICTURE, Form::BYTES, Empty},
    {"CutInsideTheHeader", Kind::PICTURE, Form::BYTES, CutAt10},
    {"CutInsideTheSize", Kind::PICTURE, Form::BYTES, CutAt22},
    {"Width0", Kind::PICTURE, Form::BYTES, BmpWidth0, Slot::HEADER_SIZE_ONLY},
    {"Height0", Kind::PICTURE, Form::BYTES, BmpHeight0, Slot::HEADER_SIZE_ONLY},
    {"WidthNegative", Kind::PICTURE, Form::BYTES, BmpWidthNegative, Slot::HEADER_SIZE_ONLY},
    {"HeightNegativeTopDown", Kind::PICTURE, Form::BYTES, BmpHeightNegative, Slot::LOADED},
    {"Size100000x100000", Kind::PICTURE, Form::BYTES, BmpHuge, Slot::HEADER_SIZE_ONLY},
    {"PixelsBeyondTheEnd", Kind::PICTURE, Form::BYTES, BmpPixelsBeyondTheEnd,
     Slot::HEADER_SIZE_ONLY},
    {"RandomBytes", Kind::PICTURE, Form::BYTES, RandomBytes, Slot::HEADER_SIZE_ONLY},

    {"Missing", Kind::MUSIC, Form::MISSING},
    {"Directory", Kind::MUSIC, Form::DIRECTORY},
    {"NamedPipe", Kind::MUSIC, Form::PIPE},
    {"Empty", Kind::MUSIC, Form::BYTES, Empty},
    {"CutInsideTheHeader", Kind::MUSIC, Form::BYTES, CutAt10},
    {"CutInsideTheTrackHeader", Kind::MUSIC, Form::BYTES, CutAt20},
    {"HeaderLength0", Kind::MUSIC, Form::BYTES, MidiHeaderLength0},
    {"HeaderLengthNegative", Kind::MUSIC, Form::BYTES, MidiHeaderLengthNegative},
    {"NoTracks", Kind::MUSIC, Form::BYTES, MidiNoTracks},
    {"65535Tracks", Kind::MUSIC, Form::BYTES, MidiManyTracks},
    {"Division0", Kind::MUSIC, Form::BYTES, MidiDivision0},
    {"TrackBeyondTheEnd", Kind::MUSIC, Form::BYTES, MidiTrackBeyondTheEnd},
    {"TrackLengthNegative", Kind::MUSIC, Form::BYTES, MidiTrackLengthNegative},
    {"RandomBytes", Kind::MUSIC, Form::BYTES, RandomBytes},
};

struct FileCase {
    Target target;
    DamageCase damage;
};

std::vector<FileCase> AllCases() {
    std::vector<FileCase> cases;
    for (const Target& t : TARGETS)
        for (const DamageCase& d : DAMAGES)
            if (d.kind == t.kind) cases.push_back({t, d});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<FileCase>& info) {
    std::string file = info.param.target.name;
    file = file.substr(file.find('/') + 1);
    file = file.substr(0, file.find('.'));
    return file + "_" + info.param.damage.name;
}

struct PictureSize {
    uint32_t width, height;
};

// The size a bitmap's header states, as the slot keeps it (a top-down
// height counts as its magnitude).
PictureSize HeaderSize(const Bytes& b) {
    uint32_t h = Little32(b, 22);
    if ((int32_t)h < 0) h = (uint32_t)-(int32_t)h;
    return {Little32(b, 18), h};
}

class DamagedFileTest : public ProgramTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DamagedFileTest, GameRunsOnWithWhatLoaded) {
    const FileCase& c = GetParam();
    const fs::path file = folder / c.target.name;
    const Bytes original = ReadBytes(file);
    ASSERT_FALSE(original.empty());
    Bytes damaged = original;
    if (c.damage.form != Form::BYTES) {
        fs::remove(file);
        if (c.damage.form == Form::DIRECTORY) fs::create_directory(file);
        if (c.damage.form == Form::PIPE) {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
    } else {
        c.damage.damage(damaged);
        WriteBytes(file, damaged);
    }

    // The healthy pictures' sizes, for the slots that must load as usual.
    PictureSize healthy[TEXTURE_SLOT_COUNT] = {};
    for (const Target& t : TARGETS)
        if (t.kind == Kind::PICTURE) healthy[t.slot] = HeaderSize(ReadBytes(BuiltProgramFolder() / t.name));

    TourPlayer player;
    TextureSlot slotsAfterLoading[TEXTURE_SLOT_COUNT] = {};
    IDirectMusicSegment8* segmentsAfterLoading[MUSIC_SLOT_COUNT] = {};
    programRun.afterFrame = [&](long frame) {
        if (frame == 1) {
            std::copy(std::begin(textureSlots), std::end(textureSlots), slotsAfterLoading);
            std::copy(std::begin(musicSegments), std::end(musicSegments), segmentsAfterLoading);
        }
        player.AfterFrame();
    };

    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(startupFailed, 0);
    EXPECT_FALSE(programRun.hitFrameLimit) << "the game got stuck in scene " << gameState.scene;
    EXPECT_TRUE(player.seenResult);
    EXPECT_TRUE(player.backAtTitle);
    for (int scene = 0; scene <= 6; ++scene)
        EXPECT_GE(programRun.sceneVisits[scene], 1) << "scene " << scene << " never ran";

    for (const Target& t : TARGETS) {
        SCOPED_TRACE(t.name);
        const bool damagedOne = std::string(t.name) == c.target.name;
        if (t.kind == Kind::PICTURE) {
            const TextureSlot& s = slotsAfterLoading[t.slot];
            Slot expected = damagedOne ? c.damage.slot : Slot::LOADED;
            PictureSize size = expected == Slot::LOADED ? healthy[t.slot]
                               : expected == Slot::HEADER_SIZE_ONLY ? HeaderSize(damaged)
                                                                    : PictureSize{0, 0};
            EXPECT_EQ(s.texture != nullptr, expected == Slot::LOADED);
            EXPECT_EQ(s.width, size.width);
            EXPECT_EQ(s.height, size.height);
        } else {
            EXPECT_EQ(segmentsAfterLoading[t.slot] != nullptr, !damagedOne);
        }
    }

    std::vector<std::string> expectedMessages;
    if (c.target.kind == Kind::MUSIC)
        expectedMessages.push_back(std::string("[") + c.target.name + "]のロードに失敗");
    EXPECT_EQ(ShownMessages(), expectedMessages);
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedFileTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
