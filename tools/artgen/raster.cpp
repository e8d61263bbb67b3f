/*
 * Provides the colour arithmetic, the pixel store and the distance functions from which sprites
 * are painted. A shape function gives a pixel's signed distance to an outline, Coverage turns that
 * into a blend weight, and Mix applies the weight to two colours. Writes to a Canvas outside its
 * bounds are ignored, while reads are unchecked and must stay inside.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Rgb Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Nothing is clamped here, so a factor above 1 can push channels past 1 until they are converted
// to bytes.
Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The edges must differ, as their difference is the divisor. The curve is flat at both ends and
// gives 0.5 midway.
float SmoothStep(float e0, float e1, float v) {
  float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

// The ramp is centred on the outline: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return Clamp01(0.5f - distance); }

// A new canvas is black and wholly transparent, so pixels never painted stay transparent.
Canvas::Canvas(int w, int h)
    : width(w), height(h), color(static_cast<size_t>(w) * h, Rgb{0, 0, 0}), opaque(static_cast<size_t>(w) * h, 0) {}

void Canvas::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  size_t i = static_cast<size_t>(y) * width + x;
  color[i] = c;
  opaque[i] = 1;
}

// Only the flag is dropped; the old colour stays in place and Get still returns it.
void Canvas::Clear(int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  opaque[static_cast<size_t>(y) * width + x] = 0;
}

Rgb Canvas::Get(int x, int y) const { return color[static_cast<size_t>(y) * width + x]; }

bool Canvas::IsOpaque(int x, int y) const { return opaque[static_cast<size_t>(y) * width + x] != 0; }

// Transparent source pixels erase the destination, making this a replacement rather than an
// overlay. The destination is clipped by Set and Clear, but the source block must lie inside src.
void Canvas::Blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (src.IsOpaque(sx + x, sy + y)) {
        Set(dx + x, dy + y, src.Get(sx + x, sy + y));
      } else {
        Clear(dx + x, dy + y);
      }
    }
  }
}

static float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float SdCircle(Vec2 p, Vec2 c, float r) { return Length({p.x - c.x, p.y - c.y}) - r; }

float SdRing(Vec2 p, Vec2 c, float r, float halfWidth) {
  return std::fabs(Length({p.x - c.x, p.y - c.y}) - r) - halfWidth;
}

// The box is shrunk by the corner radius and the distance then reduced by it, which rounds the
// corners without changing the outer size. Inside, the first term is 0 and the second gives the
// depth: the centre of a box with half sizes 10 and 5 yields -5.
float SdBox(Vec2 p, Vec2 c, Vec2 half, float round) {
  float qx = std::fabs(p.x - c.x) - (half.x - round);
  float qy = std::fabs(p.y - c.y) - (half.y - round);
  float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 pa{p.x - a.x, p.y - a.y};
  Vec2 ba{b.x - a.x, b.y - a.y};
  float len2 = ba.x * ba.x + ba.y * ba.y;
  // Clamping the projection to the segment produces the round ends. If a and b coincide, t is 0
  // and the shape is a circle.
  float t = len2 > 0.0f ? Clamp01((pa.x * ba.x + pa.y * ba.y) / len2) : 0.0f;
  return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - halfWidth;
}

float SdBar(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 d{b.x - a.x, b.y - a.y};
  float len = Length(d);
  if (len <= 0.0f) return SdCircle(p, a, halfWidth);
  Vec2 u{d.x / len, d.y / len};
  Vec2 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  Vec2 q{p.x - m.x, p.y - m.y};
  // Into the bar's own frame, then a plain box.
  Vec2 local{q.x * u.x + q.y * u.y, -q.x * u.y + q.y * u.x};
  return SdBox(local, {0, 0}, {len * 0.5f, halfWidth});
}

// Takes the distance to the nearest edge and its sign from the parity of edge crossings, so either
// winding order works. The last vertex joins the first by itself, and neighbouring vertices must
// differ because the squared edge length is a divisor.
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vec2 e{v[j].x - v[i].x, v[j].y - v[i].y};
    Vec2 w{p.x - v[i].x, p.y - v[i].y};
    float len2 = e.x * e.x + e.y * e.y;
    float t = Clamp01((w.x * e.x + w.y * e.y) / len2);
    d = std::min(d, Length({w.x - e.x * t, w.y - e.y * t}));
    // One comparison includes equality and the other does not, so a vertex level with p is not
    // counted twice by the two edges passing through it.
    bool c1 = p.y >= v[i].y;
    bool c2 = p.y < v[j].y;
    bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace artgen
