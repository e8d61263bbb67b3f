// The Direct3D object: the desktop's display mode and device creation on an
// SDL renderer for the window.
#include "d3d_log.h"
#include "d3d_objects.h"
#include "window_bridge.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace d3d {

int liveObjects = 0;
// Overrides that the functions below consult. direct3dCreate, displayMode and createDevice make a
// call fail, while displayFormat and displayRefreshRate replace what SDL reports about the
// desktop.
Faults faults;

namespace {

D3DFORMAT FormatOfSdl(Uint32 format) {
    switch (format) {
        case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
        case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
        case SDL_PIXELFORMAT_RGB24:
        case SDL_PIXELFORMAT_BGR24: return D3DFMT_R8G8B8;
        default: return D3DFMT_X8R8G8B8;  // every 32-bit desktop
    }
}

bool IsDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// Keeps just the vertex processing bits, so other creation flags don't matter to the comparisons
// below: 0x42 (hardware plus FPU preserve) becomes 0x40. The result can still be zero or hold
// several bits; MakeDevice rejects both.
DWORD VertexProcessing(DWORD behaviour) {
    return behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                        D3DCREATE_MIXED_VERTEXPROCESSING);
}

// Matches on device type and vertex processing together, so one combination can be refused while
// the next one a program falls back to succeeds.
bool InjectedCreateFailure(D3DDEVTYPE type, DWORD behaviour) {
    auto wanted = std::make_pair(type, VertexProcessing(behaviour));
    return std::find(faults.createDevice.begin(), faults.createDevice.end(), wanted) !=
           faults.createDevice.end();
}

// An OpenGL renderer whose driver draws on the processor (llvmpipe and the like).
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The six-character prefix also lets "opengles" and "opengles2" through. Other renderers stop
    // here, because glGetString needs the OpenGL context such a renderer has made.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    typedef const unsigned char* (*GetString)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    std::string text = reinterpret_cast<const char*>(name);
    // Searched as substrings, since drivers add versions and other details around these names.
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

HRESULT MakeDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                   D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
    // Checked before the first write through device. From the next line on, a failed call leaves
    // the caller with a null device.
    if (!device || !parameters || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF && type != D3DDEVTYPE_SW)
        return D3DERR_INVALIDCALL;
    DWORD processing = VertexProcessing(behaviour);
    // Compared for equality, so exactly one of the three flags must be set: 0 fails, and so does
    // 0x60 (software and hardware together).
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    // Comes after the argument checks, so a malformed call still reports D3DERR_INVALIDCALL even
    // when its combination is set to fail.
    if (InjectedCreateFailure(type, behaviour)) return D3DERR_NOTAVAILABLE;

    // Defaults are filled into a copy. The caller's structure stays as it was passed, and the new
    // Device receives the completed one.
    D3DPRESENT_PARAMETERS accepted = *parameters;
    if (!accepted.hDeviceWindow) accepted.hDeviceWindow = focusWindow;
    SDL_Window* window = WindowOf(accepted, focusWindow);
    // Must run before the zero sizes are filled in: a full-screen request with a zero size is
    // refused here, so only windowed ones take their size from the window.
    if (!window || !ParametersAcceptable(accepted)) return D3DERR_INVALIDCALL;
    if (accepted.BackBufferWidth == 0 || accepted.BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Each dimension is filled on its own: 800 x 0 in a 640 x 480 window becomes 800 x 480. At
        // least 1, because SDL creates no texture of zero size.
        if (accepted.BackBufferWidth == 0) accepted.BackBufferWidth = std::max(1, w);
        if (accepted.BackBufferHeight == 0) accepted.BackBufferHeight = std::max(1, h);
    }

    // HAL, REF and software devices are all the same renderer here.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    bool headless = DisplayIsHeadless();
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    // A renderer named in SDL_RENDER_DRIVER is taken as it is; otherwise an
    // accelerated one with vsync where the windows are made for OpenGL
    // (elsewhere it would replace the window, or draw on the processor).
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool isNamed = named && named[0];
    // Render targets are required because the back buffer below is a target texture.
    Uint32 wanted = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
    if (!headless && !isNamed) wanted |= SDL_RENDERER_ACCELERATED;
    // Headless displays skip this attempt and go to the software renderer below.
    if (!headless && (isNamed || PlatformWindowsUseOpenGl()))
        renderer = SDL_CreateRenderer(window, -1, wanted);
    // SDL's software renderer draws on the window's own framebuffer; left to
    // itself SDL would back that framebuffer with OpenGL.
    if (!renderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (renderer && RasterisesOnTheCpu(renderer)) {
        // OpenGL drawn by the processor costs far more than SDL's own
        // software renderer on the window's plain framebuffer.
        SDL_DestroyRenderer(renderer);
        // Cleared so that the next check makes a replacement. The old renderer has to be destroyed
        // first, as an SDL window holds one renderer at a time.
        renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    // Last resort: whichever driver SDL picks that can draw to textures.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return D3DERR_NOTAVAILABLE;
    SDL_RendererInfo info{};
    // Asked of the renderer actually obtained, since the fallbacks don't request vsync. If the
    // query fails, vsync stays false.
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    // Has the size of the back buffer, which may differ from that of the window.
    SDL_Texture* backBuffer =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          (int)accepted.BackBufferWidth, (int)accepted.BackBufferHeight);
    // No Device exists yet to own the renderer, so it is released here.
    if (!backBuffer) {
        SDL_DestroyRenderer(renderer);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *device = new Device(window, renderer, backBuffer, accepted, vsync);
    return D3D_OK;
}

}  // namespace

