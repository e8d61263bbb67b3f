// The display device: start-up, presentation and shut-down.
#include "device.h"

#include "frame_pacing.h"
#include "sprite_transform.h"
#include "texture_slots.h"
#include "graphics_state.h"

IDirect3D8* direct3d = nullptr;
IDirect3DDevice8* d3dDevice = nullptr;
ID3DXFont* textFont = nullptr;
HWND deviceWindow = nullptr;
int isFullscreen = 0;
BYTE depthBufferEnabled = 0;
LONG_PTR savedWindowStyle = 0;
int frameExtraWidth = 0;
int frameExtraHeight = 0;
const WindowSize windowClientSize = {640, 480};
D3DVIEWPORT8 screenViewport = {0, 0, 640, 480, 0.0f, 1.0f};
D3DPRESENT_PARAMETERS d3dppApp;

static D3DDISPLAYMODE dmode;

static const int START_FONT_HEIGHT = 20;

// The window's frame around a 640 x 480 client area, centred on the desktop.
void PlaceWindowCentred() {
    RECT dr;
    GetWindowRect(GetDesktopWindow(), &dr);
    int width = frameExtraWidth + windowClientSize.width;
    int height = frameExtraHeight + windowClientSize.height;
    SetWindowPos(deviceWindow, HWND_NOTOPMOST, (dr.right - dr.left - width) / 2,
                 (dr.bottom - dr.top - height) / 2, width, height, SWP_SHOWWINDOW);
}

int InitGraphics(HWND window) {
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (direct3d == nullptr) return 0;
    deviceWindow = window;
    depthBufferEnabled = 1;
    isFullscreen = 0;  // the device is always made windowed
    deviceLost = 0;
    resetPending = 0;

    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &dmode))) return 0;
    StartFramePacing(dmode.RefreshRate);

    d3dppApp = D3DPRESENT_PARAMETERS{};
    d3dppApp.BackBufferWidth = 640;
    d3dppApp.BackBufferHeight = 480;
    d3dppApp.BackBufferFormat = dmode.Format;
    d3dppApp.BackBufferCount = 1;
    d3dppApp.MultiSampleType = D3DMULTISAMPLE_NONE;
    // A windowed DISCARD present does not wait for the display; COPY_VSYNC
    // copies at the vertical blank.
    d3dppApp.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    d3dppApp.hDeviceWindow = window;
    d3dppApp.Windowed = TRUE;
    d3dppApp.EnableAutoDepthStencil = TRUE;
    d3dppApp.AutoDepthStencilFormat = D3DFMT_D16;
    d3dppApp.Flags = 0;
    d3dppApp.FullScreen_RefreshRateInHz = 0;  // the default refresh rate
    d3dppApp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &d3dppApp, &d3dDevice)) &&
        FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &d3dppApp, &d3dDevice)))
        return 0;

    // Every pixel is the texel times the vertex colour, alpha included.
    d3dDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d3dDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d3dDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

    d3dDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);

    screenViewport = D3DVIEWPORT8{0, 0, 640, 480, 0.0f, 1.0f};
    d3dDevice->SetViewport(&screenViewport);

    // The frame extents are measured once, here, for every later return
    // from full screen.
    RECT wr, cr;
    GetWindowRect(window, &wr);
    GetClientRect(window, &cr);
    frameExtraWidth = (wr.right - wr.left) - (cr.right - cr.left);
    frameExtraHeight = (wr.bottom - wr.top) - (cr.bottom - cr.top);
    PlaceWindowCentred();
    savedWindowStyle = GetWindowLong(window, GWL_STYLE);

    CreateTextFont(START_FONT_HEIGHT);
    ResetSpriteTransform();
    SetLighting(0);
    SetLighting(2);
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) textureSlots[i].texture = nullptr;
    return 1;
}

void ShutdownGraphics() {
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) ReleaseTextureSlot(i);
    if (textFont != nullptr) {
        textFont->Release();
        textFont = nullptr;
    }
    if (d3dDevice != nullptr) {
        d3dDevice->Release();
        d3dDevice = nullptr;
    }
    if (direct3d != nullptr) {
        direct3d->Release();
        direct3d = nullptr;
    }
}

IDirect3DDevice8* GetDevice() { return d3dDevice; }

HRESULT PresentFrame() {
    if (d3dDevice == nullptr) return D3DERR_INVALIDCALL;
    HRESULT result = d3dDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (result == D3DERR_DEVICELOST) deviceLost = 1;
    // Where there is no vertical blank to wait for (a virtual X server), a
    // windowed Present still returns at once, and the frame loop never
    // sleeps. Full screen, Present waits for the display itself.
    if (isFullscreen == 0) WaitForNextRefresh();
    return result;
}

int IsFullscreen() { return isFullscreen; }
