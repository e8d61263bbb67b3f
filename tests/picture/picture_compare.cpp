// Compares the Windows and the Linux picture of one screen:
//
//   picture_compare <screen> <windows.ppm> <linux.ppm> [text:X,Y,RRGGBB]...
//                   [skip:X,Y,W,H]... [diff:<out.ppm>]
//
// Each text:X,Y,RRGGBB[,RIGHT] is a DrawTextAt call of the screen: its text's
// top-left corner and colour, and for a text set on a picture with bright
// parts beside it (a caption plate's rim) the last column its ink is looked
// for in; each skip:X,Y,W,H a rectangle whose pixels are counted
// apart (where the ripple's edge falls). Outside the texts' rectangles (and the skipped ones) no
// pixel may differ by more than TOLERANCE in a channel; inside, each text's
// ink must have the same bounding box within INK_SLACK pixels on every side.
// Prints the figures either way; the exit status is 1 when a bound is broken.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ppm_image.h"

namespace {

constexpr int TOLERANCE = 3;
constexpr int INK_SLACK = 1;
// The font's cell is 16 pixels high. Ink is looked for from two pixels left
// of the corner and one above and below the cell, for the soft rims; the
// rectangle reaches six pixels right of the ink, as a thin stroke at the end
// of a line may be all rim.
constexpr int CELL_HEIGHT = 16;
constexpr int MARGIN_Y = 1;
constexpr int MARGIN_X = 2;
constexpr int MARGIN_RIGHT = 6;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool Empty() const { return right < left; }
};

struct Text {
    int x = 0, y = 0;
    Rgb color{};
    int lastColumn = -1;  // none given
    Box search;           // where its ink is looked for
    Box ink[2];           // in the Windows and the Linux picture
    Box rect;             // the rectangle that counts as the text's
};

void Include(Box* box, int x, int y) {
    if (box->Empty()) {
        *box = {x, y, x, y};
        return;
    }
    if (x < box->left) box->left = x;
    if (x > box->right) box->right = x;
    if (y < box->top) box->top = y;
    if (y > box->bottom) box->bottom = y;
}

bool Inside(const Box& box, int x, int y) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

std::string Describe(const Box& box) {
    if (box.Empty()) return "no ink";
    char text[64];
    std::snprintf(text, sizeof text, "x %d..%d y %d..%d", box.left, box.right, box.top, box.bottom);
    return text;
}

