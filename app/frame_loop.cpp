#include "frame_loop.h"

#include <d3d8.h>

#include "app_globals.h"
#include "device.h"
#include "frame_clock.h"
#include "game.h"
#include "main_window_proc.h"
#include "shell_state.h"

static MSG msg;

static const DWORD UNUSABLE_DEVICE_WAIT_MS = 16;

// Measures the frame time, then clears, runs the scene and presents.
static void DrawFrame() {
    // A device that cannot draw gets no frame at all (drawing after a refused
    // reset can break the driver), and the loop waits a little rather than
    // spin. The frame after counts the time it was away.
    int readiness = PrepareDeviceForFrame();
    if (readiness == DEVICE_UNUSABLE) {
        Sleep(UNUSABLE_DEVICE_WAIT_MS);
        return;
    }
    if (readiness == DEVICE_RESTORED) CreateTextFont(GAME_FONT_HEIGHT);

    DWORD elapsed = timeGetTime() - lastFrameTime;  // unsigned: survives the wrap
    frameSeconds = static_cast<float>(elapsed / 1000.0);
    lastFrameTime = timeGetTime();

    // Device results are not looked at here; Present's tells of a lost device.
    IDirect3DDevice8* device = GetDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    RunScene();
    device->EndScene();
    PresentFrame();
}

void RunFrameLoop() {
    // Read before the loading, so the first frame's time includes it.
    lastFrameTime = timeGetTime();
    LoadGameAssets();
    SetWindowLong(mainWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(MainWindowProc));

    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (TranslateAccelerator(mainWindow, accelerators, &msg) == 0) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        DrawFrame();
    }

    FinishGame();
}

void FinishGame() {}
