// Reads what a screenshot shows, for the picture test's script:
//
//   picture_probe ink <p.ppm> X Y W H RRGGBB   pixels of ink of that colour in the rectangle
//   picture_probe lit <p.ppm> X Y W H          pixels whose brightest channel exceeds 48
//   picture_probe ripple <before.ppm> <p.ppm> CX CY
//                                              the ring (0..5) of the ripple centred on
//                                              (CX, CY) that p shows over `before`, -1 if none
//   picture_probe cell <p.ppm> X Y SIZE RRGGBB  "row column" (1..9) of the cell of the 9 x 9
//                                              grid of SIZE-pixel cells from (X, Y) holding the
//                                              most ink of that colour, "0 0" if none holds
//                                              more than an eighth of its pixels
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ppm_image.h"

namespace {

constexpr int LIT_LEVEL = 48;
// Ring k of the ripple is the square of side 16 (k + 1) about the centre.
constexpr int RING_COUNT = 6;
constexpr int RING_HALF_STEP = 8;
// What the ripple changes, not the odd level of a filtered edge.
constexpr int RIPPLE_CHANGE = 24;
constexpr int GRID_CELLS = 9;
// A frame drawn round a cell covers about a quarter of it; the odd rim of a
// text of another colour that passes for ink comes to far less.
constexpr int CELL_INK_SHARE = 8;

int Usage() {
    std::fprintf(stderr,
                 "usage: picture_probe ink <p.ppm> X Y W H RRGGBB | lit <p.ppm> X Y W H | "
                 "ripple <before.ppm> <p.ppm> CX CY | cell <p.ppm> X Y SIZE RRGGBB\n");
    return 2;
}

bool Load(const char* path, RgbImage* image) {
    std::string error;
    if (ReadPpm(path, image, &error)) return true;
    std::fprintf(stderr, "picture_probe: %s\n", error.c_str());
    return false;
}

template <typename Test>
long CountIn(const RgbImage& image, int x0, int y0, int w, int h, Test test) {
    long count = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x)
            if (test(PixelAt(image, x, y))) ++count;
    return count;
}

template <typename Test>
long CountIn(const RgbImage& image, char** rect, Test test) {
    return CountIn(image, std::atoi(rect[0]), std::atoi(rect[1]), std::atoi(rect[2]), std::atoi(rect[3]),
                   test);
}

// The smallest ring whose square holds every pixel the ripple changed.
int RippleRing(const RgbImage& before, const RgbImage& frame, int cx, int cy) {
    int reach = 0;  // half the side of the smallest centred square holding the changes
    int span = RING_COUNT * RING_HALF_STEP + RING_HALF_STEP;
    for (int y = std::max(0, cy - span); y < std::min(frame.height, cy + span); ++y)
        for (int x = std::max(0, cx - span); x < std::min(frame.width, cx + span); ++x) {
            if (ChannelDistance(PixelAt(before, x, y), PixelAt(frame, x, y)) <= RIPPLE_CHANGE) continue;
            int dx = x >= cx ? x - cx + 1 : cx - x;
            int dy = y >= cy ? y - cy + 1 : cy - y;
            reach = std::max(reach, std::max(dx, dy));
        }
    if (reach == 0) return -1;
    return std::min(RING_COUNT - 1, (reach + RING_HALF_STEP - 1) / RING_HALF_STEP - 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string op = argv[1];
    RgbImage image;
    if (op == "ink" && argc == 8) {
        Rgb color;
        if (!ParseColor(argv[7], &color)) return Usage();
        if (!Load(argv[2], &image)) return 1;
        std::printf("%ld\n", CountIn(image, argv + 3, [&](Rgb p) { return IsInk(p, color); }));
        return 0;
    }
    if (op == "lit" && argc == 7) {
        if (!Load(argv[2], &image)) return 1;
        std::printf("%ld\n", CountIn(image, argv + 3, [](Rgb p) {
                        return p.r > LIT_LEVEL || p.g > LIT_LEVEL || p.b > LIT_LEVEL;
                    }));
        return 0;
    }
    if (op == "ripple" && argc == 6) {
        RgbImage before;
        if (!Load(argv[2], &before) || !Load(argv[3], &image)) return 1;
        if (before.width != image.width || before.height != image.height) return Usage();
        std::printf("%d\n", RippleRing(before, image, std::atoi(argv[4]), std::atoi(argv[5])));
        return 0;
    }
    if (op == "cell" && argc == 7) {
        Rgb color;
        if (!ParseColor(argv[6], &color)) return Usage();
        if (!Load(argv[2], &image)) return 1;
        const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), size = std::atoi(argv[5]);
        long most = (long)size * size / CELL_INK_SHARE;
        int row = 0, column = 0;
        for (int r = 0; r < GRID_CELLS; ++r)
            for (int c = 0; c < GRID_CELLS; ++c) {
                long ink = CountIn(image, x0 + size * c, y0 + size * r, size, size,
                                   [&](Rgb p) { return IsInk(p, color); });
                if (ink > most) most = ink, row = r + 1, column = c + 1;
            }
        std::printf("%d %d\n", row, column);
        return 0;
    }
    return Usage();
}
