// Textures: BMP files read into A8R8G8B8 pixels with a colour key, kept in
// memory (they survive a reset) and put on the renderer when first drawn.
#include "bmp_file.h"
#include "d3d_objects.h"

namespace d3d {

// Loads BMP files into textures and keeps two forms of each: the ARGB surface in memory, which the
// Texture owns, and up to three renderer copies made from it on demand. The loader checks the
// header, converts the pixels, applies the colour key and only then constructs the Texture,
// because the constructor counts the texels that aren't fully opaque. Opaque answers from those
// counts without reading pixels. Dropped renderer copies are rebuilt at the next request, but
// after Detach there is no device to make new ones with.
Texture::Texture(Device* owner, SDL_Surface* argbPixels) : device(owner), pixels(argbPixels) {
    int w = pixels->w, h = pixels->h;
    // One extra row and column of zeros stand before the first texels, so sums along the top and
    // left edges need no special case.
    clearCount.assign((size_t)(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        uint32_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += (Texel(x, y) >> 24) != 0xFF;
            // Each entry counts the non-opaque texels above and to the left of it: this row so far
            // plus the entry one row up.
            clearCount[(size_t)(y + 1) * (w + 1) + x + 1] =
                clearCount[(size_t)y * (w + 1) + x + 1] + row;
        }
    }
    device->Register(this);
}

// The device is told first because Detach clears the pointer; a texture already detached skips
// those calls. The surface goes last.
Texture::~Texture() {
    if (device) device->ForgetShownFrame();  // a later texture may take its address
    if (device) device->Unregister(this);
    Detach();
    SDL_FreeSurface(pixels);
}

void Texture::Detach() {
    DropRendererCopies();
    device = nullptr;
}

// SDL destroys a renderer's textures along with it, so this must run while the renderer still
// exists. Clearing the pointers makes a second call harmless and lets the copies be made again.
void Texture::DropRendererCopies() {
    if (plain) SDL_DestroyTexture(plain);
    if (alphaOne) SDL_DestroyTexture(alphaOne);
    if (solid) SDL_DestroyTexture(solid);
    plain = alphaOne = solid = nullptr;
}

uint32_t Texture::Texel(int x, int y) const {
    const uint8_t* row = static_cast<const uint8_t*>(pixels->pixels) + (size_t)y * pixels->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// Adds and subtracts four corner sums, so the cost doesn't depend on the size. In a 2 x 1 texture
// whose right texel alone is clear, the rectangle {1, 0, 1, 1} gives 1 - 0 - 0 + 0 = 1, so it
// isn't opaque. The rectangle must lie inside the texture; an empty one counts as opaque.
bool Texture::Opaque(const SDL_Rect& r) const {
    size_t stride = (size_t)pixels->w + 1;
    auto at = [&](int x, int y) { return clearCount[(size_t)y * stride + x]; };
    uint32_t clear = at(r.x + r.w, r.y + r.h) - at(r.x, r.y + r.h) - at(r.x + r.w, r.y) + at(r.x, r.y);
    return clear == 0;
}

// A failed creation leaves the pointer null, so the next call tries again.
SDL_Texture* Texture::Plain() {
    if (!plain && device) {
        plain = SDL_CreateTextureFromSurface(device->renderer, pixels);
        if (plain) SDL_SetTextureScaleMode(plain, SDL_ScaleModeNearest);
    }
    return plain;
}

// Keeps the colours but forces full alpha, working on a copy because the surface must keep its
// real alpha. Keyed texels come out as solid black.
SDL_Texture* Texture::AlphaOne() {
    if (!alphaOne && device) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!copy) return nullptr;
        for (int y = 0; y < copy->h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) +
                                                        (size_t)y * copy->pitch);
            for (int x = 0; x < copy->w; ++x) row[x] |= 0xFF000000u;
        }
        alphaOne = SDL_CreateTextureFromSurface(device->renderer, copy);
        SDL_FreeSurface(copy);
        if (alphaOne) SDL_SetTextureScaleMode(alphaOne, SDL_ScaleModeNearest);
    }
    return alphaOne;
}

SDL_Texture* Texture::Solid() {
    if (!solid && device) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB888, 0);
        if (!copy) return nullptr;
        solid = SDL_CreateTexture(device->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                  copy->w, copy->h);
        if (solid) {
            SDL_UpdateTexture(solid, nullptr, copy->pixels, copy->pitch);
            // Without blending, a draw overwrites what lies beneath.
            SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(solid, SDL_ScaleModeNearest);
        }
        SDL_FreeSurface(copy);
    }
    return solid;
}

}  // namespace d3d

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR srcFile, UINT, UINT, UINT,
                                     DWORD, D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                     IDirect3DTexture8** texture) {
    // Cleared before the checks, so each failure below leaves the caller with null.
    if (texture) *texture = nullptr;
    if (!device || !srcFile || !texture) return D3DERR_INVALIDCALL;
    int64_t width = 0, height = 0;
    if (!d3dx::BmpHeaderSize(srcFile, &width, &height) || !d3dx::AcceptedImageSize(width, height))
        return E_FAIL;
    SDL_Surface* loaded = SDL_LoadBMP(srcFile);
    if (!loaded) return E_FAIL;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return E_OUTOFMEMORY;
    // Must follow the conversion, as the key is compared with whole ARGB values. A 24-bit file
    // gains alpha 0xFF there, so pure green matches 0xFF00FF00 and not 0x0000FF00.
    d3dx::ApplyColorKey(static_cast<uint32_t*>(argb->pixels), argb->w, argb->h,
                        (size_t)argb->pitch, colorKey);
    if (srcInfo) {
        srcInfo->Width = (UINT)argb->w;
        srcInfo->Height = (UINT)argb->h;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = 1;
        srcInfo->Format = D3DFMT_A8R8G8B8;
    }
    *texture = new d3d::Texture(static_cast<d3d::Device*>(device), argb);
    return D3D_OK;
}
