// Checks of a BMP file's header, and the colour key.
#include "bmp_file.h"

#include <cstdio>

namespace d3dx {

// Reads the size a BMP header states, judges whether it is acceptable, and clears keyed pixels
// once they are loaded. The path version reads at most 26 bytes and leaves the decoding to
// BmpStatedSize, so both apply the same length checks.
bool BmpHeaderSize(const char* path, int64_t* width, int64_t* height) {
    unsigned char h[26];
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    size_t got = std::fread(h, 1, sizeof h, file);
    std::fclose(file);
    return BmpStatedSize(h, got, width, height);
}

bool BmpStatedSize(const unsigned char* h, size_t size, int64_t* width, int64_t* height) {
    auto le16 = [&](int at) { return (uint32_t)h[at] | (uint32_t)h[at + 1] << 8; };
    auto le32 = [&](int at) { return le16(at) | le16(at + 2) << 16; };
    // The length is tested first so that no field is read past the end. A core header's fields end
    // at byte 22, the longer kind's at byte 26.
    if (size >= 22 && le32(14) == 12) {
        *width = le16(18);
        *height = le16(20);
        return true;
    }
    if (size < 26) return false;
    *width = (int32_t)le32(18);
    *height = (int32_t)le32(22);
    return true;
}

bool AcceptedImageSize(int64_t width, int64_t height) {
    // Heights from -4096 to 4096 pass, except 0.
    return width > 0 && width <= MAX_TEXTURE_SIZE && height != 0 && height <= MAX_TEXTURE_SIZE &&
           height >= -MAX_TEXTURE_SIZE;
}

void ApplyColorKey(uint32_t* argbPixels, int width, int height, size_t pitch, uint32_t colorKey) {
    if (colorKey == 0) return;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(argbPixels) +
                                                    (size_t)y * pitch);
        for (int x = 0; x < width; ++x)
            if (row[x] == colorKey) row[x] = 0x00000000u;
    }
}

}  // namespace d3dx
