// A real Direct3D 8 device (Wine's, under test) on a 640 x 480 window, with a
// back buffer the tests can read, and a folder of their own for fixture files.
#pragma once

#include <d3dx8.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class WineDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A path in this test's own folder, removed after the test.
    std::string FixturePath(const char* name) const;

    // The whole back buffer, row by row, as 0xAARRGGBB (alpha forced to 0xFF:
    // X8R8G8B8).
    void ReadBackBuffer(uint32_t* pixels);

    // Clears the back buffer to the colour and draws the texture's image
    // 1:1 at (x, y), blended with its alpha as the game's sprites are.
    void DrawImage(IDirect3DTexture8* texture, int x, int y, int width, int height,
                   uint32_t background);

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static IDirect3DDevice8* device;

private:
    static HWND window;
    static IDirect3D8* direct3d;
    std::string folder;
};

// The texel of level 0 at (x, y), 0xAARRGGBB.
uint32_t TexelAt(IDirect3DTexture8* texture, int x, int y);
