// Writes, for each font height the game makes and each text it draws, the
// Linux build's line height and the ink box of the text drawn at (0, 0) in
// white on black, one line each:
//   <height> <line height> <left> <top> <right> <bottom> <text in hex>
// (the box inclusive; -1 -1 -1 -1 when nothing is drawn). The Windows test
// draws the same with our D3DX font and compares.
#include <d3dx8.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d_test.h"
#include "game_texts.h"
#include "window_bridge.h"
#include "../support/private_folder.h"

namespace {

// "標準明朝", the game's face name (this file is built with the game's charset).
const char kFaceName[] = "標準明朝";

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

IDirect3DDevice8* MakeDevice(IDirect3D8* direct3d) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "FONT TABLE";
    RegisterClassEx(&wc);
    HWND window = CreateWindowEx(0, "FONT TABLE", "font table", WS_VISIBLE, 0, 0, 640, 480,
                                 GetDesktopWindow(), nullptr, nullptr, nullptr);
    D3DDISPLAYMODE mode{};
    if (!window || direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode) != D3D_OK) return nullptr;
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 640;
    p.BackBufferHeight = 480;
    p.BackBufferFormat = mode.Format;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    return device;
}

bool WriteFont(IDirect3DDevice8* device, int height, FILE* out) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, kFaceName);
    ID3DXFont* font = nullptr;
    if (D3DXCreateFontIndirect(device, &lf, &font) != D3D_OK) return false;
    for (size_t i = 0; i < kGameTextCount; ++i) {
        const char* text = kGameTexts[i];
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        RECT rect{0, 0, 640, 480};
        int line = font->DrawTextA(text, -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        std::vector<uint32_t> p = D3DTestBackBuffer(device, nullptr, nullptr);
        int left = -1, top = -1, right = -1, bottom = -1;
        for (int y = 0; y < 480 && !p.empty(); ++y)
            for (int x = 0; x < 640; ++x)
                if (p[(size_t)y * 640 + x] & 0xFFFFFF) {
                    if (left < 0 || x < left) left = x;
                    if (top < 0) top = y;
                    right = x > right ? x : right;
                    bottom = y;
                }
        std::fprintf(out, "%d %d %d %d %d %d ", height, line, left, top, right, bottom);
        for (const char* c = text; *c; ++c) std::fprintf(out, "%02x", (unsigned char)*c);
        std::fprintf(out, "\n");
    }
    font->Release();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <table file>\n", argv[0]);
        return 2;
    }
    // Headless, with the class lock in a folder of its own.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("XDG_RUNTIME_DIR", PrivateTestFolder("/tmp/tidemark-font-table-XXXXXX").c_str(), 1);
    IDirect3D8* direct3d = PlatformEnsureVideo() ? Direct3DCreate8(D3D_SDK_VERSION) : nullptr;
    IDirect3DDevice8* device = direct3d ? MakeDevice(direct3d) : nullptr;
    if (!device) {
        std::fprintf(stderr, "%s: no Direct3D device\n", argv[0]);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = true;
    for (int height : kGameFontHeights) written = written && WriteFont(device, height, out);
    device->Release();
    direct3d->Release();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: the table could not be written\n", argv[0]);
        return 1;
    }
    return 0;
}
