// How the cells work together on the board screen: seams, joints, and the
// differences a player must see at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "art_files.h"

namespace art_test {
namespace {

const Bitmap& Chips() {
  static const Bitmap bmp = Bitmap::Parse(ReadFile(AssetsDir() / "Images" / "Chip.bmp"));
  return bmp;
}

int ColourDistance(Pixel a, Pixel b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Mean colour difference between column (or row) a and b of a block.
double LineDifference(const Bitmap& bmp, int x0, int y0, int n, bool columns, int a, int b) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    Pixel pa = columns ? bmp.At(x0 + a, y0 + i) : bmp.At(x0 + i, y0 + a);
    Pixel pb = columns ? bmp.At(x0 + b, y0 + i) : bmp.At(x0 + i, y0 + b);
    sum += ColourDistance(pa, pb);
  }
  return sum / n;
}

TEST(BoardLook, BackgroundChipTilesWithoutSeams) {
  const Bitmap& bmp = Chips();
  ASSERT_EQ(bmp.error, "");
  for (bool columns : {true, false}) {
    // The step across the tile's edge is no harsher than the steps inside it.
    double worstInside = 0;
    for (int i = 0; i + 1 < 32; ++i) worstInside = std::max(worstInside, LineDifference(bmp, 64, 0, 32, columns, i, i + 1));
    EXPECT_LE(LineDifference(bmp, 64, 0, 32, columns, 31, 0), worstInside) << (columns ? "left/right" : "top/bottom");
  }
}

double MeanLuminance(int x0, int y0, int w, int h) {
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) sum += Luminance(Chips().At(x, y));
  return sum / (w * h);
}

TEST(BoardLook, OwnAndEnemyWaterDifferInBrightness) {
  EXPECT_GT(std::fabs(MeanLuminance(32, 0, 32, 32) - MeanLuminance(32, 32, 32, 32)), 0.08);
}

TEST(BoardLook, BackgroundIsQuieterThanTheSea) {
  const Bitmap& bmp = Chips();
  double low = 1, high = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 64; x < 96; ++x) low = std::min(low, Luminance(bmp.At(x, y))), high = std::max(high, Luminance(bmp.At(x, y)));
  EXPECT_LT(high - low, 0.05) << "the background pattern should stay in the background";
  EXPECT_LT(MeanLuminance(64, 0, 32, 32), MeanLuminance(32, 32, 32, 32));
}

// The radar marks must be told apart without relying on hue: by brightness
// and by the shape of their bright parts.
TEST(BoardLook, RadarMarksDifferInBrightnessAndShape) {
  const Bitmap& bmp = Chips();
  const char* names[4] = {"unknown", "clear", "near", "sunk"};
  double lum[4];
  bool mask[4][16][16];
  for (int m = 0; m < 4; ++m) {
    lum[m] = MeanLuminance(16 * m, 64, 16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) mask[m][y][x] = Luminance(bmp.At(16 * m + x, 64 + y)) > 0.25;
  }
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_GT(std::fabs(lum[a] - lum[b]), 0.03) << names[a] << " and " << names[b] << " are equally bright";
      int differ = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) differ += mask[a][y][x] != mask[b][y][x];
      EXPECT_GE(differ, 12) << names[a] << " and " << names[b] << " have the same shape";
    }
  }
  // An unknown cell is the darkest: nothing is known about it yet.
  EXPECT_LT(lum[0], std::min({lum[1], lum[2], lum[3]}));
}

// Frame pieces, by their place in the sheet, and the joints between them
// along the ring: the outer (visible) half of each joint must continue.
struct Joint {
  const char* what;
  int ax, ay;     // piece on the left or above
  int bx, by;     // piece on the right or below
  bool across;    // true: a meets b left-to-right, else top-to-bottom
  bool outerLow;  // the ring's outer edge is at the pieces' row or column 0
};

constexpr int TL[2] = {0, 80}, TR[2] = {16, 80}, BR[2] = {32, 80}, BL[2] = {48, 80};
constexpr int RIGHT[2] = {64, 80}, BOTTOM[2] = {80, 80}, TOP[2] = {0, 96}, LEFT[2] = {48, 96};

