// Chip sheet: the board's water, ship, cursors, radar marks, background and
// the frame pieces that ring both boards.
#include <algorithm>
#include <cmath>

#include "sheets.h"

namespace artgen {

namespace {

constexpr int CHIP_SHEET_WIDTH = 128;
constexpr int CHIP_SHEET_HEIGHT = 128;

struct WaterTone {
  Rgb base, crest, edgeLight, edgeDark;
};

// The own sea is a clear daylight blue, the enemy sea a dim slate violet, so
// the two views differ in brightness as well as in hue.
const WaterTone OWN_WATER{Hex(0x2F78B4), Hex(0x7DBCEB), Hex(0x4A90CA), Hex(0x1D5488)};
const WaterTone ENEMY_WATER{Hex(0x3B3652), Hex(0x625C82), Hex(0x4A4464), Hex(0x231F36)};

// A small wave mark: the upper part of a ring.
float WaveMark(Vec2 p, Vec2 c) {
  float ring = SdRing(p, {c.x, c.y + 4.0f}, 5.0f, 0.7f);
  return std::max(ring, p.y - (c.y + 1.5f));
}

Rgb Water(Vec2 p, const WaterTone& tone) {
  Rgb c = tone.base;
  // A gentle swell; its period divides the cell, so neighbouring cells meet.
  float swell = 0.5f + 0.5f * std::sin((p.x + p.y) * 3.14159265f / 16.0f);
  c = Mix(c, Scale(tone.base, 1.08f), swell * 0.5f);
  float mark = std::min(WaveMark(p, {10.0f, 10.0f}), WaveMark(p, {22.0f, 23.0f}));
  c = Mix(c, tone.crest, Coverage(mark) * 0.8f);
  // A faint bevel at the cell edges keeps the 9 x 9 grid readable.
  if (p.x < 1.0f || p.y < 1.0f) c = tone.edgeLight;
  if (p.x > 31.0f || p.y > 31.0f) c = tone.edgeDark;
  return c;
}

// Background: a dark, quiet wave-scale pattern. Fans of radius 16 sit in rows
// 8 pixels apart, every other row shifted by 16, each row over the one above;
// both periods divide 32, so the chip tiles without seams.
Rgb Background(Vec2 p) {
  const Rgb fill = Hex(0x0E1828);
  const Rgb line = Hex(0x1A2B45);
  const Rgb gap = Hex(0x0A111D);
  const float radius = 16.0f;
  int lastRow = static_cast<int>(std::floor((p.y + radius) / 8.0f));
  for (int row = lastRow; row >= lastRow - 5; --row) {
    float cy = static_cast<float>(row) * 8.0f;
    float shift = (row % 2 == 0) ? 0.0f : 16.0f;
    // The nearest fan centre of this row.
    float cx = std::round((p.x - shift) / 32.0f) * 32.0f + shift;
    float d = std::hypot(p.x - cx, p.y - cy);
    if (d >= radius) continue;
    if (d > radius - 1.2f) return gap;
    float phase = std::fmod(d, 4.0f);
    return (phase > 2.6f) ? line : fill;
  }
  return fill;
}

// Bright frame with a clear inside, outlined in dark so that it shows on
// every water tone.
std::optional<Rgb> Cursor(Vec2 p, float size, float band, float bracket) {
  const Rgb dark = Hex(0x1A1000);
  const Rgb bright = Hex(0xFFD23A);
  const Rgb glint = Hex(0xFFF6B0);
  float c = size * 0.5f;
  float outer = SdBox(p, {c, c}, {c, c}, 1.5f);
  // Corner brackets: the band is one pixel thicker near each corner.
  float dx = std::min(p.x, size - p.x);
  float dy = std::min(p.y, size - p.y);
  float width = (dx < bracket && dy < bracket) ? band + 1.0f : band;
  float inner = SdBox(p, {c, c}, {c - width, c - width});
  if (outer > 0.0f || inner < 0.0f) return std::nullopt;
  if (-outer < 1.0f || inner < 1.0f) return dark;
  return Mix(glint, bright, SmoothStep(0.0f, size, p.x + p.y));
}

std::optional<Rgb> Ship(Vec2 p) {
  const Rgb outline = Hex(0x141B24);
  const Rgb shadow = Hex(0x1F5A8E);
  const Rgb hull = Hex(0x6E7A86);
  const Rgb deck = Hex(0xCDB88E);  // planked deck, warm against the blue
  const Rgb deckLine = Hex(0xA8936A);
  const Rgb tower = Hex(0xE8ECF0);
  const Rgb turret = Hex(0x8C97A2);
  const Rgb barrel = Hex(0x262C34);
  const Rgb funnel = Hex(0x3A424C);
  const std::vector<Vec2> hullShape{{2.6f, 11.6f},  {8.0f, 9.4f},   {20.0f, 9.4f},  {26.2f, 11.4f},
                                    {31.0f, 16.0f}, {26.2f, 20.6f}, {20.0f, 22.6f}, {8.0f, 22.6f},
                                    {2.6f, 20.4f},  {1.8f, 16.0f}};
  float h = SdPolygon(p, hullShape);
  float hShadow = SdPolygon({p.x - 1.0f, p.y - 1.5f}, hullShape);
  if (h > 1.0f) {
    if (hShadow <= 0.0f) return shadow;
    return std::nullopt;
  }
  if (h > 0.0f) return outline;
  Rgb c = Mix(hull, deck, Coverage(h + 1.1f));
  if (std::fabs(p.y - 16.0f) < 0.5f && p.x > 5.0f && p.x < 27.0f) c = Mix(c, deckLine, 0.7f);
  // Turrets fore and aft, their guns pointing away from the bridge.
  float barrels = std::min(SdBar(p, {22.5f, 16.0f}, {29.2f, 16.0f}, 0.75f), SdBar(p, {7.5f, 16.0f}, {2.4f, 16.0f}, 0.75f));
  c = Mix(c, barrel, Coverage(barrels));
  for (Vec2 t : {Vec2{22.5f, 16.0f}, Vec2{7.5f, 16.0f}}) {
    float d = SdCircle(p, t, 2.5f);
    c = Mix(c, outline, Coverage(d - 0.8f));
    c = Mix(c, Mix(Hex(0xB8C2CC), turret, SmoothStep(-2.0f, 2.0f, p.x - t.x + p.y - t.y)), Coverage(d));
  }
  // Bridge and funnel amidships.
  float bridge = SdBox(p, {16.5f, 16.0f}, {2.8f, 3.6f}, 0.9f);
  c = Mix(c, outline, Coverage(bridge - 0.8f));
  c = Mix(c, tower, Coverage(bridge));
  float stack = SdBox(p, {12.4f, 16.0f}, {1.3f, 1.9f}, 0.6f);
  c = Mix(c, outline, Coverage(stack - 0.6f));
  c = Mix(c, funnel, Coverage(stack));
  return c;
}

// Radar cell: dark scope glass with a faint grid edge.
Rgb RadarGlass(Vec2 p, Rgb tint) {
  Rgb c = tint;
  if (p.x > 15.0f || p.y > 15.0f) c = Mix(c, Hex(0x03090C), 0.7f);
  if (p.x < 1.0f || p.y < 1.0f) c = Mix(c, Hex(0x2E6A70), 0.45f);
  return c;
}

// The four marks differ in shape and brightness: unknown is a dim dot on
// dark glass, clear a pale open ring, near a bright amber diamond, sunk a
// white cross on red.
Rgb RadarUnknown(Vec2 p) {
  Rgb c = RadarGlass(p, Hex(0x0B2229));
  return Mix(c, Hex(0x2C5A62), Coverage(SdCircle(p, {8.0f, 8.0f}, 1.2f)));
}

Rgb RadarClear(Vec2 p) {
  Rgb c = RadarGlass(p, Hex(0x113640));
  return Mix(c, Hex(0xA8E4EA), Coverage(SdRing(p, {8.0f, 8.0f}, 3.6f, 0.9f)));
}

Rgb RadarNear(Vec2 p) {
  Rgb c = RadarGlass(p, Hex(0x3A2E12));
  float diamond = (std::fabs(p.x - 8.0f) + std::fabs(p.y - 8.0f) - 5.8f) * 0.7071f;
  c = Mix(c, Hex(0x1A1000), Coverage(diamond - 0.9f));
  Rgb face = Mix(Hex(0xFFE27A), Hex(0xFFA818), SmoothStep(4.0f, 12.0f, p.y + 0.3f * p.x));
  return Mix(c, face, Coverage(diamond));
}

Rgb RadarSunk(Vec2 p) {
  Rgb c = RadarGlass(p, Hex(0x6A1016));
  float cross = std::min(SdCapsule(p, {4.2f, 4.2f}, {11.8f, 11.8f}, 1.5f),
                         SdCapsule(p, {11.8f, 4.2f}, {4.2f, 11.8f}, 1.5f));
  c = Mix(c, Hex(0x250004), Coverage(cross - 1.0f));
  return Mix(c, Hex(0xFFFFFF), Coverage(cross));
}

// Frame ring: a raised steel rim lit from the top left. The rim is drawn on
// a 48 x 48 ring (three pieces a side) whose inner half of each piece lies
// under the sea; the corner and edge pieces are cut from it, so every joint
// matches.
Canvas FrameRing() {
  const float size = 48.0f;
  Canvas ring(48, 48);
  PaintCell(ring, 0, 0, 48, 48, [&](Vec2 p) -> std::optional<Rgb> {
    float box = SdBox(p, {size * 0.5f, size * 0.5f}, {size * 0.5f, size * 0.5f}, 4.0f);
    if (box > 0.0f) return std::nullopt;
    float depth = -box;
    float dl = p.x, dt = p.y, dr = size - p.x, db = size - p.y;
    // Faces lit from the top left are light, the others in shade.
    bool lit = std::min(dl, dt) < std::min(dr, db);
    const Rgb outline = Hex(0x070B12);
    Rgb steelLit = Hex(0x9AA8B8), steelShade = Hex(0x5C6878);
    Rgb face = lit ? steelLit : steelShade;
    Rgb bevelOuter = lit ? Hex(0xDCE5EE) : Hex(0x404A58);
    Rgb bevelInner = lit ? Hex(0x3A4452) : Hex(0xB8C4D0);
    Rgb c;
    if (depth < 1.0f) {
      c = outline;
    } else if (depth < 2.2f) {
      c = bevelOuter;
    } else if (depth < 5.8f) {
      float t = (depth - 2.2f) / 3.6f;
      c = Mix(face, Scale(face, 0.86f), t);
    } else if (depth < 7.0f) {
      c = bevelInner;
    } else {
      c = outline;
    }
    // Brass rivets at the four corners.
    for (Vec2 r : {Vec2{4.5f, 4.5f}, Vec2{size - 4.5f, 4.5f}, Vec2{4.5f, size - 4.5f},
                   Vec2{size - 4.5f, size - 4.5f}}) {
      float d = SdCircle(p, r, 1.9f);
      c = Mix(c, Hex(0x2A1E08), Coverage(d - 0.7f));
      Rgb brass = Mix(Hex(0xF4D88A), Hex(0xA07628), SmoothStep(-1.5f, 1.5f, (p.x - r.x) + (p.y - r.y)));
      c = Mix(c, brass, Coverage(d));
    }
    return c;
  });
  return ring;
}

}  // namespace

Canvas MakeChipSheet() {
  Canvas sheet(CHIP_SHEET_WIDTH, CHIP_SHEET_HEIGHT);
  PaintCell(sheet, 0, 0, 32, 32, [](Vec2 p) { return Cursor(p, 32.0f, 4.0f, 8.0f); });
  PaintCell(sheet, 32, 0, 32, 32, [](Vec2 p) { return std::optional<Rgb>(Water(p, OWN_WATER)); });
  PaintCell(sheet, 64, 0, 32, 32, [](Vec2 p) { return std::optional<Rgb>(Background(p)); });
  PaintCell(sheet, 0, 32, 32, 32, Ship);
  PaintCell(sheet, 32, 32, 32, 32, [](Vec2 p) { return std::optional<Rgb>(Water(p, ENEMY_WATER)); });
  PaintCell(sheet, 0, 64, 16, 16, [](Vec2 p) { return std::optional<Rgb>(RadarUnknown(p)); });
  PaintCell(sheet, 16, 64, 16, 16, [](Vec2 p) { return std::optional<Rgb>(RadarClear(p)); });
  PaintCell(sheet, 32, 64, 16, 16, [](Vec2 p) { return std::optional<Rgb>(RadarNear(p)); });
  PaintCell(sheet, 48, 64, 16, 16, [](Vec2 p) { return std::optional<Rgb>(RadarSunk(p)); });
  PaintCell(sheet, 64, 64, 16, 16, [](Vec2 p) { return Cursor(p, 16.0f, 3.0f, 5.0f); });

  // Frame pieces: corners top-left, top-right, bottom-right, bottom-left,
  // then the edges right, bottom, top and left, where the board draws them.
  Canvas ring = FrameRing();
  struct Piece {
    int ringX, ringY, sheetX, sheetY;
  };
  const Piece pieces[] = {
      {0, 0, 0, 80},   {32, 0, 16, 80},  {32, 32, 32, 80}, {0, 32, 48, 80},
      {32, 16, 64, 80}, {16, 32, 80, 80}, {16, 0, 0, 96},   {0, 16, 48, 96},
  };
  for (const Piece& piece : pieces) sheet.Blit(ring, piece.ringX, piece.ringY, 16, 16, piece.sheetX, piece.sheetY);
  return sheet;
}

}  // namespace artgen
