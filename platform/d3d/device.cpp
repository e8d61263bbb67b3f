// The device: the states it keeps, the scene, clearing, presentation and
// reset between windowed and full-screen display.
#include "d3d_log.h"
#include "d3d_objects.h"
#include "window_bridge.h"

#include <algorithm>
#include <cstring>

namespace d3d {

namespace {

// Marks a clear's key apart from any draw's (whose first word is a primitive type).
constexpr uint64_t CLEAR_KEY = ~0ull;

DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

Device::Device(SDL_Window* window_, SDL_Renderer* renderer_, SDL_Texture* backBuffer_,
               const D3DPRESENT_PARAMETERS& parameters_, bool vsync_)
    : window(window_), renderer(renderer_), backBuffer(backBuffer_), parameters(parameters_),
      vsync(vsync_) {
    SDL_RendererInfo info{};
    drawsInSoftware = SDL_GetRendererInfo(renderer, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderTarget(renderer, backBuffer);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SetDefaultStates();
    ApplyDisplayMode();
    SDL_AddEventWatch(WatchWindow, this);
}

Device::~Device() {
    SDL_DelEventWatch(WatchWindow, this);
    UnbindTextures();
    for (Texture* texture : textures) texture->Detach();
    for (Font* font : fonts) font->Detach();
    // Releasing the device also ends full-screen display.
    if (!parameters.Windowed) LeaveFullscreen();
    if (whiteTexel) SDL_DestroyTexture(whiteTexel);
    if (upscaled) SDL_DestroyTexture(upscaled);
    if (band) SDL_DestroyTexture(band);
    SDL_DestroyTexture(backBuffer);
    SDL_DestroyRenderer(renderer);
}

void Device::Unregister(Texture* texture) {
    textures.erase(std::remove(textures.begin(), textures.end(), texture), textures.end());
}

void Device::Unregister(Font* font) {
    fonts.erase(std::remove(fonts.begin(), fonts.end(), font), fonts.end());
}

// The states of a device just made or reset, as Direct3D defines them.
void Device::SetDefaultStates() {
    renderStates.fill(0);
    renderStates[D3DRS_ZENABLE] = parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    renderStates[D3DRS_FILLMODE] = 3;  // solid
    renderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates[D3DRS_LASTPIXEL] = TRUE;
    renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates[D3DRS_ZFUNC] = 4;      // less or equal
    renderStates[D3DRS_ALPHAFUNC] = 8;  // always
    renderStates[D3DRS_FOGSTART] = FloatBits(0.0f);
    renderStates[D3DRS_FOGEND] = FloatBits(1.0f);
    renderStates[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    renderStates[D3DRS_LIGHTING] = TRUE;
    renderStates[D3DRS_COLORVERTEX] = TRUE;

    for (int stage = 0; stage < STAGE_COUNT; ++stage) {
        auto& s = stageStates[stage];
        s.fill(0);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_ADDRESSU] = 1;  // wrap
        s[D3DTSS_ADDRESSV] = 1;
        s[D3DTSS_MAGFILTER] = 1;  // point
        s[D3DTSS_MINFILTER] = 1;
    }
    UnbindTextures();
    vertexShader = 0;
    viewport = D3DVIEWPORT8{0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    material = D3DMATERIAL8{};
    lights.clear();
    lightEnabled.clear();
    transforms.clear();
}

void Device::UnbindTextures() {
    for (auto& bound : boundTextures) {
        if (bound) bound->Release();
        bound = nullptr;
    }
}

// Full screen keeps the back buffer and shows it on the whole display
// (desktop full screen: the display mode is not changed). SDL takes the
// window for display-sized as soon as it asks the window manager; where
// none runs, or where it does not carry the request out, the picture would
// be drawn for a size the window never gets and come out cropped. There the
// window is made to cover the display by hand instead, and put back when
// the window returns.
void Device::ApplyDisplayMode() {
    bool fullscreen = coversDisplay || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!parameters.Windowed && !fullscreen) {
        if (PlatformLacksWindowManager(window)) {
            CoverDisplay();
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (!PlatformAwaitRequestedSize(window)) {
                SDL_SetWindowFullscreen(window, 0);
                CoverDisplay();
            }
        }
    } else if (parameters.Windowed && fullscreen) {
        LeaveFullscreen();
    }
}

void Device::CoverDisplay() {
    SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
    SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    coversDisplay = true;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
}

void Device::LeaveFullscreen() {
    if (coversDisplay) {
        coversDisplay = false;
        SDL_SetWindowSize(window, windowedPlace.w, windowedPlace.h);
        SDL_SetWindowPosition(window, windowedPlace.x, windowedPlace.y);
    } else {
        SDL_SetWindowFullscreen(window, 0);
    }
}

HRESULT Device::TestCooperativeLevel() {
    if (!lost) return D3D_OK;
    if (lostPolls > 0) {
        --lostPolls;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

void Device::LoseDisplay(int polls) {
    lost = true;
    lostPolls = polls;
}

// The renderer's textures are gone: nothing queued or remembered that draws
// with them may run. The back buffer is made again at once, the managed
// textures and the glyphs when next drawn, from the pixels kept here.
void Device::LoseRendererTextures() {
    for (Texture* texture : textures) texture->DropRendererCopies();
    for (Font* font : fonts) font->DropGlyphPictures();
    for (SDL_Texture** own : {&whiteTexel, &upscaled, &band}) {
        if (*own) SDL_DestroyTexture(*own);
        *own = nullptr;
    }
    upscaleHoldsShown = false;
    windowHoldsShown = false;
    StartNextFrame();
    shown.clear();
    shownVertices.clear();
    shownDraws.clear();
    shownDrawKeys.clear();
    frameTainted = true;
    shownValid = false;
    SDL_DestroyTexture(backBuffer);
    backBuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   (int)parameters.BackBufferWidth,
                                   (int)parameters.BackBufferHeight);
    SDL_SetRenderTarget(renderer, backBuffer);
    LoseDisplay(0);
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* newParameters) {
    if (!newParameters || inScene) return D3DERR_INVALIDCALL;
    ++resetAttempts;
    // A device whose display is still taken cannot be reset.
    if (lost && lostPolls > 0) return D3DERR_DEVICELOST;
    if (faults.resetFailures != 0) {
        if (faults.resetFailures > 0) --faults.resetFailures;
        return D3DERR_NOTAVAILABLE;
    }
    D3DPRESENT_PARAMETERS accepted = *newParameters;
    if (!accepted.hDeviceWindow) accepted.hDeviceWindow = parameters.hDeviceWindow;
    SDL_Window* newWindow = WindowOf(accepted, parameters.hDeviceWindow);
    if (newWindow != window || !ParametersAcceptable(accepted)) return D3DERR_INVALIDCALL;
    if (accepted.BackBufferWidth == 0) accepted.BackBufferWidth = parameters.BackBufferWidth;
    if (accepted.BackBufferHeight == 0) accepted.BackBufferHeight = parameters.BackBufferHeight;
    RunPendingCommands();
    shownValid = false;

    // (A back buffer lost with the renderer's textures and not made again is made here.)
    if (!backBuffer || accepted.BackBufferWidth != parameters.BackBufferWidth ||
        accepted.BackBufferHeight != parameters.BackBufferHeight) {
        SDL_Texture* resized =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              (int)accepted.BackBufferWidth, (int)accepted.BackBufferHeight);
        if (!resized) return D3DERR_OUTOFVIDEOMEMORY;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(backBuffer);
        backBuffer = resized;
        SDL_SetRenderTarget(renderer, backBuffer);
    }
    parameters = accepted;
    // Managed textures and fonts live on; every state goes back to its default.
    SetDefaultStates();
    ApplyDisplayMode();
    lost = false;
    ++resetCount;
    return D3D_OK;
}

HRESULT Device::BeginScene() {
    if (inScene) return D3DERR_INVALIDCALL;
    inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene) return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float,
                      DWORD) {
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    // Depth needs no buffer: quads are drawn at z 0 with depth writes off.
    if (!(flags & D3DCLEAR_TARGET)) return D3D_OK;
    // Cleared as at its place in the frame on screen: nothing to queue.
    const uint64_t key[] = {CLEAR_KEY, count, color};
    long replayed = 0;
    size_t rectBytes = count * sizeof(D3DRECT);
    if (Replay(key, sizeof key, rects, rectBytes, &replayed)) return D3D_OK;
    size_t before = frame.size();
    ClearTarget(count, rects, color);
    Remember(key, sizeof key, rects, rectBytes, before, D3D_OK);
    return D3D_OK;
}

void Device::ClearTarget(DWORD count, const D3DRECT* rects, D3DCOLOR color) {
    SDL_Color c = ColorOf(color);
    SDL_Rect view{(int)viewport.X, (int)viewport.Y, (int)viewport.Width, (int)viewport.Height};
    if (count == 0) {
        Fill(view, SDL_BLENDMODE_NONE, c);
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        SDL_Rect r{rects[i].x1, rects[i].y1, rects[i].x2 - rects[i].x1, rects[i].y2 - rects[i].y1};
        SDL_Rect clipped;
        if (SDL_IntersectRect(&r, &view, &clipped)) Fill(clipped, SDL_BLENDMODE_NONE, c);
    }
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    transforms[(DWORD)state] = *matrix;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* newViewport) {
    if (!newViewport) return D3DERR_INVALIDCALL;
    if (newViewport->X + newViewport->Width > parameters.BackBufferWidth ||
        newViewport->Y + newViewport->Height > parameters.BackBufferHeight)
        return D3DERR_INVALIDCALL;
    viewport = *newViewport;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* newMaterial) {
    if (!newMaterial) return D3DERR_INVALIDCALL;
    material = *newMaterial;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
    if (!light) return D3DERR_INVALIDCALL;
    lights[index] = *light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    if (!lights.count(index)) {
        // Enabling a light never set gives it the default: white, straight ahead.
        D3DLIGHT8 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
        light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
        lights[index] = light;
    }
    lightEnabled[index] = enable != FALSE;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if ((unsigned)state >= (unsigned)STATE_COUNT) return D3DERR_INVALIDCALL;
    renderStates[state] = value;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= (DWORD)STAGE_COUNT) return D3DERR_INVALIDCALL;
    // A bound texture is held, as Direct3D holds it.
    if (texture) texture->AddRef();
    if (boundTextures[stage]) boundTextures[stage]->Release();
    boundTextures[stage] = texture;
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= (DWORD)STAGE_COUNT || (unsigned)type >= (unsigned)STAGE_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD handle) {
    vertexShader = handle;
    return D3D_OK;
}

bool Device::ReadBackBuffer(std::vector<uint32_t>& argb, int* width, int* height) {
    RunPendingCommands();
    int w = (int)parameters.BackBufferWidth, h = (int)parameters.BackBufferHeight;
    argb.assign((size_t)w * h, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0)
        return false;
    if (parameters.BackBufferFormat != D3DFMT_A8R8G8B8 &&
        parameters.BackBufferFormat != D3DFMT_A1R5G5B5)
        for (uint32_t& p : argb) p |= 0xFF000000u;
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

}  // namespace d3d
