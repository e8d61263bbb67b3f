/*
 * Serialises pictures into complete BMP, PNG and ICO files in memory, appending each field byte by
 * byte so that the host's byte order and struct padding play no part. BMP and ICO fields go
 * through the little-endian helpers, PNG fields and the checksum closing its zlib stream through
 * the big-endian one. EncodeIco builds every picture's body first, because the directory in front
 * of the bodies has to state their sizes and offsets. Nothing here touches the disk, and the only
 * state kept between calls is the CRC table.
 */
#include "image_files.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen {

namespace {

void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void Put32Be(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Clamping comes before scaling, so a colour brightened past 1 saturates at 255 instead of
// wrapping in the cast. A value of 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Bytes EncodeBmp(const Canvas& canvas) {
  // BMP rows are padded to a multiple of four bytes: a width of 141 gives 423 + 3 = 426, masked
  // down to 424, so one padding byte.
  const uint32_t rowBytes = (static_cast<uint32_t>(canvas.width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(canvas.height);
  Bytes out;
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
  // pixels written below.
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixelBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(canvas.width));
  Put32(out, static_cast<uint32_t>(canvas.height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = canvas.height - 1; y >= 0; --y) {
    size_t rowStart = out.size();
    for (int x = 0; x < canvas.width; ++x) {
      uint8_t r = 0, g = 255, b = 0;
      if (canvas.IsOpaque(x, y)) {
        Rgb c = canvas.Get(x, y);
        r = ToByte(c.r);
        g = ToByte(c.g);
        b = ToByte(c.b);
        // Tested on the rounded bytes, because a green of 0.999 also lands on 255 and would match
        // the key.
        if (r == 0 && g == 255 && b == 0) g = 254;
      }
      out.push_back(b);
      out.push_back(g);
      out.push_back(r);
    }
    while (out.size() - rowStart < rowBytes) out.push_back(0);
  }
  return out;
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverting on entry and again on exit lets a caller resume: the CRC of "a" passed as crc with
  // the data "b" gives the CRC of "ab". The default of 0 starts the register at all ones.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Reducing at every step keeps both sums below 65521, so b fits the upper half of the result. A
// single byte of 1 gives a = 2 and b = 2, hence 0x00020002; no data gives 1.
uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

namespace {

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  Put32Be(out, static_cast<uint32_t>(data.size()));
  // An index rather than a pointer, since the inserts may reallocate out. The CRC covers type and
  // data but not the length, which counts the data alone.
  size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32Be(out, Crc32(out.data() + typeStart, out.size() - typeStart));
}

}  // namespace

// The pixel vector must hold width * height * 4 bytes, as the rows are sliced from it without a
// check.
Bytes EncodePng(const RgbaImage& image) {
  // Scanlines with filter type 0 (none), then a zlib stream of stored blocks.
  Bytes raw;
  const size_t stride = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), image.rgba.begin() + static_cast<long>(y * stride),
               image.rgba.begin() + static_cast<long>((y + 1) * stride));
  }
  Bytes zlib{0x78, 0x01};
  size_t pos = 0;
  // A stored block's length field has 16 bits, hence the 65535 limit. A 256-pixel square has 256 *
  // 1025 = 262400 raw bytes: four full blocks and one of 260. Testing at the end gives even empty
  // data its one final block.
  do {
    size_t len = std::min<size_t>(raw.size() - pos, 65535);
    bool last = pos + len == raw.size();
    zlib.push_back(last ? 1 : 0);
    Put16(zlib, static_cast<uint32_t>(len));
    // The format repeats the length as its ones' complement, which decoders use to detect a
    // corrupt block.
    Put16(zlib, static_cast<uint32_t>(~len & 0xFFFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + len));
    pos += len;
  } while (pos < raw.size());
  Put32Be(zlib, Adler32(raw.data(), raw.size()));

  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Put32Be(ihdr, static_cast<uint32_t>(image.width));
  Put32Be(ihdr, static_cast<uint32_t>(image.height));
  ihdr.push_back(8);  // bit depth
  ihdr.push_back(6);  // colour type RGBA
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});
  return out;
}

namespace {

// The image as an icon directory's bitmap: a BITMAPINFOHEADER of twice the
// height (colours and mask), BGRA rows bottom-up, then the 1-bit mask, whose
// set bits are the fully transparent pixels.
Bytes IconBitmap(const RgbaImage& image) {
  const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
  // Mask rows are padded to 32 bits: a width of 48 needs (48 + 31) / 32 = 2 words, or 8 bytes.
  const uint32_t maskRowBytes = ((w + 31) / 32) * 4;
  Bytes out;
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h * 2);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);  // BI_RGB
  Put32(out, w * h * 4 + maskRowBytes * h);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  auto at = [&](uint32_t x, uint32_t y) { return image.rgba.data() + (static_cast<size_t>(y) * w + x) * 4; };
  // The decrement sits in the test because y is unsigned: the body sees h - 1 down to 0, whereas a
  // test for y >= 0 would always hold.
  for (uint32_t y = h; y-- > 0;) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = at(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  for (uint32_t y = h; y-- > 0;) {
    // The leftmost pixel takes the top bit of its byte, so x = 10 sets 0x20 in byte 1.
    Bytes row(maskRowBytes, 0);
    for (uint32_t x = 0; x < w; ++x)
      if (at(x, y)[3] == 0) row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

Bytes EncodeIco(const std::vector<RgbaImage>& images) {
  std::vector<Bytes> bodies;
  for (const RgbaImage& image : images)
    bodies.push_back(image.width >= 256 ? EncodePng(image) : IconBitmap(image));
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint32_t>(images.size()));
  // Bodies start after the 6-byte header and 16 bytes per entry, at 70 for four images. Each entry
  // then moves the offset on by its body's size, so the bodies must be appended in directory
  // order.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // A side of 256 is written as 0.
    out.push_back(static_cast<uint8_t>(images[i].width & 0xFF));
    out.push_back(static_cast<uint8_t>(images[i].height & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(bodies[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace artgen
