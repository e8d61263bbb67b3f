/*
 * Gives the tests one Direct3D 8 device, window and interface per suite, shared through static
 * members, and a fresh temporary folder per test. A failure while creating them leaves null
 * pointers behind, which SetUp turns into test failures before a test body can use them. A test
 * then builds fixtures under its folder, draws, and reads back the picture as plain 32-bit pixels.
 * TearDown empties the folder, and the device outlives it until the suite ends.
 */
#include "wine_device.h"

#include <cstdio>
#include <cstring>
#include <vector>

IDirect3DDevice8* WineDeviceTest::device = nullptr;
HWND WineDeviceTest::window = nullptr;
IDirect3D8* WineDeviceTest::direct3d = nullptr;

void WineDeviceTest::SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "d3dx tests";
    // The result is not checked: a later suite in the same process finds the class still
    // registered, and CreateWindowA works with it all the same.
    RegisterClassA(&wc);
    // A popup has no border or caption, so the client area is the full 640 x 480 and matches the
    // back buffer.
    window = CreateWindowA("d3dx tests", "d3dx tests", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!window || !direct3d) return;
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    // Without this flag the LockRect in ReadBackBuffer would be refused.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device)))
        device = nullptr;
}

void WineDeviceTest::TearDownTestSuite() {
    if (device) device->Release();
    if (direct3d) direct3d->Release();
    if (window) DestroyWindow(window);
    device = nullptr;
    direct3d = nullptr;
    window = nullptr;
}

void WineDeviceTest::SetUp() {
    ASSERT_NE(window, nullptr) << "no window";
    ASSERT_NE(direct3d, nullptr) << "Direct3DCreate8 gave no Direct3D (no 32-bit GL for Wine?)";
    ASSERT_NE(device, nullptr) << "CreateDevice failed";
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileNameA(temp, "d3x", 0, name), 0u);
    // With 0 as its number GetTempFileNameA creates the file to reserve the name, so it has to go
    // before a directory can take that name.
    DeleteFileA(name);
    ASSERT_TRUE(CreateDirectoryA(name, nullptr));
    folder = name;
}

void WineDeviceTest::TearDown() {
    // GoogleTest calls TearDown even after a fatal failure in SetUp. With an empty folder the
    // pattern below would be "\*", the root of the current drive, and its files would be deleted.
    if (folder.empty()) return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string path = folder + "\\" + found.cFileName;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA(path.c_str());
            else if (std::strcmp(found.cFileName, ".") && std::strcmp(found.cFileName, ".."))
                RemoveDirectoryA(path.c_str());
        } while (FindNextFileA(search, &found));
        // An open search keeps the folder in use, so it is closed before the folder is removed.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

std::string WineDeviceTest::FixturePath(const char* name) const { return folder + "\\" + name; }

void WineDeviceTest::ReadBackBuffer(uint32_t* pixels) {
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int y = 0; y < kHeight; ++y) {
        // Pitch is in bytes and may exceed kWidth * 4, hence the byte pointer; the output is
        // packed, so pixel (3, 2) lands at 2 * 640 + 3 = 1283.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                            (size_t)y * locked.Pitch);
        for (int x = 0; x < kWidth; ++x) pixels[(size_t)y * kWidth + x] = row[x] | 0xFF000000u;
    }
    back->UnlockRect();
    back->Release();
}

namespace {
// The field order is the one the vertex format flags in DrawImage imply; the two must change
// together.
struct Vertex {
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u, v;
};
}  // namespace

void WineDeviceTest::DrawImage(IDirect3DTexture8* texture, int x, int y, int width, int height,
                               uint32_t background) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    device->BeginScene();
    // The quad's diffuse is opaque white, so modulating leaves the texel's colour and alpha as
    // they are.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    // Half a pixel up and left: each pixel's centre samples its own texel.
    const float l = x - 0.5f, t = y - 0.5f, r = l + width, b = t + height;
    // Both triangles run clockwise on screen, which default culling keeps. At x = 10 and width 64,
    // l is 9.5, so pixel 10 samples u = 0.5 / 64, the middle of texel 0.
    const Vertex quad[6] = {
        {l, t, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {r, t, 0, 1, 0xFFFFFFFF, 0, 1, 0},
        {l, b, 0, 1, 0xFFFFFFFF, 0, 0, 1}, {r, t, 0, 1, 0xFFFFFFFF, 0, 1, 0},
        {r, b, 0, 1, 0xFFFFFFFF, 0, 1, 1}, {l, b, 0, 1, 0xFFFFFFFF, 0, 0, 1}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex));
    // Unbinding drops the device's own reference to the texture.
    device->SetTexture(0, nullptr);
    device->EndScene();
}

// Reads four bytes a texel, so the texture must be in a 32-bit format; a failed lock yields
// 0xDEADBEEF.
uint32_t TexelAt(IDirect3DTexture8* texture, int x, int y) {
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                        (size_t)y * locked.Pitch);
    uint32_t texel = row[x];
    texture->UnlockRect(0);
    return texel;
}
