// Small BMP files written by the tests themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A 24-bit bitmap of the pixels (0xAARRGGBB, alpha dropped), row by row from
// the top; stored bottom-up, or top-down with a negative height.
inline bool WriteBmp(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& pixels, bool topDown = false) {
    int rowBytes = (width * 3 + 3) / 4 * 4;
    uint32_t imageBytes = (uint32_t)(rowBytes * height);
    std::vector<uint8_t> file(54 + imageBytes, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, (uint32_t)file.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)(topDown ? -height : height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    for (int row = 0; row < height; ++row) {
        int stored = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[(size_t)row * width + x];
            size_t at = 54 + (size_t)stored * rowBytes + (size_t)x * 3;
            file[at] = p & 0xFF;
            file[at + 1] = (p >> 8) & 0xFF;
            file[at + 2] = (p >> 16) & 0xFF;
        }
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

// Arbitrary bytes, for files that are not bitmaps.
inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}
