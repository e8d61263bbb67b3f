// Fonts: the Mincho face behind the Shift-JIS face name, the cell height,
// Shift-JIS text drawn tinted, tab stops, clipping, and glyphs made once.
#include "d3d_fixture.h"

#include <climits>
#include <cstring>

namespace {

// "標準明朝" in Shift-JIS; this test is not built with the Shift-JIS charset.
const char kFaceName[] = "\x95\x57\x8f\x80\x96\xbe\x92\xa9";
// "明朝" and "標準" in Shift-JIS.
const char kMincho[] = "\x96\xbe\x92\xa9";
const char kStandard[] = "\x95\x57\x8f\x80";

// Bounding box and number of the pixels drawn. The sides start inverted, so the first pixel found
// sets all four; with a count of 0 they still hold INT_MAX and INT_MIN, so check the count before
// trusting a side.
struct Ink {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
    int count = 0;
};

class FontTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        MakeDevice();
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        // The size of the array includes its terminating NUL, so the name arrives terminated.
        std::memcpy(lf.lfFaceName, kFaceName, sizeof kFaceName);
        ASSERT_EQ(D3DXCreateFontIndirect(device, &lf, &font), D3D_OK);
        ASSERT_NE(font, nullptr);
        Clear();
    }
    // Runs even when an assertion in SetUp has failed, so the font may still be null here.
    void TearDown() override {
        if (font) font->Release();
        D3DTest::TearDown();
    }
    void Clear() { device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0); }

    // The rectangle is taken by value so that a test can pass a temporary, while DrawTextA gets
    // the address of this copy. A count of -1 draws up to the NUL; the result is the text's height
    // in pixels.
    int Draw(const char* text, RECT rect, D3DCOLOR color = 0xFFFFFFFF, int count = -1,
             DWORD format = DT_EXPANDTABS) {
        return font->DrawTextA(text, count, &rect, format, color);
    }

    // Scans the whole back buffer for pixels with a bit of the mask set. The default mask leaves
    // out alpha, because Clear fills with opaque black and that must not count as ink.
    Ink InkOf(uint32_t mask = 0xFFFFFF) {
        std::vector<uint32_t> p = D3DTestBackBuffer(device, nullptr, nullptr);
        Ink ink;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (p[(size_t)y * 640 + x] & mask) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                    ++ink.count;
                }
        return ink;
    }

    ID3DXFont* font = nullptr;
};

// The cell is at most the height asked for (font_size_test.cpp has the rule).
TEST_F(FontTest, TheFaceNameResolvesToAJapaneseMinchoFaceWithinTheCellHeight) {
    EXPECT_NE(D3DTestFontFamily(font).find("Mincho"), std::string::npos) << D3DTestFontFamily(font);
    const int line = D3DTestFontCellHeight(font);
    EXPECT_LE(line, 16);
    EXPECT_GE(line, 12);
    EXPECT_EQ(Draw(kMincho, RECT{50, 60, 640, 480}), line);
    Ink ink = InkOf();
    ASSERT_GT(ink.count, 20);  // two full-width ideographs
    EXPECT_GE(ink.left, 50);
    // Each ideograph may be at most as wide as the line is high: with a line of 16, the ink must
    // end before column 82.
    EXPECT_LT(ink.right, 50 + 2 * line);
    EXPECT_GE(ink.top, 60);
    EXPECT_LT(ink.bottom, 60 + line);
}

TEST_F(FontTest, TheHeightCountsLinesAndAnEmptyTextHasNone) {
    EXPECT_EQ(Draw("A\nB", RECT{0, 0, 640, 480}), 2 * D3DTestFontCellHeight(font));
    EXPECT_EQ(Draw("", RECT{0, 0, 640, 480}), 0);
}

TEST_F(FontTest, TextIsClippedToTheRectangle) {
    // 18 by 8 pixels, too small for four full-width letters. Right and bottom are exclusive, so
    // the last column allowed is 117 and the last row 107.
    RECT r{100, 100, 118, 108};
    Draw("\x82\x60\x82\x61\x82\x62\x82\x63", r);  // "ＡＢＣＤ"
    Ink ink = InkOf();
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.right, 117);
    EXPECT_GE(ink.top, 100);
    EXPECT_LE(ink.bottom, 107);
    Clear();
    // Rectangles with no width and with no height, on the right and bottom edges of the screen:
    // neither may leave a pixel.
    Draw(kMincho, RECT{640, 0, 640, 480});
    Draw(kMincho, RECT{0, 480, 640, 480});
    EXPECT_EQ(InkOf().count, 0);
}

