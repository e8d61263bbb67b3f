// Encoders for the picture files: 24-bit bitmaps with a green key, RGBA PNG
// written with stored deflate blocks (no compression library needed), and the
// Windows icon file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster.h"

namespace artgen {

using Bytes = std::vector<uint8_t>;

// Uncompressed 24-bit BMP, rows bottom-up; transparent pixels become pure
// green 0x00FF00, and an opaque pixel that would round to pure green is
// nudged off it so that it stays visible.
Bytes EncodeBmp(const Canvas& canvas);

// 8-bit RGBA pixels, rows top to bottom.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

Bytes EncodePng(const RgbaImage& image);

// A Windows icon file holding the images, square and of at most 256 pixels a
// side: those of 256 as PNG, the smaller ones as 32-bit bitmaps with their
// transparency mask, as the system's icon loader reads them.
Bytes EncodeIco(const std::vector<RgbaImage>& images);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace artgen
