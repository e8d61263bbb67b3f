// Font sizes as GDI gives them: a positive height is the cell, the face's own
// Windows ascent plus descent (OS/2 table) scaled to it; a negative one is the
// em. The line and the baseline are that ascent and descent at the em, and
// each glyph is hinted at the em and set on the baseline. What is expected is
// worked out here from the face file's own tables and from FreeType's glyphs.
#include "d3d_fixture.h"
#include "font_cell.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// "標準明朝" in Shift-JIS; this test is not built with the Shift-JIS charset.
const char kFaceName[] = "\x95\x57\x8f\x80\x96\xbe\x92\xa9";

// Offsets of the fields within their tables.
constexpr size_t HEAD_UNITS_PER_EM = 18;
constexpr size_t HHEA_ASCENDER = 4, HHEA_DESCENDER = 6;
constexpr size_t OS2_WIN_ASCENT = 74, OS2_WIN_DESCENT = 76;

uint16_t Word(const std::string& bytes, size_t at) {
    return (uint16_t)((unsigned char)bytes[at] << 8 | (unsigned char)bytes[at + 1]);
}

void PutWord(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = (char)(value >> 8);
    bytes[at + 1] = (char)(value & 0xFF);
}

// Where a table starts in a single-face file; 0 when it has none.
size_t TableAt(const std::string& bytes, const char* tag) {
    if (bytes.size() < 12) return 0;
    size_t tables = Word(bytes, 4);
    for (size_t i = 0; i < tables && 12 + 16 * i + 16 <= bytes.size(); ++i) {
        size_t entry = 12 + 16 * i;
        if (bytes.compare(entry, 4, tag) == 0)
            return (size_t)Word(bytes, entry + 8) << 16 | Word(bytes, entry + 10);
    }
    return 0;
}

// The vertical extent GDI sizes by, in font units, read from the bytes.
struct Extent {
    int unitsPerEm, ascent, descent;
};

Extent WindowsExtent(const std::string& bytes) {
    size_t head = TableAt(bytes, "head"), hhea = TableAt(bytes, "hhea"), os2 = TableAt(bytes, "OS/2");
    Extent e{Word(bytes, head + HEAD_UNITS_PER_EM), Word(bytes, os2 + OS2_WIN_ASCENT),
             std::abs((int16_t)Word(bytes, os2 + OS2_WIN_DESCENT))};
    if (e.ascent + e.descent == 0)
        e = Extent{e.unitsPerEm, (int16_t)Word(bytes, hhea + HHEA_ASCENDER),
                   -(int16_t)Word(bytes, hhea + HHEA_DESCENDER)};
    return e;
}

int Scaled(int units, int em, const Extent& e) { return (int)std::lround((double)units * em / e.unitsPerEm); }
int CellAt(int em, const Extent& e) { return Scaled(e.ascent + e.descent, em, e); }

// The em GDI takes for a cell height: the largest whose cell is not taller.
void ExpectEmFor(long height, int em, const Extent& e) {
    if (height < 0) {
        EXPECT_EQ(em, -height);
        return;
    }
    EXPECT_LE(CellAt(em, e), height) << "em " << em;
    EXPECT_GT(CellAt(em + 1, e), height) << "em " << em << " is not the largest";
}

struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

void Widen(Box& box, int x, int y) {
    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
}

class FontSizeTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        MakeDevice();
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
    }
    void TearDown() override {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
        if (font) font->Release();
        D3DTest::TearDown();
    }

    void MakeFont(long height) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::memcpy(lf.lfFaceName, kFaceName, sizeof kFaceName);
        ASSERT_EQ(D3DXCreateFontIndirect(device, &lf, &font), D3D_OK);
        std::ifstream in(D3DTestFontFile(font), std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(file.empty()) << D3DTestFontFile(font);
        if (file.compare(0, 4, "ttcf") == 0) GTEST_SKIP() << "the face is in a collection";
        ASSERT_NE(TableAt(file, "OS/2"), 0u);
    }

    // The same face on its own, at an em, as the reference for glyphs.
    void OpenReference(int em) {
        ASSERT_EQ(FT_New_Face(library, D3DTestFontFile(font).c_str(), D3DTestFontFaceIndex(font), &face), 0);
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, (FT_UInt)em), 0);
    }

    // The pixels FreeType's hinted glyph covers, with its origin at (x, y).
    Box ReferenceInk(uint32_t c, int x, int y, int* advance) {
        Box box;
        EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0);
        const FT_GlyphSlot slot = face->glyph;
        *advance = (int)(slot->advance.x >> 6);
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column)
                if (slot->bitmap.buffer[(ptrdiff_t)row * slot->bitmap.pitch + column])
                    Widen(box, x + slot->bitmap_left + (int)column, y - slot->bitmap_top + (int)row);
        return box;
    }

    Box Drawn(const char* text, int x, int y, int* height) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        RECT rect{x, y, 640, 480};
        *height = font->DrawTextA(text, -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        std::vector<uint32_t> p = D3DTestBackBuffer(device, nullptr, nullptr);
        Box box;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px)
                if (p[(size_t)py * 640 + px] & 0xFFFFFF) Widen(box, px, py);
        return box;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ID3DXFont* font = nullptr;
    std::string file;
};

