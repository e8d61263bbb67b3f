// The game's window, a clean stand-in and the graphics started on them, for
// each test of the graphics.
#pragma once

#include <gtest/gtest.h>

#include "app_globals.h"
#include "bmp_fixture.h"
#include "d3d_test.h"
#include "device.h"
#include "sprite_transform.h"
#include "texture_slots.h"
#include "win32_test.h"
#include "window_bridge.h"
#include "../support/private_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The program's folder with its fixture files, and the class locks.
inline const std::string& TestDir() { return PrivateTestFolder("/tmp/tidemark-graphics-test-XXXXXX"); }

inline LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The game's window style: caption, system menu, minimise and maximise boxes.
constexpr DWORD GAME_STYLE = 0x10CB0000;

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(TestDir().empty());
        setenv("XDG_RUNTIME_DIR", TestDir().c_str(), 1);
        ASSERT_TRUE(PlatformEnsureVideo());
        Win32TestResetAll();
        D3DTestResetAll();
        baseline = D3DTestLiveObjects();
        std::filesystem::create_directories(TestDir() + "/Images");
        moduleFile = TestDir() + "/tidemark";
        Win32TestSetModuleFileName(moduleFile.c_str());

        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = "GRAPHICS TEST";
        RegisterClassEx(&wc);
        mainWindow = CreateWindowEx(0, "GRAPHICS TEST", "Tidemark", GAME_STYLE, 0, 0, 0, 0,
                                    GetDesktopWindow(), nullptr, nullptr, nullptr);
        ASSERT_NE(mainWindow, nullptr);
        if (StartGraphics()) {
            ASSERT_EQ(InitGraphics(mainWindow), 1);
        }
    }

    void TearDown() override {
        ShutdownGraphics();
        EXPECT_EQ(d3dDevice, nullptr);
        EXPECT_EQ(textFont, nullptr);
        EXPECT_EQ(D3DTestLiveObjects(), baseline) << "objects left alive";
        for (TextureSlot& slot : textureSlots) slot = TextureSlot{nullptr, 0, 0};
        Win32TestSetModuleFileName(nullptr);
        D3DTestResetAll();
        Win32TestResetAll();
        mainWindow = nullptr;
    }

    // Whether SetUp starts the graphics.
    virtual bool StartGraphics() const { return true; }

    std::string ImagePath(const char* name) const { return TestDir() + "/Images/" + name; }

    // The back buffer after the frame so far.
    std::vector<uint32_t> Pixels() {
        d3dDevice->EndScene();
        std::vector<uint32_t> p = D3DTestBackBuffer(d3dDevice, nullptr, nullptr);
        d3dDevice->BeginScene();
        return p;
    }

    int baseline = 0;
    std::string moduleFile;
};