const Joint JOINTS[] = {
    {"top-left | top", TL[0], TL[1], TOP[0], TOP[1], true, true},
    {"top | top", TOP[0], TOP[1], TOP[0], TOP[1], true, true},
    {"top | top-right", TOP[0], TOP[1], TR[0], TR[1], true, true},
    {"top-right / right", TR[0], TR[1], RIGHT[0], RIGHT[1], false, false},
    {"right / right", RIGHT[0], RIGHT[1], RIGHT[0], RIGHT[1], false, false},
    {"right / bottom-right", RIGHT[0], RIGHT[1], BR[0], BR[1], false, false},
    {"bottom-left | bottom", BL[0], BL[1], BOTTOM[0], BOTTOM[1], true, false},
    {"bottom | bottom", BOTTOM[0], BOTTOM[1], BOTTOM[0], BOTTOM[1], true, false},
    {"bottom | bottom-right", BOTTOM[0], BOTTOM[1], BR[0], BR[1], true, false},
    {"top-left / left", TL[0], TL[1], LEFT[0], LEFT[1], false, true},
    {"left / left", LEFT[0], LEFT[1], LEFT[0], LEFT[1], false, true},
    {"left / bottom-left", LEFT[0], LEFT[1], BL[0], BL[1], false, true},
};

void PrintTo(const Joint& j, std::ostream* os) { *os << j.what; }

class FrameJoint : public ::testing::TestWithParam<Joint> {};

TEST_P(FrameJoint, PiecesMeetWithoutASeam) {
  const Joint j = GetParam();
  const Bitmap& bmp = Chips();
  ASSERT_EQ(bmp.error, "");
  // Only the band the sea leaves uncovered counts: the 8 pixels next to the
  // ring's outer edge.
  int worst = 0;
  for (int i = 0; i < 8; ++i) {
    int k = j.outerLow ? i : 15 - i;
    int ax = j.across ? j.ax + 15 : j.ax + k, ay = j.across ? j.ay + k : j.ay + 15;
    int bx = j.across ? j.bx : j.bx + k, by = j.across ? j.by + k : j.by;
    ASSERT_FALSE(bmp.Transparent(ax, ay)) << j.what;
    ASSERT_FALSE(bmp.Transparent(bx, by)) << j.what;
    worst = std::max(worst, ColourDistance(bmp.At(ax, ay), bmp.At(bx, by)));
  }
  EXPECT_LE(worst, 24) << j.what;
}

INSTANTIATE_TEST_SUITE_P(Ring, FrameJoint, ::testing::ValuesIn(JOINTS));

TEST(BoardLook, CaptionPlatesAreDarkUnderTheWhiteCaptions) {
  const Bitmap bmp = Bitmap::Parse(ReadFile(AssetsDir() / "Images" / "Frame.bmp"));
  ASSERT_EQ(bmp.error, "");
  // The captions are drawn 12 to 14 pixels in and 3 down, 112 wide, 16 high.
  for (int plateY : {0, 32, 64}) {
    double brightest = 0;
    for (int y = plateY + 3; y < plateY + 19; ++y)
      for (int x = 12; x < 126; ++x) brightest = std::max(brightest, Luminance(bmp.At(x, y)));
    // White on the brightest pixel still has a contrast of at least 4.5 : 1.
    EXPECT_GE(1.05 / (brightest + 0.05), 4.5) << "plate at y " << plateY;
  }
}

TEST(TitleLook, LettersAreBrightOnBlack) {
  const Bitmap bmp = Bitmap::Parse(ReadFile(AssetsDir() / "Images" / "TMozi.bmp"));
  ASSERT_EQ(bmp.error, "");
  for (int letter = 0; letter < 3; ++letter) {
    int bright = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 80 * letter; x < 80 * letter + 80; ++x)
        bright += !bmp.Transparent(x, y) && Luminance(bmp.At(x, y)) > 0.5;
    EXPECT_GT(bright, 80 * 80 / 6) << "letter " << letter << " is too thin or too dark";
  }
}

}  // namespace
}  // namespace art_test
