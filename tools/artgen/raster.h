// Small software rasteriser: every picture is built from signed distance
// functions, so edges are smooth inside a sprite while its silhouette stays a
// hard cut against the transparent key colour.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace artgen {

struct Rgb {
  float r, g, b;  // 0..1
};

struct Vec2 {
  float x, y;
};

Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float k);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float v);

// Coverage of a pixel by the inside of a distance field (negative inside),
// with a one-pixel soft edge.
float Coverage(float distance);

// A picture with a transparency flag per pixel; rows run top to bottom.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Rgb> color;
  std::vector<uint8_t> opaque;

  Canvas(int w, int h);
  void Set(int x, int y, Rgb c);
  void Clear(int x, int y);
  Rgb Get(int x, int y) const;
  bool IsOpaque(int x, int y) const;
  // Copies the w x h block at (sx, sy) of src to (dx, dy).
  void Blit(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
};

// Distance functions, in pixels, negative inside.
float SdCircle(Vec2 p, Vec2 c, float r);
float SdRing(Vec2 p, Vec2 c, float r, float halfWidth);
float SdBox(Vec2 p, Vec2 c, Vec2 half, float round = 0.0f);
// A capsule round the segment a-b.
float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
// A bar along a-b with square ends exactly at a and b.
float SdBar(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float SdPolygon(Vec2 p, const std::vector<Vec2>& v);

}  // namespace artgen
