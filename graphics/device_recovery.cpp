// A device that cannot be drawn on: one whose display another program has
// taken, and one that a reset refused. The frame loop asks before each frame.
#include "device.h"
#include "graphics_state.h"

int deviceLost = 0;
int resetPending = 0;
DWORD lastResetAttempt = 0;

static const DWORD RESET_RETRY_MS = 1000;

int PrepareDeviceForFrame() {
    if (d3dDevice == nullptr) return DEVICE_UNUSABLE;
    if (deviceLost == 0 && resetPending == 0) return DEVICE_READY;
    bool afterRefusal = resetPending == 1;
    if (deviceLost == 1) {
        HRESULT level = d3dDevice->TestCooperativeLevel();
        if (level == D3DERR_DEVICELOST) return DEVICE_UNUSABLE;  // still taken
        deviceLost = 0;
        if (level == D3D_OK && resetPending == 0) return DEVICE_READY;
        // D3DERR_DEVICENOTRESET: the display is back, the device wants a reset.
    } else if (timeGetTime() - lastResetAttempt < RESET_RETRY_MS) {
        return DEVICE_UNUSABLE;
    }

    // As in a switch, no font exists while the device is reset.
    if (textFont != nullptr) {
        textFont->Release();
        textFont = nullptr;
    }
    if (ResetDevice()) {
        // The window was placed while the device still held the display;
        // it is placed again now that the reset has let it go.
        if (afterRefusal && isFullscreen == 0) PlaceWindowCentred();
        return DEVICE_RESTORED;
    }
    // A full screen that cannot be had back gives way to the window, as a
    // refused switch does.
    if (isFullscreen == 1) {
        ReturnToWindow(true);
        if (resetPending == 0) return DEVICE_RESTORED;
    }
    return DEVICE_UNUSABLE;
}
