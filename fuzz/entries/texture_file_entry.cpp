// A picture file of any bytes through the path the game's pictures take:
// LoadTextureSlot reads the size from the header itself and has D3DX load the
// pixels; the sprites then draw from the slot with the header's size, which
// need not be the size the loader found.
#include <d3dx8.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "d3d_test.h"
#include "device.h"
#include "fuzz_entries.h"
#include "sprite.h"
#include "sprite_transform.h"
#include "texture_slots.h"
#include "win32_test.h"
#include "window_bridge.h"

namespace {

constexpr int SLOT = 7;
constexpr D3DCOLOR COLOR_KEY = 0xFF000000;
constexpr const char* RELATIVE_PATH = "Images/Fuzz.bmp";
// No device takes a texture wider or taller than this.
constexpr int MAX_TEXTURE_SIZE = 4096;

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

IDirect3D8* direct3d;

void ReleaseDevice() {
    ReleaseTextureSlot(SLOT);
    if (d3dDevice) d3dDevice->Release();
    d3dDevice = nullptr;
    if (direct3d) direct3d->Release();
    direct3d = nullptr;
}

// A headless window and device, the module's folder in the scratch folder.
void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string& dir = FuzzScratchDir();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);  // the class lock of this process only
    mkdir((dir + "/Images").c_str(), 0700);
    static const std::string module = dir + "/tidemark";
    Win32TestSetModuleFileName(module.c_str());
    if (!PlatformEnsureVideo()) std::abort();

    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "FUZZ TEXTURE";
    RegisterClassEx(&wc);
    HWND window = CreateWindowEx(0, "FUZZ TEXTURE", "fuzz", WS_VISIBLE | WS_CAPTION, 0, 0, 640,
                                 480, GetDesktopWindow(), nullptr, nullptr, nullptr);
    direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    if (!window || !direct3d ||
        direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &d3dDevice) != D3D_OK)
        std::abort();
    std::atexit(ReleaseDevice);
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

uint32_t Le32(const uint8_t* b) {
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

// The slot's image drawn whole, as one cell, turned and scaled, and added.
void DrawFromSlot() {
    const TextureSlot& s = textureSlots[SLOT];
    int w = (int)(s.width > 4096 ? 4096 : s.width);
    int h = (int)(s.height > 4096 ? 4096 : s.height);
    d3dDevice->BeginScene();
    DrawSprite(0, 0, SLOT, 0, 0, w, h);
    DrawSprite(100, 50, SLOT, w / 2, h / 2, 32, 32);
    SetSpriteRotation(30.0f, 16.0f, 16.0f);
    SetSpriteScale(2.0f, 0.5f);
    DrawSprite(200, 200, SLOT, 0, 0, 32, 32);
    SetSpriteColor(BLEND_ADD, 0x80FFFFFF);
    DrawSprite(-10, -10, SLOT, -5, -5, w + 10, h + 10);
    d3dDevice->EndScene();
    D3DTestFlush(d3dDevice);  // the renderer runs the queued copies now
}

}  // namespace

std::string FuzzTextureFile(const uint8_t* data, size_t size) {
    StartOnce();
    std::ostringstream faults;
    const int liveBefore = D3DTestLiveObjects();
    const std::string path = FuzzScratchDir() + "/" + RELATIVE_PATH;
    if (!WriteFile(path, data, size)) return "the input could not be written";

    int loaded = LoadTextureSlot(SLOT, RELATIVE_PATH, COLOR_KEY);
    const TextureSlot& slot = textureSlots[SLOT];
    // The header holds the width at 18 and the height at 22 (negative when
    // the rows run top-down); a file too short for both is no picture.
    bool headerComplete = size >= 26;
    if (loaded != (headerComplete ? 1 : 0))
        faults << "LoadTextureSlot returned " << loaded << " for " << size << " bytes; ";
    if (loaded && headerComplete) {
        int32_t height = (int32_t)Le32(data + 22);
        uint32_t expectedHeight = height < 0 ? (uint32_t)(-(int64_t)height) : (uint32_t)height;
        if (slot.width != Le32(data + 18) || slot.height != expectedHeight)
            faults << "slot size " << slot.width << " x " << slot.height << " is not the header's; ";
    }
    if (!loaded && slot.texture) faults << "a texture in a slot that failed to load; ";

    if (slot.texture) {
        if (D3DTestTextureWidth(slot.texture) <= 0 || D3DTestTextureHeight(slot.texture) <= 0)
            faults << "a loaded texture without a size; ";
        DrawFromSlot();
    }
    ReleaseTextureSlot(SLOT);
    if (slot.texture) faults << "the slot keeps its texture after the release; ";

    // The loader on its own, with the image information asked for.
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(8);
    D3DXIMAGE_INFO info{};
    HRESULT hr = D3DXCreateTextureFromFileExA(d3dDevice, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                              D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr,
                                              &texture);
    if (FAILED(hr) != (texture == nullptr)) faults << "result and texture disagree; ";
    if (texture) {
        int w = D3DTestTextureWidth(texture), h = D3DTestTextureHeight(texture);
        if (w > MAX_TEXTURE_SIZE || h > MAX_TEXTURE_SIZE)
            faults << "a texture of " << w << " x " << h << " was made; ";
        if ((UINT)w != info.Width || (UINT)h != info.Height)
            faults << "image information " << info.Width << " x " << info.Height
                   << " is not the texture's " << w << " x " << h << "; ";
        texture->Release();
    }
    if (D3DTestLiveObjects() != liveBefore) faults << "stand-in objects left alive; ";
    return faults.str();
}
