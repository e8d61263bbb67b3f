// Ripple sheet: six concentric rings, drawn together round the target cell,
// the newest outside. Inner rings are thick white foam, outer ones thinner
// and bluer, broken into droplets, so the set reads as one spreading splash.
#include <cmath>

#include "sheets.h"

namespace artgen {

namespace {

constexpr int RIPPLE_SHEET_WIDTH = 256;
constexpr int RIPPLE_SHEET_HEIGHT = 256;

std::optional<Rgb> Ring(Vec2 p, int k) {
  const float size = 16.0f * static_cast<float>(k + 1);
  const float c = size * 0.5f;
  const float t = static_cast<float>(k) / 5.0f;
  const float halfWidth = 1.9f - 0.7f * t;
  const float radius = c - halfWidth - 1.2f;
  float d = SdRing(p, {c, c}, radius, halfWidth);
  // Outer rings break up into arcs.
  if (k >= 3) {
    float angle = std::atan2(p.y - c, p.x - c);
    int arcs = 8 + 4 * (k - 3);
    float phase = std::fmod(angle / (2.0f * 3.14159265f) * static_cast<float>(arcs) + 100.25f, 1.0f);
    float gap = 0.09f + 0.05f * static_cast<float>(k - 3);
    float along = std::min(phase, 1.0f - phase);  // distance to the arc's gap centre
    if (along < gap) return std::nullopt;
  }
  const float edge = 0.9f;
  if (d > edge) return std::nullopt;
  const Rgb rim = Mix(Hex(0x1C4C7A), Hex(0x16385E), t);
  const Rgb foam = Mix(Hex(0xFFFFFF), Hex(0x8CCBF0), t);
  return Mix(rim, foam, Coverage(d + 0.3f));
}

}  // namespace

Canvas MakeRippleSheet() {
  struct Cell {
    int x, y;
  };
  const Cell cells[6] = {{0, 0}, {16, 0}, {48, 0}, {96, 0}, {0, 64}, {80, 64}};
  Canvas sheet(RIPPLE_SHEET_WIDTH, RIPPLE_SHEET_HEIGHT);
  for (int k = 0; k < 6; ++k) {
    int size = 16 * (k + 1);
    PaintCell(sheet, cells[k].x, cells[k].y, size, size, [k](Vec2 p) { return Ring(p, k); });
  }
  return sheet;
}

}  // namespace artgen