TEST_F(FontTest, TheColourTintsTheGlyphsAlphaIncluded) {
    Draw(kStandard, RECT{10, 10, 640, 480}, 0xFFFF0000);
    // Red must be present and, by the second mask, green and blue wholly absent.
    EXPECT_GT(InkOf(0xFF0000).count, 20);
    EXPECT_EQ(InkOf(0x00FFFF).count, 0);
    Clear();
    // White with an alpha of 0 must leave the black untouched.
    Draw(kStandard, RECT{10, 10, 640, 480}, 0x00FFFFFF);
    EXPECT_EQ(InkOf().count, 0);
}

// A tab goes to the next stop of eight average character widths, the width
// of a lower-case x.
TEST_F(FontTest, TabsExpandToStopsOfEightAverageCharacters) {
    // Where the X of "xxxxxxxxX" lies: the columns that differ from "xxxxxxxx".
    Draw("xxxxxxxx", RECT{0, 0, 640, 480});
    std::vector<uint32_t> eight = D3DTestBackBuffer(device, nullptr, nullptr);
    Clear();
    Draw("xxxxxxxxX", RECT{0, 0, 640, 480});
    std::vector<uint32_t> nine = D3DTestBackBuffer(device, nullptr, nullptr);
    // The two pictures share their first eight letters, so the leftmost column that differs is
    // where the ninth begins, which is also the first tab stop.
    int spacedX = INT_MAX;
    for (size_t i = 0; i < nine.size(); ++i)
        if (nine[i] != eight[i]) spacedX = std::min(spacedX, (int)(i % 640));
    ASSERT_NE(spacedX, INT_MAX);
    for (const char* tabbed : {"\tX", "xx\tX"}) {
        Clear();
        Draw(tabbed, RECT{0, 0, 640, 480});
        std::vector<uint32_t> p = D3DTestBackBuffer(device, nullptr, nullptr);
        int tabbedX = INT_MAX;
        // The two letters before the tab in the second text lie left of the stop and must be
        // passed over. The margin of 4 still catches an X that lands slightly early, which then
        // fails the comparison.
        for (size_t i = 0; i < p.size(); ++i)
            if ((p[i] & 0xFFFFFF) && (int)(i % 640) >= spacedX - 4) tabbedX = std::min(tabbedX, (int)(i % 640));
        EXPECT_EQ(tabbedX, spacedX) << tabbed;
        Ink ink = InkOf();
        if (std::string(tabbed) == "\tX") {
            EXPECT_EQ(ink.left, spacedX);  // nothing before the stop
        }
    }
}

TEST_F(FontTest, TheCountLimitsTheBytesDrawn) {
    Draw("AB", RECT{0, 0, 640, 480});
    Ink two = InkOf();
    Clear();
    // Two of the four bytes: the picture must match that of "AB" in right edge and pixel count.
    Draw("ABCD", RECT{0, 0, 640, 480}, 0xFFFFFFFF, 2);
    Ink limited = InkOf();
    EXPECT_EQ(limited.right, two.right);
    EXPECT_EQ(limited.count, two.count);
}

TEST_F(FontTest, GlyphsAreRasterisedOnceWhateverTheColour) {
    Draw(kMincho, RECT{0, 0, 640, 480});
    int made = D3DTestFontRasterisedGlyphs(font);
    EXPECT_GT(made, 0);
    // Position and colour both change from frame to frame, and neither may cause a glyph to be
    // made again.
    for (int frame = 0; frame < 5; ++frame) Draw(kMincho, RECT{frame, 40, 640, 480}, 0xFF00FF00 + frame);
    Draw(kStandard, RECT{0, 0, 640, 480});
    int afterNew = D3DTestFontRasterisedGlyphs(font);
    // Only the two new characters add to the number, which also shows that the five redraws added
    // none.
    EXPECT_EQ(afterNew, made + 2);
    // A new string built from one character of each earlier text, so glyphs must be kept by
    // character and not by string.
    Draw("\x96\xbe\x95\x57", RECT{0, 0, 640, 480});  // "明標": both known already
    EXPECT_EQ(D3DTestFontRasterisedGlyphs(font), afterNew);
}

TEST_F(FontTest, CreationFailsWithNoFontWhenNoFaceIsFound) {
    D3DTestFailFontCreation(true);
    LOGFONT lf{};
    lf.lfHeight = 20;
    std::memcpy(lf.lfFaceName, kFaceName, sizeof kFaceName);
    // Starts as a non-null pointer that is never followed, so the null expected below can only
    // have been written by the failing call.
    ID3DXFont* none = reinterpret_cast<ID3DXFont*>(this);
    EXPECT_TRUE(FAILED(D3DXCreateFontIndirect(device, &lf, &none)));
    EXPECT_EQ(none, nullptr);
}

}  // namespace
