// Readers for the generated files, written independently of the generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace art_test {

using Bytes = std::vector<uint8_t>;

std::filesystem::path AssetsDir();
Bytes ReadFile(const std::filesystem::path& path);

struct Pixel {
  uint8_t r, g, b;
  bool operator==(const Pixel&) const = default;
};

// A 24-bit uncompressed bitmap; Parse fills `error` when the file is not one.
struct Bitmap {
  int width = 0;
  int height = 0;
  bool bottomUp = false;
  std::vector<Pixel> pixels;  // top row first
  std::string error;

  static Bitmap Parse(const Bytes& file);
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Transparent(int x, int y) const { return At(x, y) == Pixel{0, 255, 0}; }
};

// Relative luminance (0..1) of an sRGB colour.
double Luminance(Pixel p);

}  // namespace art_test
