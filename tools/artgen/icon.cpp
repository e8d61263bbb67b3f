// The window and desktop icon: a white anchor on a navy disc inside a brass
// ring. One distance field serves every size; the bitmap cuts it hard
// against the green key, the PNG images keep a soft alpha edge.
#include <algorithm>
#include <cmath>

#include "sheets.h"

namespace artgen {

namespace {

struct IconPixel {
  Rgb color;
  float alpha;
};

// p is in units of the icon's side (0..1).
float AnchorDistance(Vec2 p) {
  const float w = 0.045f;
  float d = SdBar(p, {0.5f, 0.30f}, {0.5f, 0.78f}, w);                 // shank
  d = std::min(d, SdRing(p, {0.5f, 0.235f}, 0.065f, w * 0.8f));        // ring
  d = std::min(d, SdCapsule(p, {0.34f, 0.37f}, {0.66f, 0.37f}, w));    // stock
  // The crown's arc, the lower half of a ring.
  float arc = std::max(SdRing(p, {0.5f, 0.55f}, 0.24f, w), 0.58f - p.y);
  d = std::min(d, arc);
  // Flukes: arrowheads at both ends of the arc.
  d = std::min(d, SdPolygon(p, {{0.21f, 0.50f}, {0.33f, 0.60f}, {0.22f, 0.66f}}));
  d = std::min(d, SdPolygon(p, {{0.79f, 0.50f}, {0.67f, 0.60f}, {0.78f, 0.66f}}));
  return d;
}

IconPixel Emblem(Vec2 p, float side) {
  // Distances are worked in icon units and turned to pixels for the edges.
  Vec2 u{p.x / side, p.y / side};
  float px = 1.0f / side;
  float disc = SdCircle(u, {0.5f, 0.5f}, 0.48f);
  float alpha = Coverage(disc / px);
  const Rgb outline = Hex(0x0A0F1A);
  const Rgb brass = Mix(Hex(0xF6DC8E), Hex(0xB0802C), SmoothStep(0.1f, 0.9f, u.y));
  const Rgb navy = Mix(Hex(0x2A5C9E), Hex(0x10264A), SmoothStep(0.1f, 0.9f, u.y));
  Rgb c = outline;
  c = Mix(c, brass, Coverage((disc + 0.03f) / px));
  c = Mix(c, outline, Coverage((disc + 0.085f) / px));
  c = Mix(c, navy, Coverage((disc + 0.10f) / px));
  // A band of sea along the bottom of the disc.
  float wave = u.y - (0.80f + 0.025f * std::sin(u.x * 6.2831853f * 3.0f));
  float sea = std::max(-wave, disc + 0.10f);
  c = Mix(c, Hex(0x3E8ED0), Coverage(sea / px) * 0.8f);
  float anchor = AnchorDistance(u);
  c = Mix(c, Hex(0x08121F), Coverage((anchor - 0.02f) / px));
  c = Mix(c, Mix(Hex(0xFFFFFF), Hex(0xC8DCEE), SmoothStep(0.2f, 0.8f, u.y)), Coverage(anchor / px));
  return {c, alpha};
}

}  // namespace

Canvas MakeIconBitmap() {
  const int size = 48;
  Canvas icon(size, size);
  PaintCell(icon, 0, 0, size, size, [&](Vec2 p) -> std::optional<Rgb> {
    IconPixel e = Emblem(p, static_cast<float>(size));
    if (e.alpha < 0.5f) return std::nullopt;
    return e.color;
  });
  return icon;
}

RgbaImage MakeIconImage(int size) {
  RgbaImage image;
  image.width = size;
  image.height = size;
  image.rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      IconPixel e = Emblem({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, static_cast<float>(size));
      for (float v : {e.color.r, e.color.g, e.color.b, e.alpha}) {
        image.rgba.push_back(static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)));
      }
    }
  }
  return image;
}

}  // namespace artgen
