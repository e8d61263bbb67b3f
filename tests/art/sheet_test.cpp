// The picture sheets: their format and size, and a picture in every cell the
// game cuts from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "art_files.h"

namespace art_test {
namespace {

// Each sheet is parsed once and shared by the tests. Adding to a std::map does not move its
// elements, so references handed out earlier stay valid. A sheet that fails to parse is kept as
// well, with its error, which callers check before using the pixels.
const Bitmap& Sheet(const std::string& name) {
  static std::map<std::string, Bitmap> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, Bitmap::Parse(ReadFile(AssetsDir() / "Images" / name))).first;
  return it->second;
}

// The sizes are the least that hold the cells cut from the sheet; a larger sheet passes.
struct SheetSize {
  const char* file;
  int minWidth, minHeight;
};

void PrintTo(const SheetSize& s, std::ostream* os) { *os << s.file; }

class SheetFormat : public ::testing::TestWithParam<SheetSize> {};

TEST_P(SheetFormat, IsABottomUp24BitBitmapHoldingAllItsCells) {
  const SheetSize s = GetParam();
  const Bitmap& bmp = Sheet(s.file);
  ASSERT_EQ(bmp.error, "") << s.file;
  EXPECT_TRUE(bmp.bottomUp);
  EXPECT_GE(bmp.width, s.minWidth);
  EXPECT_GE(bmp.height, s.minHeight);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetFormat,
                         ::testing::Values(SheetSize{"Chip.bmp", 96, 112}, SheetSize{"Frame.bmp", 141, 87},
                                           SheetSize{"Hamon.bmp", 176, 160}, SheetSize{"TMozi.bmp", 240, 80}));

// What a cell must look like beyond holding a picture.
enum class Shape {
  Opaque,       // every pixel drawn (tiles, marks, plates' middles)
  HollowFrame,  // a band round a transparent inside
  Ring,         // a ring round a transparent disc, centred in its cell
  Sprite,       // a figure on a transparent ground
};

// A rectangle in pixels from the sheet's top left corner, with y growing downwards.
struct Cell {
  const char* sheet;
  const char* what;
  int x, y, w, h;
  Shape shape;
  int inset = 0;  // HollowFrame: band width; Ring: radius of the clear disc
};

// Every cell the board and title screens cut from the sheets.
const Cell CELLS[] = {
    {"Chip.bmp", "main cursor", 0, 0, 32, 32, Shape::HollowFrame, 5},
    {"Chip.bmp", "own water", 32, 0, 32, 32, Shape::Opaque},
    {"Chip.bmp", "background", 64, 0, 32, 32, Shape::Opaque},
    {"Chip.bmp", "ship", 0, 32, 32, 32, Shape::Sprite},
    {"Chip.bmp", "enemy water", 32, 32, 32, 32, Shape::Opaque},
    {"Chip.bmp", "radar unknown", 0, 64, 16, 16, Shape::Opaque},
    {"Chip.bmp", "radar clear", 16, 64, 16, 16, Shape::Opaque},
    {"Chip.bmp", "radar near", 32, 64, 16, 16, Shape::Opaque},
    {"Chip.bmp", "radar sunk", 48, 64, 16, 16, Shape::Opaque},
    {"Chip.bmp", "radar cursor", 64, 64, 16, 16, Shape::HollowFrame, 4},
    {"Chip.bmp", "frame top-left", 0, 80, 16, 16, Shape::Sprite},
    {"Chip.bmp", "frame top-right", 16, 80, 16, 16, Shape::Sprite},
    {"Chip.bmp", "frame bottom-right", 32, 80, 16, 16, Shape::Sprite},
    {"Chip.bmp", "frame bottom-left", 48, 80, 16, 16, Shape::Sprite},
    {"Chip.bmp", "frame right", 64, 80, 16, 16, Shape::Opaque},
    {"Chip.bmp", "frame bottom", 80, 80, 16, 16, Shape::Opaque},
    {"Chip.bmp", "frame top", 0, 96, 16, 16, Shape::Opaque},
    {"Chip.bmp", "frame left", 48, 96, 16, 16, Shape::Opaque},
    {"Frame.bmp", "own sea plate", 0, 0, 141, 23, Shape::Sprite},
    {"Frame.bmp", "radar plate", 0, 32, 141, 23, Shape::Sprite},
    {"Frame.bmp", "enemy sea plate", 0, 64, 141, 23, Shape::Sprite},
    {"Hamon.bmp", "ring 0", 0, 0, 16, 16, Shape::Ring, 2},
    {"Hamon.bmp", "ring 1", 16, 0, 32, 32, Shape::Ring, 10},
    {"Hamon.bmp", "ring 2", 48, 0, 48, 48, Shape::Ring, 18},
    {"Hamon.bmp", "ring 3", 96, 0, 64, 64, Shape::Ring, 26},
    {"Hamon.bmp", "ring 4", 0, 64, 80, 80, Shape::Ring, 34},
    {"Hamon.bmp", "ring 5", 80, 64, 96, 96, Shape::Ring, 42},
    {"TMozi.bmp", "first letter", 0, 0, 80, 80, Shape::Sprite},
    {"TMozi.bmp", "second letter", 80, 0, 80, 80, Shape::Sprite},
    {"TMozi.bmp", "third letter", 160, 0, 80, 80, Shape::Sprite},
};

void PrintTo(const Cell& c, std::ostream* os) { *os << c.sheet << " " << c.what; }

class SheetCell : public ::testing::TestWithParam<Cell> {};

TEST_P(SheetCell, HoldsAPicture) {
  const Cell c = GetParam();
  const Bitmap& bmp = Sheet(c.sheet);
  ASSERT_EQ(bmp.error, "");
  // At does not check its arguments, so a cell that sticks out of the sheet must stop the test
  // before the scan.
  ASSERT_LE(c.x + c.w, bmp.width);
  ASSERT_LE(c.y + c.h, bmp.height);
  std::set<uint32_t> colours;
  int drawn = 0;
  for (int y = c.y; y < c.y + c.h; ++y) {
    for (int x = c.x; x < c.x + c.w; ++x) {
      if (bmp.Transparent(x, y)) continue;
      ++drawn;
      Pixel p = bmp.At(x, y);
      colours.insert((uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b);
    }
  }
  // The limit is a twentieth of the cell in whole numbers: a 16 by 16 cell gives 256 / 20 = 12, so
  // 13 drawn pixels are the fewest that pass.
  EXPECT_GT(drawn, c.w * c.h / 20) << c.what << " is (nearly) all transparent";
  EXPECT_GE(colours.size(), 3u) << c.what << " is flat";
  if (c.shape == Shape::Opaque) {
    EXPECT_EQ(drawn, c.w * c.h) << c.what << " has transparent pixels";
  }
}

// One scan gathers the counts for all the shapes, and the switch then judges the ones that the
// cell's shape needs. x and y run from the cell's own corner here, unlike in HoldsAPicture.
TEST_P(SheetCell, HasTheShapeItIsDrawnAs) {
  const Cell c = GetParam();
  const Bitmap& bmp = Sheet(c.sheet);
  ASSERT_EQ(bmp.error, "");
  const double cx = c.w / 2.0, cy = c.h / 2.0;
  double sumX = 0, sumY = 0;
  int drawn = 0, clearInside = 0, inside = 0, edgeDrawn = 0, edge = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      bool clear = bmp.Transparent(c.x + x, c.y + y);
      // Pixels are taken at their centres, so a balanced picture averages exactly half the cell:
      // columns 0 to 15 give 8.
      if (!clear) sumX += x + 0.5, sumY += y + 0.5, ++drawn;
      if (c.shape == Shape::HollowFrame) {
        bool in = x >= c.inset && y >= c.inset && x < c.w - c.inset && y < c.h - c.inset;
        // The sampled lines lie two pixels in from each edge, at 2 and 29 for a width of 32. They
        // run the whole length of the cell, so they also touch the outermost pixels where they
        // end.
        bool onBand = (x == 2 || y == 2 || x == c.w - 3 || y == c.h - 3) && !in;
        inside += in, clearInside += in && clear;
        edge += onBand, edgeDrawn += onBand && !clear;
      }
      if (c.shape == Shape::Ring) {
        double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        // The distance is from pixel centre to cell centre. With a radius of 2 in a 16 by 16 cell,
        // the pixel 1.5 off both ways is 2.12 away and does not count, which leaves 12 pixels.
        bool in = r < c.inset;
        inside += in, clearInside += in && clear;
      }
    }
  }
  switch (c.shape) {
    case Shape::HollowFrame:
      EXPECT_EQ(clearInside, inside) << c.what << ": the inside must let the cell show through";
      EXPECT_EQ(edgeDrawn, edge) << c.what << ": the frame has gaps";
      break;
    case Shape::Ring:
      EXPECT_EQ(clearInside, inside) << c.what << ": the middle must be clear";
      // The averages below divide by drawn, so an empty cell must stop here.
      ASSERT_GT(drawn, 0);
      // Concentric: the ring is balanced about its cell's centre.
      EXPECT_NEAR(sumX / drawn, cx, 0.5) << c.what;
      EXPECT_NEAR(sumY / drawn, cy, 0.5) << c.what;
      break;
    case Shape::Sprite:
      EXPECT_LT(drawn, c.w * c.h) << c.what << ": a figure needs transparent ground round it";
      break;
    // HoldsAPicture already demands that each pixel of such a cell is drawn.
    case Shape::Opaque:
      break;
  }
}

// Each character that is not a letter or digit becomes an underscore, since test names allow no
// others: radar unknown turns into radar_unknown. Two cells whose names come out the same would
// clash.
INSTANTIATE_TEST_SUITE_P(Cells, SheetCell, ::testing::ValuesIn(CELLS), [](const auto& info) {
  std::string name = info.param.what;
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

}  // namespace
}  // namespace art_test
