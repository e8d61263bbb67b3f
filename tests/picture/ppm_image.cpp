/*
 * Reads and writes 8-bit binary PPM pictures and compares their colours. ReadPpm takes the header
 * apart with the two helpers, which share the file position, and then reads the pixels in one
 * block from where the last number left it.
 */
#include "ppm_image.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Skips blanks and comments before a header field.
int NextHeaderChar(FILE* file) {
    int c = std::fgetc(file);
    while (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (c == '#')
            while (c != '\n' && c != EOF) c = std::fgetc(file);
        // Steps past the newline that ended a comment, or past a blank; at end of file it gives
        // EOF again, which ends the loop.
        c = std::fgetc(file);
    }
    return c;
}

bool ReadHeaderNumber(FILE* file, int* value) {
    int c = NextHeaderChar(file);
    if (c < '0' || c > '9') return false;
    *value = 0;
    while (c >= '0' && c <= '9') {
        *value = *value * 10 + (c - '0');
        // Checked after each digit, so the value cannot overflow an int: it is at most 100000
        // before the next digit, 1000009 after.
        if (*value > 100000) return false;
        c = std::fgetc(file);
    }
    return true;  // the one blank after the number is consumed
}

}  // namespace

// On failure `image` may already hold the new size or some of the pixels; use it only after true.
bool ReadPpm(const std::string& path, RgbImage* image, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    int maxValue = 0;
    if (std::fgetc(file.get()) != 'P' || std::fgetc(file.get()) != '6' ||
        !ReadHeaderNumber(file.get(), &image->width) || !ReadHeaderNumber(file.get(), &image->height) ||
        !ReadHeaderNumber(file.get(), &maxValue) || maxValue != 255) {
        *error = path + " is not an 8-bit binary PPM";
        return false;
    }
    // The cast comes first so that the whole product is computed in size_t.
    image->rgb.resize((size_t)3 * image->width * image->height);
    if (std::fread(image->rgb.data(), 1, image->rgb.size(), file.get()) != image->rgb.size()) {
        *error = path + " ends early";
        return false;
    }
    return true;
}

// The header states width and height as given, so rgb must hold 3 * width * height bytes.
bool WritePpm(const std::string& path, const RgbImage& image) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    std::fprintf(file.get(), "P6\n%d %d\n255\n", image.width, image.height);
    return std::fwrite(image.rgb.data(), 1, image.rgb.size(), file.get()) == image.rgb.size();
}

int ChannelDistance(Rgb a, Rgb b) {
    int d = std::abs(a.r - b.r);
    if (std::abs(a.g - b.g) > d) d = std::abs(a.g - b.g);
    if (std::abs(a.b - b.b) > d) d = std::abs(a.b - b.b);
    return d;
}

// The bound takes in half-blended rims: for white text on black, level 127 is ink (255 - 127 =
// 128) and 126 is not.
bool IsInk(Rgb pixel, Rgb color) { return ChannelDistance(pixel, color) <= 128; }

bool ParseColor(const std::string& text, Rgb* color) {
    if (text.size() != 6) return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0') return false;
    *color = {(int)(value >> 16) & 0xFF, (int)(value >> 8) & 0xFF, (int)value & 0xFF};
    return true;
}
