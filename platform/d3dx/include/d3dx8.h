// Tidemark platform layer: the D3DX 8 utilities that the program uses:
// vectors and matrices (row vectors, left-handed), textures from files with a
// colour key, and fonts that draw Shift-JIS text. The same header on both
// platforms, over the system's d3d8.h and windows.h on Windows and over the
// stand-in's on Linux. Carried out in platform/d3dx/ (the vectors and
// matrices, and on Windows the rest) and platform/d3d/ (the rest on Linux).
#pragma once

#include <windows.h>

#include <d3d8.h>

// ---- Vectors and matrices -----------------------------------------------------------
struct D3DXVECTOR3 : D3DVECTOR {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float x_, float y_, float z_) : D3DVECTOR{x_, y_, z_} {}
};

// Sixteen floats, row by row. Constructing one sets nothing: a matrix with
// static storage starts as zeros.
struct D3DXMATRIX : D3DMATRIX {
    D3DXMATRIX() = default;
    D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
               float m24, float m31, float m32, float m33, float m34, float m41, float m42,
               float m43, float m44);
    float& operator()(UINT row, UINT column) { return m[row][column]; }
    float operator()(UINT row, UINT column) const { return m[row][column]; }
    D3DXMATRIX operator*(const D3DXMATRIX& other) const;
};

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = m1 x m2: a row vector is transformed by m1 first, then by m2. out may
// be one of the operands.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// Roll about z, then pitch about x, then yaw about y.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar);
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// The point through world, view and projection (divided by w) into the
// viewport: x and y in pixels, z from MinZ to MaxZ.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v,
                             const D3DVIEWPORT8* viewport, const D3DXMATRIX* projection,
                             const D3DXMATRIX* view, const D3DXMATRIX* world);

// ---- Textures ---------------------------------------------------------------------
#define D3DX_DEFAULT ((UINT)-1)

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
};

// Reads a BMP file into a texture of the image's size in A8R8G8B8 (the only
// format made); every pixel equal to colorKey (alpha included) becomes
// transparent black. Fails, giving no texture, when the file cannot be read or
// its header states a size of 0 or more than 4096 pixels a side.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR srcFile, UINT width,
                                     UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                     PALETTEENTRY* palette, IDirect3DTexture8** texture);
#define D3DXCreateTextureFromFileEx D3DXCreateTextureFromFileExA

// ---- Fonts ------------------------------------------------------------------------
struct ID3DXFont : IUnknown {
    // Draws count bytes of Shift-JIS text (-1: up to its NUL) from the
    // rectangle's top-left corner, clipped to it; returns the text's height.
    virtual int STDMETHODCALLTYPE DrawTextA(LPCSTR text, int count, LPRECT rect, DWORD format,
                                            D3DCOLOR color) = 0;
};
typedef ID3DXFont* LPD3DXFONT;

// Fails, giving no font, when no installed face answers to the description.
HRESULT D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONT* logFont, ID3DXFont** font);
