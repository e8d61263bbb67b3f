// Drawing pre-transformed triangles: texel times vertex colour, blended as the
// render states say, with nearest-texel sampling.
#include "d3d_log.h"
#include "d3d_objects.h"

#include <cmath>
#include <cstring>

namespace d3d {

namespace {

// What SDL does for the blend factors in force.
enum class Blend {
    None,     // the source replaces the destination
    Alpha,    // SRCALPHA / INVSRCALPHA
    OneOne,   // ONE / ONE: colours added, alpha ignored
    AddAlpha, // SRCALPHA / ONE
    Modulate, // destination times source colour
    Skip,     // ZERO / ONE: the destination stays
};

Blend BlendOf(const std::array<DWORD, Device::STATE_COUNT>& states) {
    if (!states[D3DRS_ALPHABLENDENABLE]) return Blend::None;
    DWORD src = states[D3DRS_SRCBLEND], dst = states[D3DRS_DESTBLEND];
    if (src == D3DBLEND_SRCALPHA && dst == D3DBLEND_INVSRCALPHA) return Blend::Alpha;
    if (src == D3DBLEND_ONE && dst == D3DBLEND_ONE) return Blend::OneOne;
    if (src == D3DBLEND_SRCALPHA && dst == D3DBLEND_ONE) return Blend::AddAlpha;
    if (src == D3DBLEND_ONE && dst == D3DBLEND_ZERO) return Blend::None;
    if (src == D3DBLEND_ZERO && dst == D3DBLEND_ONE) return Blend::Skip;
    if ((src == D3DBLEND_ZERO && dst == D3DBLEND_SRCCOLOR) ||
        (src == D3DBLEND_DESTCOLOR && dst == D3DBLEND_ZERO))
        return Blend::Modulate;
    return Blend::Alpha;  // the nearest SDL offers
}

SDL_BlendMode SdlBlend(Blend blend) {
    switch (blend) {
        case Blend::None: return SDL_BLENDMODE_NONE;
        case Blend::OneOne:
        case Blend::AddAlpha: return SDL_BLENDMODE_ADD;
        case Blend::Modulate: return SDL_BLENDMODE_MOD;
        default: return SDL_BLENDMODE_BLEND;
    }
}

bool LayoutOf(DWORD fvf, VertexLayout* layout) {
    if (!(fvf & D3DFVF_XYZRHW)) return false;  // only pre-transformed vertices are drawn
    int offset = 16;
    if (fvf & D3DFVF_DIFFUSE) layout->diffuse = offset, offset += 4;
    if (fvf & D3DFVF_SPECULAR) offset += 4;
    if ((fvf & 0xF00) >= D3DFVF_TEX1) layout->texture = offset, offset += 8 * (int)((fvf & 0xF00) >> 8);
    layout->size = offset;
    return true;
}

struct Corner {
    float x, y, u, v;
    uint32_t color;
};

Corner Read(const uint8_t* base, const VertexLayout& layout) {
    Corner c;
    std::memcpy(&c.x, base, 4);
    std::memcpy(&c.y, base + 4, 4);
    c.color = 0xFFFFFFFFu;
    if (layout.diffuse >= 0) std::memcpy(&c.color, base + layout.diffuse, 4);
    c.u = c.v = 0.0f;
    if (layout.texture >= 0) {
        std::memcpy(&c.u, base + layout.texture, 4);
        std::memcpy(&c.v, base + layout.texture + 4, 4);
    }
    return c;
}

bool Same(const Corner& a, const Corner& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

bool NearInteger(float value, int* out) {
    float r = std::round(value);
    if (std::fabs(value - r) > 1.0e-3f || std::fabs(r) > 1.0e7f) return false;
    *out = (int)r;
    return true;
}

// Direct3D puts a pixel's centre on whole coordinates, and a quad takes the
// pixels whose centres lie in left <= i < right (top-left rule). An edge half a
// pixel before n, where the program puts its quads, and one on n itself both
// start at pixel n.
bool PixelEdge(float edge, int* pixel) {
    return NearInteger(edge, pixel) || NearInteger(edge + 0.5f, pixel);
}

// The pixels [*first, *last) a quad covers from edge to edge along one axis,
// when both edges take the same one of those two forms: then the quad is a
// whole number of pixels long.
bool PixelSpan(float from, float to, int* first, int* last) {
    int length = 0;
    if (!PixelEdge(from, first) || !NearInteger(to - from, &length)) return false;
    *last = *first + length;
    return true;
}

// SDL puts a pixel's centre half a pixel right of and below its whole
// coordinates, Direct3D on them.
constexpr float TO_SDL_PIXEL_CENTER = 0.5f;

// The two triangles (0 1 2) (0 2 3) of an axis-aligned rectangle, as sprites
// are sent: true with its corners top-left and bottom-right.
bool AxisAlignedQuad(const Corner* c, Corner* topLeft, Corner* bottomRight) {
    if (!Same(c[0], c[3]) || !Same(c[2], c[4])) return false;
    const Corner &a = c[0], &b = c[1], &d = c[2], &e = c[5];
    if (a.color != b.color || a.color != d.color || a.color != e.color) return false;
    bool rows = a.y == b.y && d.y == e.y && a.x == e.x && b.x == d.x && a.v == b.v &&
                d.v == e.v && a.u == e.u && b.u == d.u;
    if (!rows || a.x > d.x || a.y > d.y) return false;
    *topLeft = a;
    *bottomRight = d;
    return true;
}

}  // namespace

SDL_Texture* Device::WhiteTexel() {
    if (!whiteTexel) {
        whiteTexel = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        uint32_t white = 0xFFFFFFFFu;
        if (whiteTexel) SDL_UpdateTexture(whiteTexel, nullptr, &white, 4);
    }
    return whiteTexel;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
    HRESULT result = D3D_OK;
    VertexLayout layout;
    UINT vertexCount = 0;
    switch (type) {
        case D3DPT_TRIANGLELIST: vertexCount = count * 3; break;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: vertexCount = count ? count + 2 : 0; break;
        default: break;
    }
    if (!inScene || !data || vertexCount == 0 || !LayoutOf(vertexShader, &layout) ||
        stride < (UINT)layout.size)
        result = D3DERR_INVALIDCALL;

    if (record.logDraws) {
        D3DTestDraw draw{};
        draw.type = type;
        draw.primitiveCount = count;
        draw.stride = stride;
        draw.vertexShader = vertexShader;
        draw.texture = boundTextures[0];
        draw.alphaBlendEnable = renderStates[D3DRS_ALPHABLENDENABLE];
        draw.srcBlend = renderStates[D3DRS_SRCBLEND];
        draw.destBlend = renderStates[D3DRS_DESTBLEND];
        draw.zWriteEnable = renderStates[D3DRS_ZWRITEENABLE];
        if (data && vertexCount)
            draw.vertices.assign((const uint8_t*)data, (const uint8_t*)data + (size_t)vertexCount * stride);
        draw.result = result;
        record.draws.push_back(std::move(draw));
    }
    if (result != D3D_OK) return result;

    // The same draw as the one at its place in the frame on screen gives the
    // same operations: they are taken over instead of worked out again.
    const auto& stage = stageStates[0];
    uintptr_t bound = (uintptr_t)boundTextures[0];
    const uint32_t key[] = {(uint32_t)type,
                            count,
                            stride,
                            vertexShader,
                            (uint32_t)bound,
                            (uint32_t)((uint64_t)bound >> 32),
                            renderStates[D3DRS_ALPHABLENDENABLE],
                            renderStates[D3DRS_SRCBLEND],
                            renderStates[D3DRS_DESTBLEND],
                            stage[D3DTSS_COLOROP],
                            stage[D3DTSS_COLORARG1],
                            stage[D3DTSS_COLORARG2],
                            stage[D3DTSS_ALPHAOP],
                            stage[D3DTSS_ALPHAARG1],
                            stage[D3DTSS_ALPHAARG2]};
    size_t bytes = (size_t)vertexCount * stride;
    long replayed = D3D_OK;
    if (Replay(key, sizeof key, data, bytes, &replayed)) return (HRESULT)replayed;
    size_t before = frame.size();
    HRESULT drawn = DrawTriangles(type, count, static_cast<const uint8_t*>(data), stride, layout);
    Remember(key, sizeof key, data, bytes, before, drawn);
    return drawn;
}

HRESULT Device::DrawTriangles(D3DPRIMITIVETYPE type, UINT count, const uint8_t* bytes, UINT stride,
                              const VertexLayout& layout) {
    Blend blend = BlendOf(renderStates);
    if (blend == Blend::Skip) return D3D_OK;

    const auto& stage = stageStates[0];
    Texture* texture = nullptr;
    if (boundTextures[0] && stage[D3DTSS_COLOROP] != D3DTOP_DISABLE && layout.texture >= 0)
        texture = static_cast<Texture*>(static_cast<IDirect3DTexture8*>(boundTextures[0]));
    // Which of texel and vertex colour reach the pixel.
    bool colorFromVertex = !(stage[D3DTSS_COLOROP] == D3DTOP_SELECTARG1 &&
                             stage[D3DTSS_COLORARG1] == D3DTA_TEXTURE && texture);
    bool alphaFromVertex = !(stage[D3DTSS_ALPHAOP] == D3DTOP_SELECTARG1 &&
                             stage[D3DTSS_ALPHAARG1] == D3DTA_TEXTURE && texture);
    auto shade = [&](uint32_t argb) {
        SDL_Color c{255, 255, 255, 255};
        if (colorFromVertex)
            c.r = (argb >> 16) & 0xFF, c.g = (argb >> 8) & 0xFF, c.b = argb & 0xFF;
        if (alphaFromVertex) c.a = argb >> 24;
        if (blend == Blend::OneOne) c.a = 255;
        return c;
    };

    // Sprites: one axis-aligned rectangle whose texels map 1:1 to pixels is a
    // plain copy, and an opaque one needs no blending. Placed half a pixel up
    // and left, each pixel's centre samples the centre of its texel; on whole
    // coordinates it is taken for the same copy.
    if (type == D3DPT_TRIANGLELIST && count == 2) {
        Corner c[6];
        for (int i = 0; i < 6; ++i) c[i] = Read(bytes + (size_t)i * stride, layout);
        Corner tl, br;
        if (AxisAlignedQuad(c, &tl, &br)) {
            if (tl.x == br.x || tl.y == br.y) return D3D_OK;  // no area, nothing drawn
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            bool onPixels = PixelSpan(tl.x, br.x, &x0, &x1) && PixelSpan(tl.y, br.y, &y0, &y1);
            SDL_Color color = shade(tl.color);
            if (onPixels && !texture) {
                Blend used = blend == Blend::Alpha && color.a == 255 ? Blend::None : blend;
                Fill(SDL_Rect{x0, y0, x1 - x0, y1 - y0}, SdlBlend(used), color);
                return D3D_OK;
            }
            int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
            if (onPixels && texture && NearInteger(tl.u * texture->Width(), &sx0) &&
                NearInteger(tl.v * texture->Height(), &sy0) &&
                NearInteger(br.u * texture->Width(), &sx1) &&
                NearInteger(br.v * texture->Height(), &sy1) && sx1 - sx0 == x1 - x0 &&
                sy1 - sy0 == y1 - y0 && sx0 >= 0 && sy0 >= 0 && sx1 <= texture->Width() &&
                sy1 <= texture->Height()) {
                SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
                SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
                Blend used = blend;
                if (blend == Blend::Alpha && color.a == 255 && texture->Opaque(src))
                    used = Blend::None;
                SDL_Texture* sdl = used == Blend::None && color.a == 255 ? texture->Solid()
                                   : blend == Blend::OneOne            ? texture->AlphaOne()
                                                                       : texture->Plain();
                if (!sdl) return D3DERR_INVALIDCALL;
                Copy(sdl, src, dst, SdlBlend(used), color);
                return D3D_OK;
            }
        }
    }

    // Anything else: triangles, as SDL rasterises them.
    geometry.clear();
    auto emit = [&](UINT index) {
        Corner c = Read(bytes + (size_t)index * stride, layout);
        SDL_Vertex v;
        v.position = SDL_FPoint{c.x + TO_SDL_PIXEL_CENTER, c.y + TO_SDL_PIXEL_CENTER};
        v.color = shade(c.color);
        v.tex_coord = SDL_FPoint{c.u, c.v};
        geometry.push_back(v);
    };
    UINT triangles = count;
    for (UINT t = 0; t < triangles; ++t) {
        if (type == D3DPT_TRIANGLELIST) {
            emit(3 * t), emit(3 * t + 1), emit(3 * t + 2);
        } else if (type == D3DPT_TRIANGLESTRIP) {
            if (t % 2 == 0) emit(t), emit(t + 1), emit(t + 2);
            else emit(t + 1), emit(t), emit(t + 2);
        } else {
            emit(0), emit(t + 1), emit(t + 2);
        }
    }
    // Untextured triangles take a white texel: SDL's software triangles blend
    // textured ones in every mode.
    SDL_Texture* sdl = texture ? (blend == Blend::OneOne ? texture->AlphaOne() : texture->Plain())
                               : WhiteTexel();
    if (!sdl) return D3DERR_INVALIDCALL;
    Geometry(sdl, geometry, SdlBlend(blend));
    return D3D_OK;
}

}  // namespace d3d