// With no video driver running there is nothing to show, which counts as headless too.
bool DisplayIsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    std::string name = driver;
    return name == "dummy" || name == "offscreen" || name == "evdev";
}

D3DFORMAT DesktopFormat() {
    if (faults.displayFormat != D3DFMT_UNKNOWN) return faults.displayFormat;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return D3DFMT_X8R8G8B8;
    return FormatOfSdl(mode.format);
}

SDL_Window* WindowOf(const D3DPRESENT_PARAMETERS& parameters, HWND focusWindow) {
    HWND window = parameters.hDeviceWindow ? parameters.hDeviceWindow : focusWindow;
    return window ? PlatformSdlWindow(window) : nullptr;
}

bool ParametersAcceptable(const D3DPRESENT_PARAMETERS& parameters) {
    if (parameters.BackBufferCount > 3) return false;
    // Relies on the swap effects being consecutive from 1; a zeroed structure is therefore
    // refused.
    if (parameters.SwapEffect < D3DSWAPEFFECT_DISCARD || parameters.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC)
        return false;
    // The depth format is looked at only when an automatic depth buffer is requested.
    if (parameters.EnableAutoDepthStencil && parameters.AutoDepthStencilFormat != D3DFMT_D16 &&
        parameters.AutoDepthStencilFormat != D3DFMT_D24S8 &&
        parameters.AutoDepthStencilFormat != D3DFMT_D24X8 &&
        parameters.AutoDepthStencilFormat != D3DFMT_D32)
        return false;
    if (parameters.Windowed) {
        // A windowed back buffer has the desktop's format, as with Direct3D 8.
        return parameters.BackBufferFormat == DesktopFormat() ||
               parameters.BackBufferFormat == D3DFMT_UNKNOWN;
    }
    return IsDisplayFormat(parameters.BackBufferFormat) && parameters.BackBufferWidth > 0 &&
           parameters.BackBufferHeight > 0;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    // On failure mode is left unwritten.
    if (!mode || adapter != D3DADAPTER_DEFAULT || faults.displayMode) return D3DERR_INVALIDCALL;
    SDL_DisplayMode desktop{};
    // Video has to be running before SDL can report a display mode.
    if (!PlatformEnsureVideo() || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return D3DERR_NOTAVAILABLE;
    mode->Width = (UINT)desktop.w;
    mode->Height = (UINT)desktop.h;
    // A negative override means none; 0 is passed on as a rate.
    mode->RefreshRate = faults.displayRefreshRate >= 0 ? (UINT)faults.displayRefreshRate
                                                      : (UINT)desktop.refresh_rate;
    // The same source ParametersAcceptable compares with, so a program that hands this format back
    // for a windowed back buffer is accepted.
    mode->Format = DesktopFormat();
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
    // Failed attempts are recorded as well, with the parameters as the caller gave them.
    HRESULT result = MakeDevice(adapter, type, focusWindow, behaviour, parameters, device);
    D3DTestCreateAttempt attempt{};
    attempt.type = type;
    attempt.behaviour = behaviour;
    attempt.window = focusWindow;
    if (parameters) attempt.parameters = *parameters;
    attempt.result = result;
    record.createAttempts.push_back(attempt);
    return result;
}

}  // namespace d3d

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION || d3d::faults.direct3dCreate) return nullptr;
    if (!PlatformEnsureVideo()) return nullptr;
    return new d3d::Direct3D();
}
