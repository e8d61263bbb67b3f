// The pictures of the picture test: 8-bit RGB, read from and written to
// binary PPM (P6), which ImageMagick's import and convert also write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // row by row, three bytes a pixel
};

struct Rgb {
    int r, g, b;
};

// False, with the reason in *error, when the file is not a P6 of depth 255.
bool ReadPpm(const std::string& path, RgbImage* image, std::string* error);
bool WritePpm(const std::string& path, const RgbImage& image);

inline Rgb PixelAt(const RgbImage& image, int x, int y) {
    const uint8_t* p = &image.rgb[3 * ((size_t)y * image.width + x)];
    return {p[0], p[1], p[2]};
}

// The largest difference of the three channels.
int ChannelDistance(Rgb a, Rgb b);

// Ink of a text drawn in `color`: a pixel within half the range of that
// colour in every channel, which takes in thin strokes drawn dimmer than
// full colour and leaves out the faint rims. The backgrounds behind the
// texts are farther off; only the caption plates' rims and studs, beside
// their captions, come as near.
bool IsInk(Rgb pixel, Rgb color);

// "RRGGBB" in hexadecimal.
bool ParseColor(const std::string& text, Rgb* color);
