// Sharp scaling of the back buffer to the fitted picture, in integers.
#include "sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace d3d {

namespace {

constexpr int WEIGHT_ONE = 256;

// Two rows mixed channel by channel, in the vectoriser's 16-bit lanes: by
// one weight, or by a weight for each channel.
void MixRows(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t bytes, int weight) {
    uint16_t keep = (uint16_t)(WEIGHT_ONE - weight), take = (uint16_t)weight;
    for (size_t i = 0; i < bytes; ++i)
        out[i] = (uint8_t)((uint16_t)(a[i] * keep + b[i] * take + 0x80) >> 8);
}

void MixRows(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t bytes, const uint8_t* weights) {
    for (size_t i = 0; i < bytes; ++i) {
        uint16_t take = weights[i], keep = (uint16_t)(WEIGHT_ONE - take);
        out[i] = (uint8_t)((uint16_t)(a[i] * keep + b[i] * take + 0x80) >> 8);
    }
}

}  // namespace

// A picture pixel's centre, taken into the whole-multiple picture, falls
// between two of its pixels; the nearer texels of those two are mixed by
// the fraction between them. Inside one texel's block both are that texel.
std::vector<SharpScaler::Tap> SharpScaler::Taps(int texels, int pictureSize) {
    int factor = std::max(1, pictureSize / texels);
    long long enlarged = (long long)factor * texels;
    std::vector<Tap> taps((size_t)pictureSize);
    for (int i = 0; i < pictureSize; ++i) {
        // The centre at (i + 1/2) * enlarged / pictureSize - 1/2, in 256ths,
        // rounded down.
        long long over = ((2LL * i + 1) * enlarged - pictureSize) * WEIGHT_ONE;
        long long under = 2LL * pictureSize;
        long long fixed = over >= 0 ? over / under : -((-over + under - 1) / under);
        long long left = fixed >> 8;
        int fraction = (int)(fixed & 0xFF);
        if (left < 0) left = 0, fraction = 0;
        if (left >= enlarged - 1) left = enlarged - 1, fraction = 0;
        int texel = (int)(left / factor);
        int next = (int)((left + 1) / factor);
        int weight = next == texel ? 0 : fraction;
        taps[(size_t)i] = Tap{texel, weight ? next : texel, weight};
    }
    return taps;
}

bool SharpScaler::Fit(int bufferW_, int bufferH_, int pictureW_, int pictureH_) {
    if (bufferW_ == bufferW && bufferH_ == bufferH && pictureW_ == pictureW && pictureH_ == pictureH)
        return false;
    bufferW = bufferW_, bufferH = bufferH_, pictureW = pictureW_, pictureH = pictureH_;
    columns = Taps(bufferW, pictureW);
    rows = Taps(bufferH, pictureH);
    return true;
}

// The taps run forward, so the pixels that use a texel in the range lie in
// one run.
void SharpScaler::Span(const std::vector<Tap>& taps, int first, int last, int changedFirst,
                       int changedEnd, int* from, int* to) {
    *from = last, *to = first;
    for (int i = first; i < last; ++i) {
        const Tap& t = taps[(size_t)i];
        if (t.next < changedFirst || t.texel >= changedEnd) continue;
        *from = std::min(*from, i);
        *to = i + 1;
    }
}

SDL_Rect SharpScaler::Reach(const SDL_Rect& changed) const {
    int x0, x1, y0, y1;
    Span(columns, 0, pictureW, changed.x, changed.x + changed.w, &x0, &x1);
    Span(rows, 0, pictureH, changed.y, changed.y + changed.h, &y0, &y1);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Across first, for each buffer row the area uses, then down.
void SharpScaler::Scale(const uint32_t* buffer, const SDL_Rect& area, void* out, int pitch) {
    if (area.w <= 0 || area.h <= 0) return;
    int firstRow = rows[(size_t)area.y].texel;
    int lastRow = rows[(size_t)(area.y + area.h - 1)].next;
    size_t width = (size_t)area.w;
    filtered.resize((size_t)(lastRow - firstRow + 1) * width);
    lefts.resize(width), rights.resize(width), weights.resize(width * 4);
    for (size_t x = 0; x < width; ++x)
        std::memset(&weights[x * 4], columns[(size_t)area.x + x].weight, 4);
    for (int r = firstRow; r <= lastRow; ++r) {
        const uint32_t* source = buffer + (size_t)r * bufferW;
        for (size_t x = 0; x < width; ++x) {
            const Tap& t = columns[(size_t)area.x + x];
            lefts[x] = source[t.texel];
            rights[x] = source[t.next];
        }
        uint32_t* across = filtered.data() + (size_t)(r - firstRow) * width;
        MixRows(reinterpret_cast<const uint8_t*>(lefts.data()),
                reinterpret_cast<const uint8_t*>(rights.data()),
                reinterpret_cast<uint8_t*>(across), width * 4, weights.data());
    }
    for (int y = 0; y < area.h; ++y) {
        const Tap& t = rows[(size_t)(area.y + y)];
        const uint32_t* top = filtered.data() + (size_t)(t.texel - firstRow) * width;
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + (size_t)y * pitch);
        if (!t.weight) {
            std::memcpy(row, top, width * sizeof *row);
            continue;
        }
        const uint32_t* bottom = filtered.data() + (size_t)(t.next - firstRow) * width;
        MixRows(reinterpret_cast<const uint8_t*>(top), reinterpret_cast<const uint8_t*>(bottom),
                reinterpret_cast<uint8_t*>(row), width * sizeof *row, t.weight);
    }
}

}  // namespace d3d