bool ParseInts(const std::string& text, std::vector<int>* values) {
    values->clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        long value = std::strtol(field.c_str(), &end, 10);
        if (field.empty() || *end != '\0') return false;
        values->push_back((int)value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

bool ParseText(const std::string& spec, Text* text) {
    size_t colorAt = 0;
    for (int commas = 0; commas < 2; ++commas) {
        colorAt = spec.find(',', colorAt);
        if (colorAt == std::string::npos) return false;
        ++colorAt;
    }
    std::vector<int> xy, last;
    size_t lastAt = spec.find(',', colorAt);
    if (!ParseInts(spec.substr(0, colorAt - 1), &xy) || xy.size() != 2 ||
        !ParseColor(spec.substr(colorAt, lastAt == std::string::npos ? std::string::npos : lastAt - colorAt),
                    &text->color))
        return false;
    text->x = xy[0];
    text->y = xy[1];
    if (lastAt == std::string::npos) return true;
    if (!ParseInts(spec.substr(lastAt + 1), &last) || last.size() != 1) return false;
    text->lastColumn = last[0];
    return true;
}

// A text's ink is looked for from its corner along its cell's rows, up to the
// next text that starts to the right of it on the same rows, and not in the
// cell of a text just above or below it.
void SetSearchAreas(std::vector<Text>* texts, int width, int height) {
    for (Text& t : *texts) {
        int right = t.lastColumn >= 0 ? std::min(width - 1, t.lastColumn) : width - 1;
        for (const Text& u : *texts)
            if (u.x > t.x && std::abs(u.y - t.y) < CELL_HEIGHT) right = std::min(right, u.x - MARGIN_X - 1);
        t.search = {std::max(0, t.x - MARGIN_X), std::max(0, t.y - MARGIN_Y), right,
                    std::min(height - 1, t.y + CELL_HEIGHT - 1 + MARGIN_Y)};
    }
    for (Text& t : *texts)
        for (const Text& u : *texts) {
            bool sideBySide = u.search.left <= t.search.right && t.search.left <= u.search.right;
            if (!sideBySide || &t == &u) continue;
            if (u.y > t.y && u.y <= t.search.bottom) t.search.bottom = u.y - 1;
            if (u.y < t.y && u.y + CELL_HEIGHT > t.search.top) t.search.top = u.y + CELL_HEIGHT;
        }
}

Box FindInk(const RgbImage& image, const Text& text) {
    Box ink;
    for (int y = text.search.top; y <= text.search.bottom; ++y)
        for (int x = text.search.left; x <= text.search.right; ++x)
            if (IsInk(PixelAt(image, x, y), text.color)) Include(&ink, x, y);
    return ink;
}

bool InkAgrees(const Box& a, const Box& b) {
    return !a.Empty() && !b.Empty() && std::abs(a.left - b.left) <= INK_SLACK &&
           std::abs(a.right - b.right) <= INK_SLACK && std::abs(a.top - b.top) <= INK_SLACK &&
           std::abs(a.bottom - b.bottom) <= INK_SLACK;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: picture_compare <screen> <windows.ppm> <linux.ppm> [text:X,Y,RRGGBB]... "
                 "[skip:X,Y,W,H]... [diff:<out.ppm>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string screen = argv[1];
    RgbImage pictures[2];
    std::string error;
    for (int i = 0; i < 2; ++i)
        if (!ReadPpm(argv[2 + i], &pictures[i], &error)) {
            std::fprintf(stderr, "FAIL: %s: %s\n", screen.c_str(), error.c_str());
            return 1;
        }
    const int width = pictures[0].width, height = pictures[0].height;
    if (pictures[1].width != width || pictures[1].height != height) {
        std::fprintf(stderr, "FAIL: %s: the pictures are %dx%d and %dx%d\n", screen.c_str(), width, height,
                     pictures[1].width, pictures[1].height);
        return 1;
    }

    std::vector<Text> texts;
    std::vector<Box> skipped;
    std::string diffPath;
    for (int i = 4; i < argc; ++i) {
        std::string arg = argv[i];
        std::vector<int> v;
        Text text;
        if (arg.rfind("text:", 0) == 0 && ParseText(arg.substr(5), &text)) {
            texts.push_back(text);
        } else if (arg.rfind("skip:", 0) == 0 && ParseInts(arg.substr(5), &v) && v.size() == 4) {
            skipped.push_back({v[0], v[1], v[0] + v[2] - 1, v[1] + v[3] - 1});
        } else if (arg.rfind("diff:", 0) == 0) {
            diffPath = arg.substr(5);
        } else {
            return Usage();
        }
    }

    SetSearchAreas(&texts, width, height);
    for (Text& t : texts) {
        for (int i = 0; i < 2; ++i) t.ink[i] = FindInk(pictures[i], t);
        int right = std::max(t.ink[0].right, t.ink[1].right);
        t.rect = {t.search.left, t.search.top, std::min(width - 1, right + MARGIN_RIGHT), t.search.bottom};
    }

    // Every pixel that differs, by where it lies; the diff picture shows them:
    // red outside the texts, yellow inside, grey where skipped.
    long outside = 0, inside = 0, inSkipped = 0;
    Box outsideBox;
    RgbImage diff{width, height, std::vector<uint8_t>(pictures[0].rgb.size(), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (ChannelDistance(PixelAt(pictures[0], x, y), PixelAt(pictures[1], x, y)) <= TOLERANCE) continue;
            bool inText = false, skip = false;
            for (const Text& t : texts) inText = inText || Inside(t.rect, x, y);
            for (const Box& s : skipped) skip = skip || Inside(s, x, y);
            uint8_t* mark = &diff.rgb[3 * ((size_t)y * width + x)];
            if (inText) {
                ++inside;
                mark[0] = mark[1] = 255;
            } else if (skip) {
                ++inSkipped;
                mark[0] = mark[1] = mark[2] = 128;
            } else {
                ++outside;
                mark[0] = 255;
                Include(&outsideBox, x, y);
            }
        }
    if (!diffPath.empty()) WritePpm(diffPath, diff);

    std::printf("%s: %ld pixels differ by more than %d outside the texts", screen.c_str(), outside, TOLERANCE);
    if (outside > 0) std::printf(" (within %s)", Describe(outsideBox).c_str());
    std::printf(", %ld inside the texts", inside);
    if (!skipped.empty()) std::printf(", %ld where the ripple's edge falls (not counted)", inSkipped);
    std::printf("\n");
    std::vector<std::string> failures;
    if (outside > 0)
        failures.push_back(std::to_string(outside) + " pixels outside the texts differ by more than " +
                           std::to_string(TOLERANCE));
    for (const Text& t : texts) {
        bool agrees = InkAgrees(t.ink[0], t.ink[1]);
        std::printf("  text at (%d, %d): ink Windows %s, Linux %s%s\n", t.x, t.y, Describe(t.ink[0]).c_str(),
                    Describe(t.ink[1]).c_str(), agrees ? "" : "  <- differs");
        if (t.ink[0].Empty() && t.ink[1].Empty())
            failures.push_back("no ink of the text at (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                               ") in either picture");
        else if (!agrees)
            failures.push_back("the ink of the text at (" + std::to_string(t.x) + ", " + std::to_string(t.y) +
                               ") differs by more than " + std::to_string(INK_SLACK) + " pixel");
    }
    for (const std::string& f : failures) std::printf("  FAIL: %s: %s\n", screen.c_str(), f.c_str());
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
