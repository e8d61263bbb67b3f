// A window and a clean stand-in for each test of the Direct3D stand-in.
#pragma once

#include <d3dx8.h>

#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "d3d_test.h"
#include "win32_test.h"
#include "window_bridge.h"
#include "../support/private_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Class locks and fixture files.
inline const std::string& TestDir() { return PrivateTestFolder("/tmp/tidemark-d3d-test-XXXXXX"); }

inline LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The result of RegisterClassEx is not looked at: if no window can be made, the null handle
// returned here is what SetUp asserts on.
inline HWND MakeTestWindow(int width = 640, int height = 480) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "D3D TEST";
    RegisterClassEx(&wc);
    return CreateWindowEx(0, "D3D TEST", "d3d test", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0,
                          width, height, GetDesktopWindow(), nullptr, nullptr, nullptr);
}

// CreateDevice takes a windowed back buffer only in the desktop's format, so callers read that
// with GetAdapterDisplayMode first, or pass another one to test the refusal.
inline D3DPRESENT_PARAMETERS WindowedParameters(HWND window, D3DFORMAT format) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = format;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    // Because of this depth buffer D3DRS_ZENABLE starts at D3DZB_TRUE, and DrawTest can clear with
    // D3DCLEAR_ZBUFFER.
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    return p;
}

class D3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(TestDir().empty());
        setenv("XDG_RUNTIME_DIR", TestDir().c_str(), 1);
        ASSERT_TRUE(PlatformEnsureVideo());
        Win32TestResetAll();
        D3DTestResetAll();
        // Counted after the resets and before Direct3DCreate8, so that the Direct3D object and
        // what the test makes through it come on top of the baseline.
        baseline = D3DTestLiveObjects();
        window = MakeTestWindow();
        ASSERT_NE(window, nullptr);
        direct3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(direct3d, nullptr);
    }

    // GoogleTest runs this even after a failed ASSERT in SetUp, hence the null checks. Other
    // objects a test made must be released by now; the count is compared before the resets, so
    // that they have no part in it.
    void TearDown() override {
        if (device) device->Release();
        if (direct3d) direct3d->Release();
        EXPECT_EQ(D3DTestLiveObjects(), baseline) << "objects left alive";
        D3DTestResetAll();
        Win32TestResetAll();
    }

    // A windowed device in the desktop's format, inside a scene.
    void MakeDevice() {
        // BeginScene is left to the test, as in DrawTest::SetUp.
        D3DDISPLAYMODE mode{};
        ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
        D3DPRESENT_PARAMETERS p = WindowedParameters(window, mode.Format);
        ASSERT_EQ(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
        ASSERT_NE(device, nullptr);
    }

    std::string FixturePath(const char* name) const { return TestDir() + "/" + name; }

    int baseline = 0;
    HWND window = nullptr;
    IDirect3D8* direct3d = nullptr;
    // Null until a CreateDevice succeeds; a test that passes &device leaves the release to
    // TearDown.
    IDirect3DDevice8* device = nullptr;
};
