// The back buffer shown with SDL's software renderer, which draws on the
// window's own surface: what that surface shows stays between frames, so a
// frame that changed part of the buffer redoes, copies and pushes only the
// part of the picture those pixels reach.
#include "d3d_objects.h"

namespace d3d {

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Formats the window surface takes with a plain copy of its rows.
bool CopiesStraight(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

// Whole multiples are copied texel for texel; any other size is scaled by
// the sharp scaler into `fitted` and copied from there.
void Device::ShowDrawnInSoftware(const SDL_Rect* changed, int outW, int outH, const SDL_Rect& dest,
                                 bool whole) {
    int bufW = (int)parameters.BackBufferWidth, bufH = (int)parameters.BackBufferHeight;
    SDL_Rect buffer{0, 0, bufW, bufH};
    bool again = !changed || !windowHoldsShown || !SameRect(dest, shownPlace) ||
                 shownWindow.x != outW || shownWindow.y != outH;
    windowHoldsShown = false;
    SDL_Rect area = again ? buffer : *changed;
    SDL_Rect onWindow{};
    if (whole) {
        int factor = dest.w / bufW;
        SDL_SetRenderTarget(renderer, nullptr);
        if (again) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        onWindow = SDL_Rect{dest.x + area.x * factor, dest.y + area.y * factor, area.w * factor,
                            area.h * factor};
        SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
        if (!SDL_RectEmpty(&area)) SDL_RenderCopy(renderer, backBuffer, &area, &onWindow);
        pixelsUpscaled += (long)onWindow.w * onWindow.h;
    } else {
        bool refitted = sharp.Fit(bufW, bufH, dest.w, dest.h);
        if (MakeFittedTexture(dest) || refitted || scaledFrom.size() != (size_t)bufW * bufH) {
            again = true;
            area = buffer;
            scaledFrom.assign((size_t)bufW * bufH, 0);
        }
        // The software renderer's read is a copy of the rectangle.
        SDL_SetRenderTarget(renderer, backBuffer);
        if (!fitted || (!SDL_RectEmpty(&area) &&
                        SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888,
                                             scaledFrom.data() + (size_t)area.y * bufW + area.x,
                                             bufW * (int)sizeof(uint32_t)) != 0))
            return;  // shown whole once it can be
        SDL_Rect part = sharp.Reach(area);
        if (!SDL_RectEmpty(&part)) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(fitted, &part, &pixels, &pitch) != 0) return;
            sharp.Scale(scaledFrom.data(), part, pixels, pitch);
            SDL_UnlockTexture(fitted);
            pixelsUpscaled += (long)part.w * part.h;
        }
        SDL_SetRenderTarget(renderer, nullptr);
        if (again) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        onWindow = SDL_Rect{dest.x + part.x, dest.y + part.y, part.w, part.h};
        if (!SDL_RectEmpty(&part)) SDL_RenderCopy(renderer, fitted, &part, &onWindow);
    }
    if (again) onWindow = SDL_Rect{0, 0, outW, outH};
    PushToWindow(onWindow, again);
    SDL_SetRenderTarget(renderer, backBuffer);
    windowHoldsShown = true;
    shownPlace = dest;
    shownWindow = SDL_Point{outW, outH};
}

// The fitted picture's texture, made again when the size or the window's
// format changed; true when it was.
bool Device::MakeFittedTexture(const SDL_Rect& dest) {
    Uint32 format = SDL_GetWindowPixelFormat(window);
    if (!CopiesStraight(format)) format = SDL_PIXELFORMAT_ARGB8888;
    int w = 0, h = 0;
    Uint32 had = 0;
    if (fitted) SDL_QueryTexture(fitted, &had, nullptr, &w, &h);
    if (fitted && w == dest.w && h == dest.h && had == format) return false;
    if (fitted) SDL_DestroyTexture(fitted);
    fitted = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, dest.w, dest.h);
    if (fitted) SDL_SetTextureBlendMode(fitted, SDL_BLENDMODE_NONE);
    return true;
}

// The renderer's present pushes the whole window surface to the display;
// a picture changed in part pushes only that part of the same surface. Once
// the surface is no longer valid (the window resized), the whole is.
void Device::PushToWindow(const SDL_Rect& area, bool wholeWindow) {
    if (!wholeWindow) {
        if (SDL_RectEmpty(&area)) return;
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(window, &area, 1) == 0) return;
    }
    SDL_RenderPresent(renderer);
}

}  // namespace d3d
