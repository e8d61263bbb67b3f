// The window icon bitmap, the desktop entry's PNG icons and the Windows icon
// file.
#include <gtest/gtest.h>

#include <string>

#include "art_files.h"

namespace art_test {
namespace {

TEST(WindowIcon, IsAKeyedBitmapOfAnIconSize) {
  const Bitmap bmp = Bitmap::Parse(ReadFile(AssetsDir() / "Images" / "IDI_ICON1.bmp"));
  ASSERT_EQ(bmp.error, "");
  EXPECT_EQ(bmp.width, bmp.height);
  EXPECT_TRUE(bmp.width == 32 || bmp.width == 48) << bmp.width;
  EXPECT_TRUE(bmp.bottomUp);
  // A round emblem: clear corners, a drawn middle.
  EXPECT_TRUE(bmp.Transparent(0, 0));
  EXPECT_TRUE(bmp.Transparent(bmp.width - 1, bmp.height - 1));
  EXPECT_FALSE(bmp.Transparent(bmp.width / 2, bmp.height / 2));
}

// Big-endian, as PNG stores its numbers. Nothing is bounds-checked here: the caller must know that
// at + 3 lies inside b.
uint32_t Be32(const Bytes& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The CRC-32 that PNG uses, worked out bit by bit, low bit first, without a table. The register
// starts as all ones and is inverted at the end, so an empty range gives 0.
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// An empty error means the read succeeded; each failure returns zero sizes and no pixels along
// with the reason.
struct Png {
  uint32_t width = 0, height = 0;
  Bytes pixels;  // RGBA, filter bytes removed
  std::string error;
};

// Reads a PNG whose image data is a zlib stream of stored blocks, checking
// every chunk's CRC and the stream's Adler-32.
Png ReadStoredPng(const Bytes& f) {
  Png png;
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || !std::equal(signature, signature + 8, f.begin())) return {0, 0, {}, "no PNG signature"};
  Bytes zlib;
  bool ended = false;
  // The smallest chunk is 12 bytes: length, type and CRC around no data. Testing for that much
  // first keeps the reads of the length and type inside the file.
  for (size_t at = 8; at + 12 <= f.size() && !ended; ) {
    uint32_t len = Be32(f, at);
    if (at + 12 + len > f.size()) return {0, 0, {}, "chunk overruns the file"};
    std::string type(f.begin() + static_cast<long>(at + 4), f.begin() + static_cast<long>(at + 8));
    // The CRC covers the type and the data but not the length field, hence the start at + 4 and
    // the count len + 4.
    if (Crc(&f[at + 4], len + 4) != Be32(f, at + 8 + len)) return {0, 0, {}, "bad CRC in " + type};
    const uint8_t* data = &f[at + 8];
    if (type == "IHDR") {
      png.width = Be32(f, at + 8);
      png.height = Be32(f, at + 12);
      if (data[8] != 8 || data[9] != 6) return {0, 0, {}, "not 8-bit RGBA"};
    } else if (type == "IDAT") {
      // The zlib stream may be split over several IDAT chunks, so their data is joined before any
      // of it is decoded.
      zlib.insert(zlib.end(), data, data + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  if (!ended) return {0, 0, {}, "no IEND"};
  // Six bytes are the two-byte header and the four-byte checksum. The header read as a big-endian
  // number must divide by 31: 0x78 0x01 is 30721, or 31 * 991.
  if (zlib.size() < 6 || ((zlib[0] << 8) | zlib[1]) % 31 != 0) return {0, 0, {}, "bad zlib header"};
  Bytes raw;
  size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > zlib.size()) return {0, 0, {}, "truncated deflate stream"};
    last = zlib[at] & 1;
    if ((zlib[at] >> 1) != 0) return {0, 0, {}, "not a stored block"};
    uint32_t len = zlib[at + 1] | (zlib[at + 2] << 8);
    uint32_t nlen = zlib[at + 3] | (zlib[at + 4] << 8);
    // The length is stored twice, the second time inverted: 5 comes with 0xFFFA. The size check
    // must precede the copy below.
    if ((len ^ 0xFFFF) != nlen || at + 5 + len > zlib.size()) return {0, 0, {}, "bad stored block"};
    raw.insert(raw.end(), zlib.begin() + static_cast<long>(at + 5), zlib.begin() + static_cast<long>(at + 5 + len));
    at += 5 + len;
  }
  uint32_t a = 1, b = 0;
  // b adds up the values a has just taken, so a must be updated first. A single byte 1 gives a = 2
  // and b = 2, a checksum of 0x00020002.
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  if (at + 4 != zlib.size() || Be32(zlib, at) != ((b << 16) | a)) return {0, 0, {}, "bad Adler-32"};
  // Each row has one filter byte before its RGBA pixels: 193 bytes at width 48.
  const size_t stride = size_t{png.width} * 4 + 1;
  if (raw.size() != stride * png.height) return {0, 0, {}, "wrong amount of image data"};
  for (uint32_t y = 0; y < png.height; ++y) {
    if (raw[y * stride] != 0) return {0, 0, {}, "unexpected filter"};
    png.pixels.insert(png.pixels.end(), raw.begin() + static_cast<long>(y * stride + 1),
                      raw.begin() + static_cast<long>((y + 1) * stride));
  }
  return png;
}

class DesktopIcon : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcon, IsAValidRgbaPngOfItsSize) {
  const int size = GetParam();
  Png png = ReadStoredPng(ReadFile(AssetsDir() / "icons" / ("tidemark-" + std::to_string(size) + ".png")));
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, static_cast<uint32_t>(size));
  EXPECT_EQ(png.height, static_cast<uint32_t>(size));
  auto alpha = [&](int x, int y) { return png.pixels[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(size - 1, 0), 0);
  EXPECT_EQ(alpha(size / 2, size / 2), 255);
  EXPECT_EQ(alpha(size / 2, size / 10), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, ::testing::Values(48, 64, 128, 256));

uint32_t Le16(const Bytes& b, size_t at) { return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8); }
uint32_t Le32(const Bytes& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

// The Windows icon file: each image where its directory entry says, the small
// ones 32-bit bitmaps whose mask marks exactly the clear pixels, the largest a
// PNG equal to the desktop icon of that size.
TEST(WindowsIconFile, HoldsEveryIconSizeReadably) {
  const Bytes f = ReadFile(AssetsDir() / "icons" / "tidemark.ico");
  ASSERT_GE(f.size(), 6u);
  EXPECT_EQ(Le16(f, 0), 0u);
  EXPECT_EQ(Le16(f, 2), 1u) << "not an icon";
  const uint32_t count = Le16(f, 4);
  ASSERT_EQ(count, 4u);
  // The directory is 6 bytes plus 16 per entry, so with four images the first begins at 70. Each
  // later image must begin where the one before it ended.
  size_t expectedOffset = 6 + 16 * count;
  const int sizes[] = {16, 32, 48, 256};
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * i;
    const int size = sizes[i];
    SCOPED_TRACE(size);
    // Width and height have one byte each; 256 does not fit and is stored as 0, which the mask
    // gives.
    EXPECT_EQ(f[entry], size & 0xFF);
    EXPECT_EQ(f[entry + 1], size & 0xFF);
    EXPECT_EQ(Le16(f, entry + 6), 32u);
    const uint32_t length = Le32(f, entry + 8), offset = Le32(f, entry + 12);
    EXPECT_EQ(offset, expectedOffset);
    ASSERT_LE(size_t{offset} + length, f.size());
    expectedOffset = size_t{offset} + length;
    const Bytes image(f.begin() + offset, f.begin() + offset + length);
    if (size == 256) {
      Png png = ReadStoredPng(image);
      ASSERT_EQ(png.error, "");
      Png desktop = ReadStoredPng(ReadFile(AssetsDir() / "icons" / "tidemark-256.png"));
      EXPECT_TRUE(png.pixels == desktop.pixels);
      continue;
    }
    ASSERT_EQ(Le32(image, 0), 40u);
    EXPECT_EQ(Le32(image, 4), static_cast<uint32_t>(size));
    EXPECT_EQ(Le32(image, 8), static_cast<uint32_t>(size * 2)) << "colours and mask";
    EXPECT_EQ(Le16(image, 14), 32u);
    // One bit per pixel, each row padded to 4 bytes: 4 bytes for widths 16 and 32, 8 for 48.
    const size_t maskRow = ((size + 31) / 32) * 4;
    ASSERT_EQ(image.size(), 40 + static_cast<size_t>(size) * size * 4 + maskRow * size);
    // Rows bottom-up in both the colours and the mask.
    auto alpha = [&](int x, int y) { return image[40 + (static_cast<size_t>(size - 1 - y) * size + x) * 4 + 3]; };
    auto masked = [&](int x, int y) {
      const size_t row = 40 + static_cast<size_t>(size) * size * 4 + maskRow * (size - 1 - y);
      // The leftmost pixel is the top bit of its byte: x = 10 is bit 5 of byte 1.
      return (image[row + x / 8] >> (7 - x % 8)) & 1;
    };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(size / 2, size / 2), 255);
    int mismatches = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) mismatches += masked(x, y) != (alpha(x, y) == 0);
    EXPECT_EQ(mismatches, 0);
  }
  EXPECT_EQ(expectedOffset, f.size()) << "bytes after the last image";
}

}  // namespace
}  // namespace art_test
