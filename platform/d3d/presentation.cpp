// Presentation: the back buffer shown on the window, scaled to fit it. A
// frame that repeats the one on screen is neither drawn nor shown again; the
// wait for the display's next refresh (frame_pacing.cpp) is the same.
#include "d3d_objects.h"

namespace d3d {

namespace {

// The largest picture of the buffer's aspect that fits the output, centred.
SDL_Rect FittedPicture(int outW, int outH, int bufW, int bufH) {
    SDL_Rect dest{0, 0, bufW, bufH};
    if (outW <= 0 || outH <= 0 || (outW == bufW && outH == bufH)) return dest;
    if ((long long)outW * bufH <= (long long)outH * bufW) {
        dest.w = outW;
        dest.h = (int)((long long)outW * bufH / bufW);
    } else {
        dest.h = outH;
        dest.w = (int)((long long)outH * bufW / bufH);
    }
    dest.x = (outW - dest.w) / 2;
    dest.y = (outH - dest.h) / 2;
    return dest;
}

}  // namespace

// Whatever may have spoilt or resized what the window shows.
int SDLCALL Device::WatchWindow(void* data, SDL_Event* event) {
    Device* device = static_cast<Device*>(data);
    switch (event->type) {
        case SDL_WINDOWEVENT:
            if (event->window.windowID != SDL_GetWindowID(device->window)) break;
            switch (event->window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: device->WindowNeedsDrawing(); break;
                default: break;
            }
            break;
        case SDL_DISPLAYEVENT:
        case SDL_RENDER_TARGETS_RESET: device->WindowNeedsDrawing(); break;
        case SDL_RENDER_DEVICE_RESET: device->LoseRendererTextures(); break;
        default: break;
    }
    return 0;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
    if (lost) {
        // Nothing of a lost device's frame reaches the window.
        StartNextFrame();
        frameTainted = true;
        ++presentCount;
        return D3DERR_DEVICELOST;
    }
    int outW = 0, outH = 0;
    SDL_GetWindowSizeInPixels(window, &outW, &outH);
    bool shows = !FrameRepeatsShown(outW, outH);
    if (shows) {
        RunPendingCommands();
        bool known = ChangedParts(&changedParts);
        bool showed = ShowBackBuffer(known ? &changedParts : nullptr);
        ++picturesShown;
        // A picture that could not be shown is drawn whole next time.
        shownValid = showed && FrameStartsCleared() && !frameTainted;
        shownW = outW;
        shownH = outH;
        std::swap(frame, shown);
        std::swap(frameVertices, shownVertices);
        std::swap(frameDraws, shownDraws);
        std::swap(frameDrawKeys, shownDrawKeys);
    }
    StartNextFrame();
    PaceFrame(shows);
    ++presentCount;
    if (faults.presentHook) faults.presentHook();
    return D3D_OK;
}

// Forgets the frame drawn so far: the next draws begin a new one.
void Device::StartNextFrame() {
    frame.clear();
    frameVertices.clear();
    frameDraws.clear();
    frameDrawKeys.clear();
    commandsDone = 0;
    matchedDraws = 0;
    diverged = false;
    frameTainted = false;
}

// The back buffer on the window's whole drawable area, its aspect kept (1:1
// for a 640 x 480 client area). Enlarged by a whole factor it is copied
// texel for texel; by any other it is first enlarged by the largest whole
// factor that fits and then filtered to the rest, so that every line of the
// buffer keeps the same weight on screen wherever it falls. The enlarged
// picture is kept: where only part of the buffer has changed since the
// picture on screen (the parts `changed`, when known), only that part is
// enlarged again, texel for texel as the whole would be. SDL's software
// renderer gets the same picture from a scaler of our own instead (its
// linear filter could not redo a part as the whole would be). False when
// nothing could be shown.
bool Device::ShowBackBuffer(const std::vector<SDL_Rect>* changed) {
    SDL_SetRenderTarget(renderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);  // the window's, with no target
    int bufW = (int)parameters.BackBufferWidth, bufH = (int)parameters.BackBufferHeight;
    SDL_Rect dest = FittedPicture(outW, outH, bufW, bufH);
    int factor = std::min(dest.w / bufW, dest.h / bufH);
    bool whole = dest.w == factor * bufW && dest.h == factor * bufH;
    if (drawsInSoftware) return ShowDrawnInSoftware(changed, outW, outH, dest, whole);
    SDL_Rect area{};  // all the changed parts in one rectangle
    if (changed)
        for (const SDL_Rect& part : *changed) area = Unite(area, part);
    SDL_Texture* picture = backBuffer;
    bool upscaledNow = false;
    if (!whole && factor >= 1) {
        const Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        int w = 0, h = 0;
        Uint32 had = 0;
        if (upscaled) SDL_QueryTexture(upscaled, &had, nullptr, &w, &h);
        if (!upscaled || w != factor * bufW || h != factor * bufH || had != format) {
            if (upscaled) SDL_DestroyTexture(upscaled);
            upscaleHoldsShown = false;
            upscaled = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, factor * bufW,
                                         factor * bufH);
        }
        if (upscaled) {
            SDL_SetRenderTarget(renderer, upscaled);
            SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
            if (changed && upscaleHoldsShown) {
                if (!SDL_RectEmpty(&area)) {
                    SDL_Rect to{area.x * factor, area.y * factor, area.w * factor,
                                area.h * factor};
                    SDL_RenderCopy(renderer, backBuffer, &area, &to);
                    pixelsUpscaled += (long)to.w * to.h;
                }
            } else {
                SDL_RenderCopy(renderer, backBuffer, nullptr, nullptr);
                pixelsUpscaled += (long)factor * bufW * factor * bufH;
            }
            SDL_SetTextureScaleMode(upscaled, SDL_ScaleModeLinear);
            picture = upscaled;
            upscaledNow = true;
        }
    }
    upscaleHoldsShown = upscaledNow;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, picture, nullptr, &dest);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, backBuffer);
    return true;
}

}  // namespace d3d
