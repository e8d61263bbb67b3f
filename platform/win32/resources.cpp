// Resources: the icon picture among the program's files, and the stock
// cursor and brush, which need no picture here.
#include "win32_state.h"

#include <map>
#include <memory>

namespace win32 {
namespace {

struct IconRecord {
    std::string path;
};

// Handles stay valid until the next reset; the picture is read when a
// window needs it.
std::map<std::string, std::unique_ptr<IconRecord>> icons;

struct StockObject {
    int which;
};
StockObject stockObjects[8] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}};
int arrowCursor;

// The folder of the executable, with its trailing separator.
std::string ProgramFolder() {
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) return std::string();
    std::string folder(path, n);
    size_t cut = folder.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

bool IsIntResource(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

}  // namespace

SDL_Surface* LoadIconSurface(HICON icon) {
    if (!icon) return nullptr;
    for (auto& [name, rec] : icons) {
        if (reinterpret_cast<HICON>(rec.get()) != icon) continue;
        SDL_Surface* loaded = SDL_LoadBMP(rec->path.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return nullptr;
        // Pure green marks the transparent pixels, as in every picture of
        // the program.
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                row[x] = (row[x] & 0xFFFFFF) == 0x00FF00 ? 0 : (row[x] | 0xFF000000u);
        }
        SDL_UnlockSurface(argb);
        return argb;
    }
    return nullptr;
}

void ResetIcons() { icons.clear(); }

}  // namespace win32

using namespace win32;

HICON LoadIcon(HINSTANCE, LPCSTR iconName) {
    if (!iconName || IsIntResource(iconName)) return nullptr;
    std::string name = iconName;
    auto found = icons.find(name);
    if (found != icons.end()) return reinterpret_cast<HICON>(found->second.get());
    std::string path = ProgramFolder() + "Images/" + name + ".bmp";
    SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
    if (!probe) return nullptr;  // the picture is missing: no icon, no error
    SDL_RWclose(probe);
    auto rec = std::make_unique<IconRecord>();
    rec->path = path;
    HICON handle = reinterpret_cast<HICON>(rec.get());
    icons.emplace(name, std::move(rec));
    return handle;
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR) { return reinterpret_cast<HCURSOR>(&arrowCursor); }

HGDIOBJ GetStockObject(int object) {
    if (object < 0 || object >= 8) return nullptr;
    return &stockObjects[object];
}
