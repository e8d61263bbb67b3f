/*
 * Reads whole files and decodes uncompressed 24-bit bitmaps for the art tests. Bitmap::Parse takes
 * the header fields through Le, returns early with error set when a check fails, and otherwise
 * stores the pixels top row first whatever the file's row order. Luminance reduces one such pixel
 * to a brightness from 0 to 1.
 */
#include "art_files.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace art_test {

std::filesystem::path AssetsDir() { return ASSETS_DIR; }

// A file that cannot be opened gives empty Bytes, which Parse then reports as "not a bitmap".
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

uint32_t Le(const Bytes& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

}  // namespace

Bitmap Bitmap::Parse(const Bytes& file) {
  Bitmap bmp;
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
    bmp.error = "not a bitmap";
    return bmp;
  }
  const uint32_t offset = Le(file, 10, 4);
  const int32_t w = static_cast<int32_t>(Le(file, 18, 4));
  const int32_t h = static_cast<int32_t>(Le(file, 22, 4));
  if (Le(file, 14, 4) < 40 || Le(file, 26, 2) != 1 || Le(file, 28, 2) != 24 || Le(file, 30, 4) != 0) {
    bmp.error = "not an uncompressed 24-bit bitmap";
    return bmp;
  }
  if (w <= 0 || h == 0) {
    bmp.error = "bad size";
    return bmp;
  }
  bmp.width = w;
  bmp.height = h < 0 ? -h : h;
  bmp.bottomUp = h > 0;
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  if (Le(file, 2, 4) != file.size() || offset + row * bmp.height > file.size()) {
    bmp.error = "truncated or wrong file size";
    return bmp;
  }
  bmp.pixels.resize(static_cast<size_t>(w) * bmp.height);
  for (int y = 0; y < bmp.height; ++y) {
    size_t start = offset + row * (bmp.bottomUp ? bmp.height - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &file[start + 3 * x];
      bmp.pixels[static_cast<size_t>(y) * w + x] = Pixel{p[2], p[1], p[0]};
    }
  }
  return bmp;
}

double Luminance(Pixel p) {
  // Undoes the sRGB curve, because the weights below apply to linear light.
  auto lin = [](uint8_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p.r) + 0.7152 * lin(p.g) + 0.0722 * lin(p.b);
}

}  // namespace art_test
