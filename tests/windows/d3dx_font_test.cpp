// Our D3DX 8 font on Wine's Direct3D 8 and GDI: Shift-JIS text drawn in its
// colour, clipped to its rectangle, and the same picture under an English
// Windows (code page 1252) as under a Japanese one (932). The test runs once
// in each; TIDEMARK_CODE_PAGE names the code page the run is meant to have,
// and the Japanese run leaves its pictures in TIDEMARK_TEXT_PICTURES for the
// English one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wine_device.h"

namespace {

class FontTest : public WineDeviceTest {
protected:
    void SetUp() override {
        WineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        LOGFONT logFont{};
        logFont.lfHeight = 16;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(logFont.lfFaceName, "標準明朝");
        ASSERT_EQ(D3DXCreateFontIndirect(device, &logFont, &font), D3D_OK);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override {
        if (font) font->Release();
        WineDeviceTest::TearDown();
    }

    // Draws the text on black from (x, y) to the rectangle's right edge;
    // returns what DrawTextA returned, the picture in `screen`.
    int Draw(const char* text, int x, int y, int right, uint32_t color) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        RECT rect{x, y, right, kHeight};
        int height = font->DrawTextA(text, -1, &rect, DT_EXPANDTABS, color);
        device->EndScene();
        screen.assign((size_t)kWidth * kHeight, 0);
        ReadBackBuffer(screen.data());
        return height;
    }

    ID3DXFont* font = nullptr;
    std::vector<uint32_t> screen;
};

struct Ink {
    int count = 0, full = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int offHue = 0;  // lit pixels that are not the colour at some strength
};

// The drawn pixels: on black, a pixel of text in `color` blended with its
// coverage a is the colour times a: its zero channels stay zero, its full
// ones are equal.
Ink InkOf(const std::vector<uint32_t>& screen, uint32_t color) {
    Ink ink;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint32_t p = screen[(size_t)y * 640 + x] & 0xFFFFFF;
            if (p == 0) continue;
            ++ink.count;
            ink.full += p == (color & 0xFFFFFF);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            int level = -1;
            for (int shift = 0; shift < 24; shift += 8) {
                const int want = (color >> shift) & 0xFF, got = (p >> shift) & 0xFF;
                if (want == 0 && got != 0) ++ink.offHue;
                if (want == 0xFF) {
                    if (level >= 0 && std::abs(level - got) > 1) ++ink.offHue;
                    level = got;
                }
            }
        }
    }
    return ink;
}

struct TextCase {
    const char* name;
    const char* text;  // full-width characters only
    int characters;
    uint32_t color;
};

const TextCase kTexts[] = {
    {"FaceName", "標準明朝", 4, 0xFFFFFFFF},
    {"OwnSeaPrompt", "スペースキーを押して", 10, 0xFFFFFF00},
    {"EnemyTurn", "敵軍の攻撃です", 7, 0xFF00FFFF},
    {"FullWidthLetters", "Ｘキーを押して", 7, 0xFFFF0000},
};

class TextTest : public FontTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTest, DrawsItsCharactersInItsColour) {
    const TextCase& c = GetParam();
    // The cell height of a 16-pixel font, as the face rounds it.
    const int height = Draw(c.text, 100, 100, 640, c.color);
    EXPECT_GE(height, 15);
    EXPECT_LE(height, 16);
    const Ink ink = InkOf(screen, c.color);
    ASSERT_GT(ink.count, 20 * c.characters) << "hardly anything drawn";
    EXPECT_EQ(ink.offHue, 0) << "pixels of another colour";
    EXPECT_GT(ink.full, 0) << "no pixel in the full colour";
    // One line of full-width characters from the corner, each about as wide
    // as the line is high.
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.left, 104);
    EXPECT_GE(ink.top, 100);
    EXPECT_LT(ink.bottom, 100 + height);
    EXPECT_GE(ink.right + 1 - 100, c.characters * (height - 6));
    EXPECT_LE(ink.right + 1 - 100, c.characters * (height + 1));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, TextIsClippedToItsRectangle) {
    Draw("スペースキーを押して", 100, 100, 150, 0xFFFFFFFF);
    const Ink ink = InkOf(screen, 0xFFFFFFFF);
    EXPECT_GT(ink.count, 40);
    EXPECT_LT(ink.right, 150);
    // Past the right edge of the screen nothing is drawn, and nothing wraps.
    Draw("スペースキーを押して", 600, 200, 640, 0xFFFFFFFF);
    const Ink edge = InkOf(screen, 0xFFFFFFFF);
    EXPECT_GT(edge.count, 20);
    EXPECT_GE(edge.left, 600);
    EXPECT_LE(edge.bottom, 216);
    Draw("スペースキーを押して", 640, 200, 640, 0xFFFFFFFF);
    EXPECT_EQ(InkOf(screen, 0xFFFFFFFF).count, 0);
}

// The code page this run has, and the pictures of the texts: the Japanese run
// writes them, the English one must draw the very same.
TEST_F(FontTest, SamePicturesUnderEveryCodePage) {
    const char* codePage = std::getenv("TIDEMARK_CODE_PAGE");
    const char* folder = std::getenv("TIDEMARK_TEXT_PICTURES");
    ASSERT_NE(codePage, nullptr) << "TIDEMARK_CODE_PAGE is not set";
    ASSERT_NE(folder, nullptr) << "TIDEMARK_TEXT_PICTURES is not set";
    ASSERT_EQ(GetACP(), (UINT)std::atoi(codePage)) << "Wine did not take the locale";
    const bool japanese = GetACP() == 932;
    if (japanese) CreateDirectoryA(folder, nullptr);
    for (const TextCase& c : kTexts) {
        Draw(c.text, 100, 100, 640, c.color);
        // The rows of the line, whole.
        const size_t first = (size_t)96 * kWidth, count = (size_t)24 * kWidth;
        std::vector<uint32_t> rows(screen.begin() + first, screen.begin() + first + count);
        const std::string path = std::string(folder) + "\\" + c.name + ".raw";
        if (japanese) {
            FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr) << path;
            EXPECT_EQ(std::fwrite(rows.data(), 4, count, out), count);
            std::fclose(out);
        } else {
            std::vector<uint32_t> theirs(count);
            FILE* in = std::fopen(path.c_str(), "rb");
            ASSERT_NE(in, nullptr) << "no picture from the Japanese run: " << path;
            EXPECT_EQ(std::fread(theirs.data(), 4, count, in), count);
            std::fclose(in);
            size_t differing = 0;
            for (size_t i = 0; i < count; ++i) differing += rows[i] != theirs[i];
            EXPECT_EQ(differing, 0u) << c.name << " differs from the Japanese Windows's";
            if (differing) {
                // Kept beside it for a look (BGRA, 640 x 24).
                FILE* out = std::fopen((path + ".english").c_str(), "wb");
                if (out) std::fwrite(rows.data(), 4, count, out), std::fclose(out);
            }
        }
    }
}

}  // namespace
