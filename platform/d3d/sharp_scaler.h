// The back buffer scaled to its fitted picture as if enlarged by nearest to
// the largest whole multiple that fits and then filtered linearly to the
// rest, computed straight from the buffer's pixels. Each picture pixel's
// texels and weights depend on its own coordinates alone, so a part of the
// picture computed again is exactly that part of the whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace d3d {

class SharpScaler {
public:
    // The sizes of buffer and picture; true when they differ from the last.
    bool Fit(int bufferW, int bufferH, int pictureW, int pictureH);
    // The picture pixels whose value the buffer's pixels in `changed` enter.
    SDL_Rect Reach(const SDL_Rect& changed) const;
    // The picture's pixels in `area` from the buffer's (0xAARRGGBB, row by
    // row), written to `out` (the area's top-left pixel; `pitch` in bytes).
    void Scale(const uint32_t* buffer, const SDL_Rect& area, void* out, int pitch);

private:
    // The two texels a picture column (or row) mixes (the same one twice
    // inside a texel's block) and the weight of the second, in 256ths.
    struct Tap {
        int texel;
        int next;
        int weight;
    };
    static std::vector<Tap> Taps(int texels, int pictureSize);
    static void Span(const std::vector<Tap>& taps, int first, int last, int changedFirst,
                     int changedEnd, int* from, int* to);

    int bufferW = 0, bufferH = 0, pictureW = 0, pictureH = 0;
    std::vector<Tap> columns, rows;
    std::vector<uint32_t> filtered;  // buffer rows filtered across, for the area's columns
    std::vector<uint32_t> lefts, rights;  // one buffer row's texels for those columns
    std::vector<uint8_t> weights;         // theirs, for each channel
};

}  // namespace d3d
