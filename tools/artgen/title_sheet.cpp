// Title sheet: the three letters 潮標戦 ("tide-mark battle"), designed here
// stroke by stroke on a 100 x 100 grid as a bold square-ended face, with a
// deep blue extrusion and a near-black rim so they stand out on black.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sheets.h"

namespace artgen {

namespace {

constexpr int TITLE_SHEET_WIDTH = 256;
constexpr int TITLE_SHEET_HEIGHT = 128;
constexpr int LETTER_SIZE = 80;

struct Stroke {
  std::vector<Vec2> points;
  float weight = 1.0f;
};

using Glyph = std::vector<Stroke>;

// 潮: water radical, then 朝 (a cross, a box, a cross; the moon on the right).
const Glyph TIDE{
    {{{8, 8}, {18, 18}}},
    {{{4, 34}, {14, 44}}},
    {{{5, 94}, {21, 58}}},
    {{{28, 14}, {61, 14}}},
    {{{44.5f, 2}, {44.5f, 25}}},
    {{{32, 25}, {32, 73}}},
    {{{57, 25}, {57, 73}}},
    {{{32, 25}, {57, 25}}},
    {{{32, 49}, {57, 49}}},
    {{{32, 73}, {57, 73}}},
    {{{44.5f, 73}, {44.5f, 98}}},
    {{{27, 85}, {62, 85}}},
    {{{71, 6}, {71, 62}, {64, 96}}},
    {{{71, 6}, {95, 6}}},
    {{{95, 6}, {95, 92}, {86, 88}}},
    {{{71, 33}, {95, 33}}},
    {{{71, 59}, {95, 59}}},
};

// 標: tree on the left, 票 (a lidded box over 示) on the right.
const Glyph MARK{
    {{{3, 30}, {34, 30}}},
    {{{18.5f, 3}, {18.5f, 98}}},
    {{{17, 36}, {3, 70}}},
    {{{21, 42}, {33, 58}}},
    {{{38, 7}, {98, 7}}},
    {{{43, 19}, {43, 43}}},
    {{{93, 19}, {93, 43}}},
    {{{43, 19}, {93, 19}}},
    {{{43, 43}, {93, 43}}},
    {{{60, 7}, {60, 43}}},
    {{{76, 7}, {76, 43}}},
    {{{47, 56}, {89, 56}}},
    {{{38, 70}, {98, 70}}},
    {{{68, 70}, {68, 96}, {61, 92}}},
    {{{54, 79}, {44, 94}}},
    {{{82, 79}, {93, 94}}},
};

// 戦: 単 on the left, the halberd 戈 on the right.
const Glyph BATTLE{
    {{{9, 5}, {15, 15}}},
    {{{26, 3}, {28, 14}}},
    {{{45, 3}, {37, 16}}},
    {{{6, 24}, {48, 24}}},
    {{{6, 24}, {6, 60}}},
    {{{48, 24}, {48, 60}}},
    {{{6, 42}, {48, 42}}},
    {{{6, 60}, {48, 60}}},
    {{{27, 24}, {27, 98}}},
    {{{2, 77}, {52, 77}}},
    {{{54, 34}, {98, 29}}},
    {{{68, 3}, {71, 36}, {78, 60}, {88, 80}, {98, 94}, {98, 76}}},
    {{{90, 47}, {56, 93}}},
    {{{82, 6}, {91, 16}}},
};

float StrokeDistance(Vec2 p, const Glyph& glyph, float scale, float offset) {
  float d = 1e9f;
  for (const Stroke& stroke : glyph) {
    float half = 4.6f * stroke.weight * scale;
    for (size_t i = 0; i + 1 < stroke.points.size(); ++i) {
      Vec2 a{offset + stroke.points[i].x * scale, offset + stroke.points[i].y * scale};
      Vec2 b{offset + stroke.points[i + 1].x * scale, offset + stroke.points[i + 1].y * scale};
      d = std::min(d, SdBar(p, a, b, half));
      // Joints of a bent stroke are rounded so that no notch shows.
      if (i > 0) d = std::min(d, SdCircle(p, a, half));
    }
  }
  return d;
}

std::optional<Rgb> Letter(Vec2 p, const Glyph& glyph) {
  const float scale = 0.70f;
  const float offset = 4.0f;
  const float rim = 2.0f;
  const Vec2 depth{2.0f, 2.0f};
  float face = StrokeDistance(p, glyph, scale, offset);
  float extrusion = std::min(StrokeDistance({p.x - depth.x * 0.5f, p.y - depth.y * 0.5f}, glyph, scale, offset),
                             StrokeDistance({p.x - depth.x, p.y - depth.y}, glyph, scale, offset));
  float silhouette = std::min(face, extrusion) - rim;
  if (silhouette > 0.0f) return std::nullopt;
  const Rgb outline = Hex(0x02050C);
  const Rgb side = Hex(0x1F4E9A);
  Rgb top = Hex(0xFFFFFF), bottom = Hex(0xA8D4FF);
  Rgb fill = Mix(top, bottom, SmoothStep(10.0f, 74.0f, p.y));
  // A thin darker edge inside the face gives the strokes body.
  fill = Mix(Scale(fill, 0.82f), fill, Coverage(face + 1.2f));
  Rgb c = Mix(outline, side, Coverage(extrusion));
  return Mix(c, fill, Coverage(face));
}

}  // namespace

Canvas MakeTitleSheet() {
  Canvas sheet(TITLE_SHEET_WIDTH, TITLE_SHEET_HEIGHT);
  const Glyph* glyphs[3] = {&TIDE, &MARK, &BATTLE};
  for (int i = 0; i < 3; ++i) {
    const Glyph& g = *glyphs[i];
    PaintCell(sheet, i * LETTER_SIZE, 0, LETTER_SIZE, LETTER_SIZE, [&g](Vec2 p) { return Letter(p, g); });
  }
  return sheet;
}

}  // namespace artgen
