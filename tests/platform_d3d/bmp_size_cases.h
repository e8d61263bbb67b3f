// The bitmap sizes a texture load accepts and refuses, shared by the tests of
// both platforms' loaders: up to 4096 pixels a side loads; a header that
// states more, or no pixels at all, gives a failure and no texture.
#pragma once

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bmp_fixture.h"

struct SizeCase {
    const char* name;
    int width, height;  // as the header states them; a negative height is top-down
    bool withPixels;    // the file holds every pixel the header asks for
    bool loads;
};

inline void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

inline const SizeCase SIZE_CASES[] = {
    {"Widest", 4096, 1, true, true},
    {"TallestTopDown", 1, -4096, true, true},
    {"OneTooWide", 4097, 1, true, false},
    {"OneTooTall", 1, 4097, true, false},
    {"OneTooTallTopDown", 1, -4097, true, false},
    {"NoWidth", 0, 4, false, false},
    {"NoHeight", 4, 0, false, false},
    {"NegativeWidth", -4, 4, false, false},
    {"HundredThousandSquare", 100000, 100000, false, false},
    {"MostNegativeHeight", 4, INT_MIN, false, false},
    {"PixelsMissing", 4, 4, false, false},
};

// Writes the case's file: every pixel 0xFF336699, or the 54 bytes of a
// 24-bit header and nothing after them.
inline bool WriteSizeCaseFile(const std::string& path, const SizeCase& c) {
    if (c.withPixels) {
        const int rows = c.height < 0 ? -c.height : c.height;
        std::vector<uint32_t> pixels((size_t)c.width * rows, 0xFF336699);
        return WriteBmp(path, c.width, rows, pixels, c.height < 0);
    }
    std::vector<uint8_t> header(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = (v >> (8 * i)) & 0xFF;
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)c.width);
    put32(22, (uint32_t)c.height);
    header[26] = 1;
    header[28] = 24;
    return WriteBytes(path, header);
}
