// Plate sheet: the three caption plates above the boards. White 16-pixel
// captions sit on them from 12 pixels in and 3 pixels down, so the plates
// are dark and calm in their middle, with the decoration kept to the rim and
// to the ends beyond the text.
#include <cmath>

#include "sheets.h"

namespace artgen {

namespace {

constexpr int PLATE_SHEET_WIDTH = 256;
constexpr int PLATE_SHEET_HEIGHT = 128;
constexpr float PLATE_W = 141.0f;
constexpr float PLATE_H = 23.0f;

struct PlateTone {
  Rgb top, bottom, rim, rimShade;
};

std::optional<Rgb> Plate(Vec2 p, const PlateTone& tone) {
  float box = SdBox(p, {PLATE_W * 0.5f, PLATE_H * 0.5f}, {PLATE_W * 0.5f, PLATE_H * 0.5f}, 3.0f);
  if (box > 0.0f) return std::nullopt;
  float depth = -box;
  const Rgb outline = Hex(0x06080C);
  if (depth < 1.0f) return outline;
  if (depth < 2.0f) return (p.y < PLATE_H * 0.5f) ? tone.rim : tone.rimShade;
  if (depth < 3.0f) return outline;
  Rgb c = Mix(tone.top, tone.bottom, SmoothStep(3.0f, PLATE_H - 3.0f, p.y));
  // A soft sheen along the upper third.
  c = Mix(c, Scale(tone.top, 1.25f), 0.35f * (1.0f - SmoothStep(3.0f, 9.0f, p.y)));
  // Rivets at both ends, clear of the caption.
  for (float rx : {6.5f, PLATE_W - 6.5f}) {
    float d = SdCircle(p, {rx, PLATE_H * 0.5f}, 2.0f);
    c = Mix(c, outline, Coverage(d - 0.8f));
    Rgb brass = Mix(Hex(0xF4D88A), Hex(0x9A7024), SmoothStep(-1.5f, 1.5f, (p.x - rx) + (p.y - PLATE_H * 0.5f)));
    c = Mix(c, brass, Coverage(d));
  }
  return c;
}

}  // namespace

Canvas MakePlateSheet() {
  // Own sea in navy, radar in deep teal, enemy sea in deep crimson.
  const PlateTone own{Hex(0x1A3E70), Hex(0x0C1E3A), Hex(0x7FB4E8), Hex(0x3C6A9C)};
  const PlateTone radar{Hex(0x124A4C), Hex(0x072426), Hex(0x78D0C2), Hex(0x357C72)};
  const PlateTone enemy{Hex(0x5A1620), Hex(0x2A080E), Hex(0xE88A90), Hex(0x98444C)};
  Canvas sheet(PLATE_SHEET_WIDTH, PLATE_SHEET_HEIGHT);
  PaintCell(sheet, 0, 0, 141, 23, [&](Vec2 p) { return Plate(p, own); });
  PaintCell(sheet, 0, 32, 141, 23, [&](Vec2 p) { return Plate(p, radar); });
  PaintCell(sheet, 0, 64, 141, 23, [&](Vec2 p) { return Plate(p, enemy); });
  return sheet;
}

}  // namespace artgen
