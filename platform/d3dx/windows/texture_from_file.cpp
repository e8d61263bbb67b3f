// D3DXCreateTextureFromFileExA on the real Direct3D 8: the BMP file decoded
// by the system (GDI), the colour key applied, and the pixels put in a
// managed A8R8G8B8 texture, which survives a reset.
#include <d3dx8.h>

#include <cstdio>
#include <vector>

#include "bmp_file.h"

namespace {

std::vector<BYTE> ReadWholeFile(LPCSTR path) {
    std::vector<BYTE> bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file) return bytes;
    BYTE chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

uint32_t Le16(const std::vector<BYTE>& b, size_t at) { return b[at] | (uint32_t)b[at + 1] << 8; }
uint32_t Le32(const std::vector<BYTE>& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// The bytes of the colour table (or of the three colour masks) that GDI
// reads after the header.
uint64_t ColourTableBytes(const std::vector<BYTE>& file, uint64_t infoSize, uint32_t bitCount,
                          uint32_t compression) {
    bool core = infoSize == 12;
    if (bitCount <= 8) {
        uint64_t entries = 1ull << bitCount;
        uint32_t used = core ? 0 : Le32(file, 46);
        if (used != 0 && used < entries) entries = used;
        return entries * (core ? 3 : 4);
    }
    return compression == BI_BITFIELDS && infoSize == 40 ? 12 : 0;
}

// The image as A8R8G8B8 rows from top to bottom, decoded by GDI from the
// file's own header and bits, either way up. GDI trusts the file to hold
// what its header says, so everything it will read is checked to lie inside
// the file first: the header, the colour table before the bits, and the
// bits themselves. A file whose uncompressed rows end before the image does
// is refused, as the Linux reader refuses it. Pictures without an alpha
// channel are opaque; so is a 32-bit one whose alpha bytes are all 0, as
// files that leave the fourth byte unused write it.
bool ReadArgbPixels(LPCSTR path, int* width, int* height, std::vector<uint32_t>* pixels) {
    std::vector<BYTE> file = ReadWholeFile(path);
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') return false;
    uint64_t bitsAt = Le32(file, 10), infoSize = Le32(file, 14);
    bool core = infoSize == 12;
    // GDI reads a core header or one of at least the 40 bytes of its info
    // header; the sizes between are of no header it knows.
    if ((!core && infoSize < 40) || 14 + infoSize > file.size() || bitsAt >= file.size())
        return false;
    int64_t w = 0, h = 0;
    if (!d3dx::BmpStatedSize(file.data(), file.size(), &w, &h)) return false;
    uint32_t bitCount = Le16(file, core ? 24 : 28);
    uint32_t compression = core ? BI_RGB : Le32(file, 30);
    if (!d3dx::AcceptedImageSize(w, h)) return false;
    if (bitsAt < 14 + infoSize + ColourTableBytes(file, infoSize, bitCount, compression))
        return false;
    uint64_t rows = (uint64_t)(h < 0 ? -h : h);
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        uint64_t rowBytes = ((uint64_t)w * bitCount + 31) / 32 * 4;
        if (bitsAt + rowBytes * rows > file.size()) return false;
    } else if (compression == BI_RLE8 || compression == BI_RLE4) {
        // Run-length coded bits: GDI reads as many bytes as the header states.
        uint64_t coded = Le32(file, 34);
        if (coded == 0 || bitsAt + coded > file.size()) return false;
    } else {
        return false;  // JPEG or PNG inside a BMP: not a picture this reader takes
    }
    *width = (int)w;
    *height = (int)(h < 0 ? -h : h);

    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = *width;
    request.bmiHeader.biHeight = -*height;  // top-down rows
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &request, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool read = bitmap &&
                SetDIBits(dc, bitmap, 0, (UINT)*height, file.data() + bitsAt,
                          reinterpret_cast<const BITMAPINFO*>(file.data() + 14),
                          DIB_RGB_COLORS) == *height;
    if (read) {
        GdiFlush();
        const uint32_t* texels = static_cast<const uint32_t*>(bits);
        pixels->assign(texels, texels + (size_t)*width * (size_t)*height);
        bool anyAlpha = false;
        if (bitCount == 32)
            for (uint32_t p : *pixels) anyAlpha = anyAlpha || (p >> 24) != 0;
        if (!anyAlpha)
            for (uint32_t& p : *pixels) p |= 0xFF000000u;
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    return read;
}

UINT NextPowerOfTwo(UINT n) {
    UINT p = 1;
    while (p < n) p <<= 1;
    return p;
}

// The texture's size for the image: its own where the device takes any size,
// else rounded up to powers of two, and never above the device's largest.
void TextureSize(IDirect3DDevice8* device, UINT imageWidth, UINT imageHeight, UINT* width,
                 UINT* height) {
    D3DCAPS8 caps{};
    *width = imageWidth;
    *height = imageHeight;
    if (FAILED(device->GetDeviceCaps(&caps))) return;
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
        *width = NextPowerOfTwo(*width);
        *height = NextPowerOfTwo(*height);
    }
    if (caps.MaxTextureWidth && *width > caps.MaxTextureWidth) *width = caps.MaxTextureWidth;
    if (caps.MaxTextureHeight && *height > caps.MaxTextureHeight) *height = caps.MaxTextureHeight;
}

// Fills the texture from the image; a texture of another size gets the image
// stretched over it whole (nearest texel), so that coordinates normalised by
// the image's size address the same pixels.
bool FillTexture(IDirect3DTexture8* texture, UINT width, UINT height, int imageWidth,
                 int imageHeight, const std::vector<uint32_t>& pixels) {
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return false;
    for (UINT y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) +
                                                    (size_t)y * (size_t)locked.Pitch);
        size_t sourceY = (size_t)y * (size_t)imageHeight / height;
        for (UINT x = 0; x < width; ++x) {
            size_t sourceX = (size_t)x * (size_t)imageWidth / width;
            row[x] = pixels[sourceY * (size_t)imageWidth + sourceX];
        }
    }
    texture->UnlockRect(0);
    return true;
}

}  // namespace

// Every texture made is A8R8G8B8 in the managed pool with one level, whatever
// is asked for: the program asks for just that, and draws without mipmaps.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR srcFile, UINT, UINT, UINT,
                                     DWORD, D3DFORMAT, D3DPOOL, DWORD, DWORD, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                     IDirect3DTexture8** texture) {
    if (texture) *texture = nullptr;
    if (!device || !srcFile || !texture) return D3DERR_INVALIDCALL;
    int imageWidth = 0, imageHeight = 0;
    std::vector<uint32_t> pixels;
    if (!ReadArgbPixels(srcFile, &imageWidth, &imageHeight, &pixels)) return E_FAIL;
    d3dx::ApplyColorKey(pixels.data(), imageWidth, imageHeight, (size_t)imageWidth * 4, colorKey);

    UINT width = 0, height = 0;
    TextureSize(device, (UINT)imageWidth, (UINT)imageHeight, &width, &height);
    IDirect3DTexture8* made = nullptr;
    HRESULT result =
        device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made);
    if (FAILED(result)) return result;
    if (!FillTexture(made, width, height, imageWidth, imageHeight, pixels)) {
        made->Release();
        return E_FAIL;
    }
    if (srcInfo) {
        srcInfo->Width = (UINT)imageWidth;
        srcInfo->Height = (UINT)imageHeight;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = 1;
        srcInfo->Format = D3DFMT_A8R8G8B8;
    }
    *texture = made;
    return D3D_OK;
}
