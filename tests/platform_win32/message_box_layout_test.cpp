// The shape of a message box: wrapping, the parts of the box, where it opens
// and its stderr line; measured with every character 10 pixels wide.
#include "message_box_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win32::BoxLayout;

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a three-byte kana
// counts once and is 10 pixels wide, like a Latin letter. The expected widths in this file rest on
// that.
int TenPerCharacter(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count * 10;
}

// A text, the width allowed in pixels and the lines it must give; at 10 pixels each, a width of
// 100 holds ten characters.
struct WrapCase {
    const char* what;
    const char* text;
    int maxWidth;
    std::vector<std::string> lines;
};

class WrapLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTest, CutsWhereItShould) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(win32::WrapLines(c.text, c.maxWidth, TenPerCharacter), c.lines) << c.what;
}

// Some cases turn on an exact fit: "alpha beta" is ten characters and just fills 100. At 30, "フォー"
// can't be split and is already 30 wide, so "パ" stands alone before it. "le.mid]のロー" fills 100 as
// well. The tests are named by index because test names can't hold such texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLinesTest,
    ::testing::Values(
        WrapCase{"fits", "パフォーマンスの初期化に失敗", 140, {"パフォーマンスの初期化に失敗"}},
        WrapCase{"empty", "", 100, {""}},
        WrapCase{"line breaks, CR LF and a blank line", "一行目\r\n\n三行目", 100,
                 {"一行目", "", "三行目"}},
        WrapCase{"at spaces, which go at the break", "alpha beta gamma", 100,
                 {"alpha beta", "gamma"}},
        WrapCase{"small kana and the long mark stay with the character before",
                 "パフォーマンスの初期化に失敗", 30,
                 {"パ", "フォー", "マンス", "の初期", "化に失", "敗"}},
        WrapCase{"a full stop never starts a line", "失敗しました。", 60, {"失敗しまし", "た。"}},
        WrapCase{"an opening bracket stays with what follows", "あいう「え」", 40,
                 {"あいう", "「え」"}},
        WrapCase{"a word too wide alone is cut, then Japanese follows",
                 "[Sound/title.mid]のロードに失敗", 100,
                 {"[Sound/tit", "le.mid]のロー", "ドに失敗"}},
        WrapCase{"between a word and Japanese", "Tidemarkの設定", 90, {"Tidemarkの", "設定"}},
        WrapCase{"leading spaces kept", "  ab", 100, {"  ab"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MessageBoxLayout, WrapsToTheWidthAndPutsTheButtonBelowTheTextCentred) {
    // At 400 pixels a line holds 40 of these characters, so 200 of them need five lines.
    std::string text(200, 'x');  // one word, 2000 pixels
    BoxLayout box = win32::LayOutBox(text, 18, 400, TenPerCharacter);
    ASSERT_EQ(box.lines.size(), 5u);
    for (const std::string& line : box.lines) EXPECT_LE(TenPerCharacter(line), 400);
    EXPECT_EQ(box.text.w, 400);
    EXPECT_EQ(box.text.h, 5 * 18);
    EXPECT_GE(box.text.x, 1);
    EXPECT_EQ(box.width, box.text.x + box.text.w + box.text.x) << "equal margins";
    EXPECT_GT(box.strip.y, box.text.y + box.text.h);
    EXPECT_EQ(box.strip.y + box.strip.h, box.height);
    EXPECT_GT(box.button.y, box.strip.y);
    EXPECT_LT(box.button.y + box.button.h, box.height);
    // The button's centre is compared with the box's in doubled units, which avoids halving; the 1
    // allows for an odd difference in widths.
    EXPECT_LE(std::abs(box.button.x * 2 + box.button.w - box.width), 1) << "centred";
}

TEST(MessageBoxLayout, AShortTextStillGetsABoxWideEnoughForItsButton) {
    BoxLayout box = win32::LayOutBox("OK?", 18, 400, TenPerCharacter);
    ASSERT_EQ(box.lines, std::vector<std::string>{"OK?"});
    // The button sets the width here: the text is only 30 pixels wide, and its own width must not
    // grow with the box.
    EXPECT_GT(box.width, box.button.w + 2 * box.text.x);
    EXPECT_EQ(box.text.w, 30);
}

TEST(MessageBoxLayout, TheTextWidthFollowsANarrowDisplay) {
    EXPECT_LT(win32::MaxTextWidth(320), 320);
    EXPECT_LE(win32::MaxTextWidth(320), win32::MaxTextWidth(1920));
    // Even on a display narrower than the usual margins, the width must stay positive, or no
    // character could be placed.
    EXPECT_GT(win32::MaxTextWidth(100), 0);
}

// An owner rectangle, read only when hasOwner is set, and the top left corner expected for a box
// of 200 by 100.
struct PlaceCase {
    const char* what;
    bool hasOwner;
    SDL_Rect owner;
    SDL_Point at;
};

class PlaceBoxTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceBoxTest, CentresAndKeepsOnTheDisplay) {
    const PlaceCase& c = GetParam();
    const SDL_Rect display{0, 0, 1024, 768};
    SDL_Point at = win32::PlaceBox(200, 100, c.hasOwner ? &c.owner : nullptr, display);
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
}

// Over the owner: 192 + (640 - 200) / 2 = 412 and 144 + (480 - 100) / 2 = 334. The display alone
// gives the same point, as that owner is centred on it. Off the left top, -200 and -100 are raised
// to 0. Off the right bottom, 1000 and 800 are lowered to 1024 - 200 = 824 and 768 - 100 = 668.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceBoxTest,
    ::testing::Values(PlaceCase{"over the owner", true, {192, 144, 640, 480}, {412, 334}},
                      PlaceCase{"no owner: the display", false, {}, {412, 334}},
                      PlaceCase{"owner partly off the left top", true, {-300, -200, 400, 300}, {0, 0}},
                      PlaceCase{"owner partly off the right bottom", true, {900, 700, 400, 300}, {824, 668}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MessageBoxLayout, ABoxLargerThanTheDisplayOpensAtItsTopLeft) {
    // Centring would give 100 - 488 = -388 across and 50 - 116 = -66 down. Both are brought back
    // to the display's origin, which is not 0, 0 here, so that the title and the start of the text
    // stay in view.
    SDL_Point at = win32::PlaceBox(2000, 1000, nullptr, SDL_Rect{100, 50, 1024, 768});
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 50);
}

// An empty caption brings no colon, and CR LF counts as one break, so it gives one space and not
// two.
TEST(MessageBoxLayout, TheStderrLineIsOneLineWithTheCaptionFirst) {
    EXPECT_EQ(win32::StderrLine("", "パフォーマンスの初期化に失敗"), "パフォーマンスの初期化に失敗");
    EXPECT_EQ(win32::StderrLine("Tidemark", "失敗"), "Tidemark: 失敗");
    EXPECT_EQ(win32::StderrLine("", "一行目\r\n二行目\n三行目"), "一行目 二行目 三行目");
}

TEST(MessageBoxLayout, CharactersTheFaceLacksShowAsSquaresElseQuestionMarks) {
    // These stand in for a font's answer to whether it has a character. The first has the square
    // itself, the second doesn't, so the question mark must serve. Line breaks stay as they are in
    // both.
    auto latinAndSquare = [](char32_t c) { return c < 0x80 || c == U'□'; };
    auto latinOnly = [](char32_t c) { return c < 0x80; };
    EXPECT_EQ(win32::ReplaceMissing("[a.mid]のロード\n失敗", latinAndSquare), "[a.mid]□□□□\n□□");
    EXPECT_EQ(win32::ReplaceMissing("[a.mid]の\r\n失敗", latinOnly), "[a.mid]?\r\n??");
    EXPECT_EQ(win32::ReplaceMissing("失敗", [](char32_t) { return true; }), "失敗");
}

}  // namespace
