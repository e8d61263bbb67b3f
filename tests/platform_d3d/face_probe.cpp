// Run by the locale test in a process of its own, since fontconfig reads the
// locale's language once: writes to the file named the faces chosen for the
// game's font and for the message boxes, and every pixel each game text
// leaves on black at each of the game's font heights, one line each:
//   face <file> <index> <family>
//   box <file> <index> <family>
//   text <height> <text number> <line height> <offset>:<colour> ...
// (offsets into the 640 x 480 back buffer; only pixels that are not black).
#include <d3dx8.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d_test.h"
#include "face_choice.h"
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
    wc.lpszClassName = "FACE PROBE";
    RegisterClassEx(&wc);
    HWND window = CreateWindowEx(0, "FACE PROBE", "face probe", WS_VISIBLE, 0, 0, 640, 480,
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
    if (height == kGameFontHeights[0])
        std::fprintf(out, "face %s %d %s\n", D3DTestFontFile(font).c_str(),
                     D3DTestFontFaceIndex(font), D3DTestFontFamily(font).c_str());
    for (size_t i = 0; i < kGameTextCount; ++i) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        RECT rect{0, 0, 640, 480};
        int line = font->DrawTextA(kGameTexts[i], -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        std::vector<uint32_t> p = D3DTestBackBuffer(device, nullptr, nullptr);
        std::fprintf(out, "text %d %zu %d", height, i, line);
        for (size_t at = 0; at < p.size(); ++at)
            if (p[at] & 0xFFFFFF) std::fprintf(out, " %zu:%06x", at, (unsigned)(p[at] & 0xFFFFFF));
        std::fprintf(out, "\n");
    }
    font->Release();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("XDG_RUNTIME_DIR", PrivateTestFolder("/tmp/tidemark-face-probe-XXXXXX").c_str(), 1);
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
    fonts::FaceChoice box;
    if (fonts::ChooseFace("", false, false, &box))
        std::fprintf(out, "box %s %d %s\n", box.file.c_str(), box.index, box.family.c_str());
    device->Release();
    direct3d->Release();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: the faces could not be written\n", argv[0]);
        return 1;
    }
    return 0;
}
