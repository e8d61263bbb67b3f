// Switching between windowed and full-screen display by resetting the device.
#include "device.h"
#include "graphics_state.h"

static const int SWITCH_FONT_HEIGHT = 20;

bool ResetDevice() {
    d3dppApp = D3DPRESENT_PARAMETERS{};
    d3dppApp.BackBufferWidth = 640;
    d3dppApp.BackBufferHeight = 480;
    d3dppApp.BackBufferFormat = D3DFMT_X8R8G8B8;
    d3dppApp.BackBufferCount = 1;
    d3dppApp.MultiSampleType = D3DMULTISAMPLE_NONE;
    // The copy at the vertical blank in both modes, as at start-up: Wine
    // gives a window one GL pixel format per swap effect, and a device
    // switched between two rebuilds its drawable at every present, a full
    // screen that flickers black.
    d3dppApp.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    d3dppApp.hDeviceWindow = deviceWindow;
    d3dppApp.Windowed = isFullscreen == 0 ? TRUE : FALSE;
    d3dppApp.EnableAutoDepthStencil = depthBufferEnabled ? TRUE : FALSE;
    d3dppApp.AutoDepthStencilFormat = depthBufferEnabled ? D3DFMT_D16 : D3DFMT_UNKNOWN;
    d3dppApp.Flags = 0;
    d3dppApp.FullScreen_RefreshRateInHz = 0;  // the default refresh rate
    d3dppApp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

    resetPending = 0;
    if (d3dDevice == nullptr) {
        static const struct {
            D3DDEVTYPE type;
            DWORD behaviour;
        } attempts[] = {
            {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
            {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
            {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        };
        if (direct3d != nullptr)
            for (const auto& attempt : attempts)
                if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type,
                                                     deviceWindow, attempt.behaviour, &d3dppApp,
                                                     &d3dDevice)))
                    return true;
    } else if (SUCCEEDED(d3dDevice->Reset(&d3dppApp))) {
        return true;
    }
    // Drawing on a device that a reset refused can break the driver: nothing
    // is drawn until a later reset succeeds.
    resetPending = 1;
    lastResetAttempt = timeGetTime();
    return false;
}

// Back to the window: the flag first, since the reset derives Windowed from
// it, then the style read at start-up, the pointer and the centred place.
// The pointer is shown again only where full screen hid it: ShowCursor
// counts, and an unpaired call would leave it shown in every later full
// screen.
void ReturnToWindow(bool pointerHidden) {
    isFullscreen = 0;
    ResetDevice();
    SetWindowLong(deviceWindow, GWL_STYLE, savedWindowStyle);
    if (pointerHidden) ShowCursor(TRUE);
    PlaceWindowCentred();
}

void SwitchDisplayMode() {
    // No font exists while the device is reset.
    if (textFont != nullptr) {
        textFont->Release();
        textFont = nullptr;
    }
    if (isFullscreen == 1) {
        ReturnToWindow(true);
    } else {
        isFullscreen = 1;
        if (ResetDevice()) {
            SetWindowLong(deviceWindow, GWL_STYLE, WS_VISIBLE);
            ShowCursor(FALSE);
        } else {
            // A display that refuses the mode: the window at once, rather
            // than a frameless full screen on which nothing can be drawn.
            ReturnToWindow(false);
        }
    }
    CreateTextFont(SWITCH_FONT_HEIGHT);
}
