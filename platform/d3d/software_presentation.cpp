// The back buffer shown with SDL's software renderer, which draws on the
// window's own surface: what that surface shows stays between frames, so a
// frame that changed part of the buffer redoes, copies and pushes only the
// part of the picture those pixels reach.
#include "d3d_objects.h"

#include <algorithm>

namespace d3d {

namespace {

// Rows of the picture scaled and copied at a time.
constexpr int BAND_ROWS = 64;

// Formats the window surface takes with a plain copy of its rows.
bool CopiesStraight(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

// Whole multiples are copied texel for texel; any other size is scaled by
// the sharp scaler from a copy of the buffer's pixels kept with the picture.
// Each part of the buffer that changed is drawn and pushed again on its
// own; the letterbox is cleared only when the whole window is drawn.
bool Device::ShowDrawnInSoftware(const std::vector<SDL_Rect>* changed, int outW, int outH,
                                 const SDL_Rect& dest, bool whole) {
    int bufW = (int)parameters.BackBufferWidth, bufH = (int)parameters.BackBufferHeight;
    SDL_Rect buffer{0, 0, bufW, bufH};
    bool again = !changed || !windowHoldsShown || !SDL_RectEquals(&dest, &shownPlace) ||
                 shownWindow.x != outW || shownWindow.y != outH;
    windowHoldsShown = false;
    std::vector<SDL_Rect> parts;
    if (!whole && (sharp.Fit(bufW, bufH, dest.w, dest.h) || scaledFrom.size() != (size_t)bufW * bufH)) {
        again = true;
        scaledFrom.assign((size_t)bufW * bufH, 0);
    }
    if (again)
        parts.assign(1, buffer);
    else
        parts = *changed;
    if (!whole) {
        // Every part is read before any is scaled: the filter reaches
        // across a part's edge. The software renderer's read is a copy.
        SDL_SetRenderTarget(renderer, backBuffer);
        if (!MakeBandTexture(dest.w)) return false;
        for (const SDL_Rect& part : parts)
            if (SDL_RenderReadPixels(renderer, &part, SDL_PIXELFORMAT_ARGB8888,
                                     scaledFrom.data() + (size_t)part.y * bufW + part.x,
                                     bufW * (int)sizeof(uint32_t)) != 0)
                return false;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    if (again) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    std::vector<SDL_Rect> drawn;
    for (const SDL_Rect& part : parts) {
        SDL_Rect to{};
        if (whole) {
            int factor = dest.w / bufW;
            to = SDL_Rect{dest.x + part.x * factor, dest.y + part.y * factor, part.w * factor,
                          part.h * factor};
            SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, backBuffer, &part, &to);
        } else {
            SDL_Rect from = sharp.Reach(part);
            if (SDL_RectEmpty(&from)) continue;
            to = SDL_Rect{dest.x + from.x, dest.y + from.y, from.w, from.h};
            ScaleInBands(from, dest);
        }
        pixelsUpscaled += (long)to.w * to.h;
        drawn.push_back(to);
    }
    PushToWindow(drawn, again);
    SDL_SetRenderTarget(renderer, backBuffer);
    windowHoldsShown = true;
    shownPlace = dest;
    shownWindow = SDL_Point{outW, outH};
    return true;
}

// The part `from` of the fitted picture (at `dest` on the window), scaled a
// band of rows at a time into a texture that size and copied to the window:
// the window's surface is what keeps the picture. Locking the band again
// first runs the copy queued from it.
void Device::ScaleInBands(const SDL_Rect& from, const SDL_Rect& dest) {
    for (int y = from.y; y < from.y + from.h; y += BAND_ROWS) {
        SDL_Rect part{from.x, y, from.w, std::min(BAND_ROWS, from.y + from.h - y)};
        SDL_Rect inBand{0, 0, part.w, part.h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(band, &inBand, &pixels, &pitch) != 0) return;
        sharp.Scale(scaledFrom.data(), part, pixels, pitch);
        SDL_UnlockTexture(band);
        SDL_Rect to{dest.x + part.x, dest.y + part.y, part.w, part.h};
        SDL_RenderCopy(renderer, band, &inBand, &to);
    }
}

// The band's texture, made again for another width or window format.
bool Device::MakeBandTexture(int width) {
    Uint32 format = SDL_GetWindowPixelFormat(window);
    if (!CopiesStraight(format)) format = SDL_PIXELFORMAT_ARGB8888;
    int w = 0;
    Uint32 had = 0;
    if (band) SDL_QueryTexture(band, &had, nullptr, &w, nullptr);
    if (band && w == width && had == format) return true;
    if (band) SDL_DestroyTexture(band);
    band = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, BAND_ROWS);
    if (band) SDL_SetTextureBlendMode(band, SDL_BLENDMODE_NONE);
    return band != nullptr;
}

// The renderer's present pushes the whole window surface to the display;
// a picture changed in parts pushes only those parts of the same surface.
// Once the surface is no longer valid (the window resized), the whole is.
void Device::PushToWindow(const std::vector<SDL_Rect>& areas, bool wholeWindow) {
    if (!wholeWindow) {
        if (areas.empty()) return;
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(window, areas.data(), (int)areas.size()) == 0) return;
    }
    SDL_RenderPresent(renderer);
}

}  // namespace d3d