class HeightTest : public FontSizeTest, public ::testing::WithParamInterface<long> {};

TEST_P(HeightTest, TheCellTheLineAndTheBaselineComeFromTheWindowsMetrics) {
    const long height = GetParam();
    MakeFont(height);
    if (IsSkipped() || HasFatalFailure()) return;
    const Extent e = WindowsExtent(file);
    const int em = D3DTestFontEm(font);
    ExpectEmFor(height, em, e);
    const int ascent = Scaled(e.ascent, em, e), line = ascent + Scaled(e.descent, em, e);
    if (height > 0) {
        EXPECT_LE(line, height);
    }
    EXPECT_EQ(D3DTestFontAscent(font), ascent);
    EXPECT_EQ(D3DTestFontCellHeight(font), line);
    int drawnHeight = 0;
    Drawn("A", 0, 0, &drawnHeight);
    EXPECT_EQ(drawnHeight, line);
    Drawn("A\nA", 0, 0, &drawnHeight);
    EXPECT_EQ(drawnHeight, 2 * line);
}

// Each glyph covers what FreeType's hinted glyph at the em covers, its origin
// on the baseline; a second one follows at the hinted advance.
TEST_P(HeightTest, GlyphsAreHintedAtTheEmAndSetOnTheBaseline) {
    MakeFont(GetParam());
    if (IsSkipped() || HasFatalFailure()) return;
    OpenReference(D3DTestFontEm(font));
    if (HasFatalFailure()) return;
    const int ascent = D3DTestFontAscent(font), line = D3DTestFontCellHeight(font);
    const struct {
        const char* text;  // Shift-JIS
        const char* pair;  // the same character twice
        uint32_t codePoint;
    } glyphs[] = {
        {"A", "AA", 'A'},
        {"g", "gg", 'g'},
        {"\x8f\x49", "\x8f\x49\x8f\x49", 0x7D42},  // 終
        {"\x83\x4c", "\x83\x4c\x83\x4c", 0x30AD},  // キ
        {"\x81\x45", "\x81\x45\x81\x45", 0x30FB},  // ・
    };
    for (const auto& g : glyphs) {
        int advance = 0, height = 0;
        const Box want = ReferenceInk(g.codePoint, 50, 60 + ascent, &advance);
        const Box got = Drawn(g.text, 50, 60, &height);
        EXPECT_EQ(got, want) << "U+" << std::hex << g.codePoint;
        EXPECT_GE(got.top, 60) << "U+" << std::hex << g.codePoint << " above the cell";
        EXPECT_LT(got.bottom, 60 + line) << "U+" << std::hex << g.codePoint << " below the cell";
        const Box pair = Drawn(g.pair, 50, 60, &height);
        EXPECT_EQ(pair.right - got.right, advance) << "U+" << std::hex << g.codePoint;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, HeightTest, ::testing::Values(12L, 16L, 20L, 24L, -16L, -20L),
                         [](const auto& info) {
                             long h = info.param;
                             return (h < 0 ? "Em" : "Cell") + std::to_string(std::labs(h));
                         });

// Copies of the face with its Windows metrics changed: none (the hhea
// ascender and descender count then) and a descent stored negative.
TEST_F(FontSizeTest, TheWindowsMetricsFallBackToTheHheaOnesAndANegativeDescentCountsAsItsSize) {
    MakeFont(16);
    if (IsSkipped() || HasFatalFailure()) return;
    const size_t os2 = TableAt(file, "OS/2");
    const uint16_t winAscent = Word(file, os2 + OS2_WIN_ASCENT);
    const uint16_t winDescent = Word(file, os2 + OS2_WIN_DESCENT);
    const struct {
        const char* name;
        uint16_t ascent, descent;
    } cases[] = {
        {"as installed", winAscent, winDescent},
        {"no Windows metrics", 0, 0},
        {"negative descent", winAscent, (uint16_t)-(int16_t)winDescent},
    };
    const Extent installed = WindowsExtent(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string copy = file;
        PutWord(copy, os2 + OS2_WIN_ASCENT, c.ascent);
        PutWord(copy, os2 + OS2_WIN_DESCENT, c.descent);
        const std::string path = FixturePath("patched.ttf");
        std::ofstream(path, std::ios::binary).write(copy.data(), (std::streamsize)copy.size());
        const Extent e = WindowsExtent(copy);
        if (std::string(c.name) == "no Windows metrics") {
            EXPECT_NE(e.ascent + e.descent, installed.ascent + installed.descent)
                << "the face's hhea extent is its Windows one: the fallback shows nothing";
        }
        FT_Face patched = nullptr;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &patched), 0);
        for (long height : {16L, 20L}) {
            d3d::CellMetrics cell{};
            ASSERT_TRUE(d3d::SizeForHeight(patched, height, &cell));
            ExpectEmFor(height, cell.em, e);
            EXPECT_EQ(cell.ascent, Scaled(e.ascent, cell.em, e)) << height;
            EXPECT_EQ(cell.descent, Scaled(e.descent, cell.em, e)) << height;
        }
        FT_Done_Face(patched);
    }
}

}  // namespace
