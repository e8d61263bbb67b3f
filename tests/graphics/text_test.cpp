// Text: the rectangle to the screen's corner, the frame-rate figure, the
// Japanese Mincho face, and no text without a font.
#include "graphics_fixture.h"

#include "frame_rate.h"
#include "text.h"

#include <climits>

namespace {

class TextTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d3dDevice->BeginScene();
        D3DTestLogDraws(true);
    }
    void TearDown() override {
        // The null check covers a SetUp that failed before the device existed.
        if (d3dDevice) d3dDevice->EndScene();
        Win32TestUseVirtualClock(false);
        // These are globals that outlive a test. A leftover time would change the result of
        // TheFirstFrameRateMeasuresFromTimeZero, which counts on a previous time of zero.
        fpsPrevTime = fpsNowTime = 0;
        GraphicsTest::TearDown();
    }
};

// The name becomes the test's suffix, so it must be unique and free of spaces. The inks flag says
// whether any pixel should change.
struct ClipCase {
    const char* name;
    int x, y;
    bool inks;
};

class TextClipTest : public TextTest, public ::testing::WithParamInterface<ClipCase> {};

// The rectangle runs from the point to the back buffer's lower right corner:
// text passing x 640 is cut there, text starting at 640 or 480 draws nothing.
TEST_P(TextClipTest, TheRectangleEndsAtTheScreensCorner) {
    const ClipCase& c = GetParam();
    DrawTextAt("ＷＷＷＷ", c.x, c.y, 0xFFFFFFFF);
    // One text is logged in every case, even when nothing can show. At x 640 the rectangle has no
    // width, and at x 900 its left edge lies beyond its right, yet it is still passed on
    // unaltered.
    ASSERT_EQ(D3DTestTexts().size(), 1u);
    const D3DTestText& t = D3DTestTexts()[0];
    EXPECT_EQ(t.rect.left, c.x);
    EXPECT_EQ(t.rect.top, c.y);
    EXPECT_EQ(t.rect.right, 640);
    EXPECT_EQ(t.rect.bottom, 480);
    EXPECT_EQ(t.format, (DWORD)DT_EXPANDTABS);
    std::vector<uint32_t> p = Pixels();
    int ink = 0, leftOfStart = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (p[(size_t)y * 640 + x] & 0xFFFFFF) {
                ++ink;
                // Despite its name, this also counts ink above the starting row.
                if (x < c.x || y < c.y) ++leftOfStart;
            }
    EXPECT_EQ(ink > 0, c.inks);
    EXPECT_EQ(leftOfStart, 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, TextClipTest,
                         ::testing::Values(ClipCase{"Inside", 100, 100, true},
                                           ClipCase{"PastTheRightEdge", 620, 100, true},
                                           ClipCase{"PastTheBottom", 100, 470, true},
                                           ClipCase{"AtX640", 640, 100, false},
                                           ClipCase{"AtY480", 100, 480, false},
                                           ClipCase{"FarOut", 900, 700, false}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TextTest, AJapaneseTextIsDrawnInAMinchoFaceAt16Pixels) {
    // SetUp has already left a font in textFont. The live object count in the base TearDown would
    // show it if the replaced one were not released.
    CreateTextFont(16);
    ASSERT_NE(textFont, nullptr);
    EXPECT_NE(D3DTestFontFamily(textFont).find("Mincho"), std::string::npos);
    // The face's cell at this height, at most the 16 pixels asked for.
    const int line = D3DTestFontCellHeight(textFont);
    EXPECT_LE(line, 16);
    // The return value is the height of the text drawn, which is one cell for a single line.
    EXPECT_EQ(DrawTextAt("敵艦を撃沈しました！！", 423, 287, 0xFFFF0000), line);
    std::vector<uint32_t> p = Pixels();
    // The bounds start inverted so that the first red pixel sets all four. If nothing were drawn,
    // right would stay at INT_MIN and fail its lower bound below.
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (p[(size_t)y * 640 + x] & 0xFF0000) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                EXPECT_EQ(p[(size_t)y * 640 + x] & 0x00FFFF, 0u);  // red only
            }
    // Eleven full-width characters, each about as wide as the line is high,
    // from (423, 287).
    EXPECT_GE(left, 423);
    // Ink must reach into the eleventh character. For a 16 pixel line, right has to be above 423 +
    // 140 = 563 and below 423 + 176 = 599.
    EXPECT_GT(right, 423 + 10 * (line - 2));
    EXPECT_LT(right, 423 + 11 * line);
    EXPECT_GE(top, 287);
    EXPECT_LT(bottom, 287 + line);
}

TEST_F(TextTest, NoFontSkipsTheText) {
    // The reference is released before the pointer is cleared, as otherwise the font would still
    // count as alive in TearDown.
    textFont->Release();
    textFont = nullptr;
    EXPECT_EQ(DrawTextAt("テキスト", 10, 10, 0xFFFFFFFF), 0);
    EXPECT_TRUE(D3DTestTexts().empty());
}

TEST_F(TextTest, FontCreationFailureLeavesNoFont) {
    D3DTestFailFontCreation(true);
    EXPECT_TRUE(FAILED(CreateTextFont(16)));
    // The font from SetUp is gone as well, so a failed creation does not fall back to the earlier
    // face.
    EXPECT_EQ(textFont, nullptr);
}

// The clock reads start at the first call and has moved on by elapsed milliseconds at the second.
// A null text means that the second call draws nothing.
struct RateCase {
    const char* name;
    DWORD start, elapsed;
    const char* text;
};

class FrameRateTest : public TextTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateTest, ShowsTheRateOfTheFrameJustEnded) {
    const RateCase& c = GetParam();
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(c.start);
    // This call is here to store the start time. Its own text is cleared from the log, so only the
    // second call is judged.
    DrawFrameRate(5, 5);
    D3DTestClearDraws();
    // The rate is 1000 / elapsed, so 16 ms gives 62.500. From 0xFFFFFFF8 the clock wraps round to
    // 8, and unsigned subtraction still yields 16.
    Win32TestAdvanceClock(c.elapsed);
    DrawFrameRate(5, 5);
    if (c.text == nullptr) {
        EXPECT_TRUE(D3DTestTexts().empty());
    } else {
        ASSERT_EQ(D3DTestTexts().size(), 1u);
        EXPECT_EQ(D3DTestTexts()[0].text, c.text);
        EXPECT_EQ(D3DTestTexts()[0].color, 0xFF00FFFFu);
        EXPECT_EQ(D3DTestTexts()[0].rect.left, 5);
    }
    // The time is stored even when no time has passed and no text is drawn. The expected sum wraps
    // in the same way as the clock.
    EXPECT_EQ(fpsPrevTime, c.start + c.elapsed);
}

INSTANTIATE_TEST_SUITE_P(
    Times, FrameRateTest,
    ::testing::Values(RateCase{"SixteenMs", 1000, 16, "FPS : 62.500"},
                      RateCase{"OneSecond", 5000, 1000, "FPS : 1.000"},
                      RateCase{"AcrossTheClockWrap", 0xFFFFFFF8u, 16, "FPS : 62.500"},
                      RateCase{"SameMillisecond", 1000, 0, nullptr}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST_F(TextTest, TheFirstFrameRateMeasuresFromTimeZero) {
    Win32TestUseVirtualClock(true);
    // With a previous time of zero, the whole clock value counts as one frame: 1000 / 250000 =
    // 0.004.
    Win32TestSetClock(250000);
    DrawFrameRate(0, 0);
    ASSERT_EQ(D3DTestTexts().size(), 1u);
    EXPECT_EQ(D3DTestTexts()[0].text, "FPS : 0.004");
}

}  // namespace
