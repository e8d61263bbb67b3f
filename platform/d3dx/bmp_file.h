// What D3DX checks of a BMP file before it reads the pixels, and the colour
// key it applies after: the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

// The widest and tallest texture a device takes, as the cards of its day did.
// A header that claims more is refused before anything is allocated for it: a
// file of a few dozen bytes could otherwise ask for gigabytes of pixels.
constexpr int64_t MAX_TEXTURE_SIZE = 4096;

// The image size a BMP header states: 16-bit fields after a 12-byte core
// header, 32-bit ones after any other (a negative height for top-down rows).
// False when the file cannot be opened or is too short to hold them.
bool BmpHeaderSize(const char* path, int64_t* width, int64_t* height);
// The same, from the first `size` bytes of a file already read.
bool BmpStatedSize(const unsigned char* bytes, size_t size, int64_t* width, int64_t* height);

// Whether a stated size is one a texture is made for: 1 to MAX_TEXTURE_SIZE
// wide, and as many rows either way up.
bool AcceptedImageSize(int64_t width, int64_t height);

// Key 0 means no colour key; otherwise the key's exact pixels (alpha
// included) become transparent black. pitch is the bytes from row to row.
void ApplyColorKey(uint32_t* argbPixels, int width, int height, size_t pitch, uint32_t colorKey);

}  // namespace d3dx
