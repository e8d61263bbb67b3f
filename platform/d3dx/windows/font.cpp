// ID3DXFont on the real Direct3D 8: GDI rasterises each glyph once (an
// anti-aliased outline, white with its coverage as alpha) into a page of a
// glyph atlas, and a text is drawn as one textured quad per glyph, tinted by
// the vertex colour. The Shift-JIS text is decoded as code page 932 and the
// glyphs asked for by their Unicode values (the wide GDI calls), so that it
// reads right on every Windows, not only on a Japanese one.
#include <d3dx8.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_face.h"

namespace d3dx {

namespace {

// Turns Shift-JIS text into textured quads. D3DXCreateFontIndirect selects a GDI font into a
// memory DC and hands both to a Font, which owns them from then on. DrawTextA walks the decoded
// characters, gets each glyph from GetGlyph, which on first use rasterises it into a spot reserved
// by Place, and gathers the quads in one batch per atlas page. Flush draws the batches between
// SavedStates' SaveAndSet and Restore. Glyphs and pages are only added, never evicted, so page
// numbers stay valid for the font's life.
constexpr UINT TEXT_CODE_PAGE = 932;
constexpr int TAB_STOP_CHARACTERS = 8;
constexpr UINT ATLAS_SIZE = 512;
constexpr DWORD TEXT_VERTEX_FORMAT = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The field order must match TEXT_VERTEX_FORMAT: position with rhw, then the diffuse colour, then
// one pair of texture coordinates. Positions are already in screen pixels, so no transform or
// lighting is applied to them.
struct TextVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// Where a glyph's picture lies: its atlas page and texel rectangle, and how
// it sits against the pen (offsets from the pen and the line's top).
struct Glyph {
    int page = -1;  // -1: nothing to draw (a space, or a glyph GDI lacks)
    int texelX = 0, texelY = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    int advance = 0;
};

// The first call measures and the second fills. The early return matters because the API takes a
// length of -1 as "up to the NUL" and fails on 0.
std::wstring Decode(LPCSTR text, int length) {
    std::wstring wide;
    if (length <= 0) return wide;
    int n = MultiByteToWideChar(TEXT_CODE_PAGE, 0, text, length, nullptr, 0);
    if (n <= 0) return wide;
    wide.resize((size_t)n);
    MultiByteToWideChar(TEXT_CODE_PAGE, 0, text, length, wide.data(), n);
    return wide;
}

// The device states a text is drawn with, set for the draw and put back
// after it: the program's own drawing keeps what it set.
struct SavedStates {
    // Each state pairs with the value at the same index in RENDER_VALUES, so add or remove entries
    // in both; the same holds for STAGE and STAGE_VALUES.
    static constexpr D3DRENDERSTATETYPE RENDER[] = {
        D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ZWRITEENABLE,
        D3DRS_ALPHATESTENABLE, D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_LIGHTING};
    static constexpr DWORD RENDER_VALUES[] = {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, FALSE,
                                              FALSE, D3DCULL_NONE, FALSE, FALSE};
    static constexpr D3DTEXTURESTAGESTATETYPE STAGE[] = {
        D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,
        D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_MINFILTER, D3DTSS_MAGFILTER, D3DTSS_MIPFILTER};
    // Modulating a white texel by the vertex colour gives the text colour, and the glyph's
    // coverage times the colour's alpha gives the opacity. Point filtering suffices because texels
    // and pixels match one to one.
    static constexpr DWORD STAGE_VALUES[] = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                             D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                             D3DTEXF_POINT,   D3DTEXF_POINT, D3DTEXF_NONE};
    DWORD render[std::size(RENDER)] = {};
    DWORD stage[std::size(STAGE)] = {};
    DWORD shader = 0;
    IDirect3DBaseTexture8* texture = nullptr;

    // Reads each state before overwriting it. The bound texture is saved but not replaced, as
    // Flush binds the pages. Each call needs one Restore, which gives back the reference taken
    // here.
    void SaveAndSet(IDirect3DDevice8* device) {
        for (size_t i = 0; i < std::size(RENDER); ++i) {
            device->GetRenderState(RENDER[i], &render[i]);
            device->SetRenderState(RENDER[i], RENDER_VALUES[i]);
        }
        for (size_t i = 0; i < std::size(STAGE); ++i) {
            device->GetTextureStageState(0, STAGE[i], &stage[i]);
            device->SetTextureStageState(0, STAGE[i], STAGE_VALUES[i]);
        }
        device->GetVertexShader(&shader);
        device->SetVertexShader(TEXT_VERTEX_FORMAT);
        device->GetTexture(0, &texture);
    }

    void Restore(IDirect3DDevice8* device) {
        for (size_t i = 0; i < std::size(RENDER); ++i) device->SetRenderState(RENDER[i], render[i]);
        for (size_t i = 0; i < std::size(STAGE); ++i)
            device->SetTextureStageState(0, STAGE[i], stage[i]);
        device->SetVertexShader(shader);
        // Bound again before the saved reference is released, so that the texture can't be
        // destroyed in between. Null unbinds the last atlas page.
        device->SetTexture(0, texture);
        if (texture) texture->Release();  // GetTexture added a reference
        texture = nullptr;
    }
};

// Owns the DC and the GDI font, and holds a reference on the device so that the device outlives
// the pages. Starts with one reference, which belongs to the creator; the private destructor
// leaves Release as the way to end it.
class Font final : public ID3DXFont {
public:
    // The font must already be selected into the DC, or the metrics would describe another one.
    // The average width is kept at 1 or more because the tab width made from it is a divisor.
    Font(IDirect3DDevice8* device_, HDC dc_, HFONT font_, HGDIOBJ previous_)
        : device(device_), dc(dc_), font(font_), previous(previous_) {
        device->AddRef();
        GetTextMetricsW(dc, &metrics);
        averageWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth
                                                  : std::max(1, (int)metrics.tmHeight / 2);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown)) {
            AddRef();
            *object = static_cast<IUnknown*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

    int STDMETHODCALLTYPE DrawTextA(LPCSTR text, int count, LPRECT rect, DWORD format,
                                    D3DCOLOR color) override;

private:
    // The old object is selected back first, since GDI doesn't properly delete a font that is
    // still selected into a DC. The device goes last, after the pages made from it.
    ~Font() {
        for (IDirect3DTexture8* page : pages) page->Release();
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
        device->Release();
    }

    const Glyph& GetGlyph(wchar_t c);
    bool Place(int width, int height, int* x, int* y);
    void Flush(int page, std::vector<TextVertex>& vertices);

    ULONG references = 1;
    IDirect3DDevice8* device;
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
    TEXTMETRICW metrics{};
    int averageWidth = 1;
    // References to the elements survive a rehash, so GetGlyph can return one while the map grows.
    std::unordered_map<wchar_t, Glyph> glyphs;
    std::vector<IDirect3DTexture8*> pages;
    int penX = 0, penY = 0, rowHeight = 0;  // the next free spot on the last page
    // Scratch space for one glyph's coverage, reused to save allocations.
    std::vector<BYTE> outline;
    // Indexed by atlas page. Flush empties each batch but keeps its memory for the next text.
    std::vector<std::vector<TextVertex>> batches;
};

// A free spot of the size on the atlas: along the current row of the last
// page, else a new row, else a new page.
bool Font::Place(int width, int height, int* x, int* y) {
    // A glyph larger than a whole page would never fit, so it is refused before a page is made for
    // it.
    if (width > (int)ATLAS_SIZE || height > (int)ATLAS_SIZE) return false;
    // With penX at 500, a glyph 20 wide would end at 520, past 512, so it starts a new row below
    // the tallest glyph of this one.
    if (!pages.empty() && penX + width > (int)ATLAS_SIZE) {
        penX = 0;
        penY += rowHeight + 1;
        rowHeight = 0;
    }
    // Only the last page is tried; space left on earlier pages isn't used again.
    if (pages.empty() || penY + height > (int)ATLAS_SIZE) {
        IDirect3DTexture8* page = nullptr;
        // The runtime restores managed textures after a device reset, so the atlas needn't be
        // rebuilt.
        if (FAILED(device->CreateTexture(ATLAS_SIZE, ATLAS_SIZE, 1, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, &page)))
            return false;
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(page->LockRect(0, &locked, nullptr, 0))) {
            // A new texture's contents are undefined, so it is cleared to transparent. This goes
            // row by row because the pitch may be more than 512 * 4 = 2048 bytes.
            for (UINT row = 0; row < ATLAS_SIZE; ++row)
                std::memset(static_cast<BYTE*>(locked.pBits) + (size_t)row * locked.Pitch, 0,
                            ATLAS_SIZE * 4);
            page->UnlockRect(0);
        }
        pages.push_back(page);
        penX = penY = rowHeight = 0;
    }
    *x = penX;
    *y = penY;
    // One spare texel is left between neighbours, here and between rows.
    penX += width + 1;
    rowHeight = std::max(rowHeight, height);
    return true;
}

// Failures are cached as well: such a glyph keeps page -1 but still has its advance where GDI
// gives one, and GDI isn't asked again for the same character.
const Glyph& Font::GetGlyph(wchar_t c) {
    auto found = glyphs.find(c);
    if (found != glyphs.end()) return found->second;
    Glyph glyph;
    GLYPHMETRICS gm{};
    // MAT2 holds fixed-point numbers with the fraction first, so {0, 1} is 1.0.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // Without a buffer, the call returns the size needed and fills in the metrics. A blank such as
    // a space gives 0.
    DWORD size = GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) {
        ABC abc{};
        // The full advance is the left bearing, the ink and the right bearing together; either
        // bearing may be negative.
        if (GetCharABCWidthsW(dc, c, c, &abc)) glyph.advance = abc.abcA + (int)abc.abcB + abc.abcC;
        return glyphs.emplace(c, glyph).first->second;
    }
    glyph.advance = gm.gmCellIncX;
    outline.assign(size, 0);
    int width = (int)gm.gmBlackBoxX, height = (int)gm.gmBlackBoxY;
    int x = 0, y = 0;
    // Place comes last in the chain, so a blank or a failed rasterisation takes up no atlas space.
    if (size > 0 &&
        GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &gm, size, outline.data(), &identity) != GDI_ERROR &&
        Place(width, height, &x, &y)) {
        // Place hands out spots on the last page only, so this is the page that x and y refer to.
        IDirect3DTexture8* page = pages.back();
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(page->LockRect(0, &locked, nullptr, 0))) {
            // Rows of the outline are padded to four bytes; coverage runs 0..64.
            int outlinePitch = (width + 3) & ~3;
            for (int row = 0; row < height; ++row) {
                // Rows are stepped in bytes, as the pitch is, while x is added after the cast and
                // so counts whole texels.
                uint32_t* texels = reinterpret_cast<uint32_t*>(
                    static_cast<BYTE*>(locked.pBits) + (size_t)(y + row) * locked.Pitch) + x;
                for (int column = 0; column < width; ++column) {
                    uint32_t coverage = std::min<uint32_t>(outline[(size_t)row * outlinePitch + column], 64);
                    // Scales 0..64 to 0..255, with 32 added to round: 64 gives 255, 32 gives (8160
                    // + 32) / 64 = 128. The colour stays white even at zero coverage, so the tint
                    // comes from the vertex alone.
                    texels[column] = ((coverage * 255 + 32) / 64) << 24 | 0x00FFFFFFu;
                }
            }
            page->UnlockRect(0);
            // Set only once the texels are written, so a failed lock leaves the glyph as one with
            // nothing to draw.
            glyph.page = (int)pages.size() - 1;
            glyph.texelX = x;
            glyph.texelY = y;
            glyph.width = width;
            glyph.height = height;
            glyph.offsetX = gm.gmptGlyphOrigin.x;
            // GDI measures the origin upward from the baseline, while offsets here run down from
            // the line's top: with an ascent of 14 and an origin of 12, the picture starts 2
            // pixels down.
            glyph.offsetY = (int)metrics.tmAscent - gm.gmptGlyphOrigin.y;
        }
    }
    return glyphs.emplace(c, glyph).first->second;
}

// Expects the text states to be set already. The vertices are read during the draw call, so the
// batch can be emptied straight after it.
void Font::Flush(int page, std::vector<TextVertex>& vertices) {
    if (vertices.empty()) return;
    device->SetTexture(0, pages[(size_t)page]);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)(vertices.size() / 3), vertices.data(),
                            sizeof(TextVertex));
    vertices.clear();
}

// Count is in bytes, not characters. Of the format flags, only DT_NOCLIP and DT_EXPANDTABS have an
// effect: text isn't wrapped or centred. The pen is kept relative to the rectangle's corner. Null
// arguments or empty text return 0 and draw nothing.
int Font::DrawTextA(LPCSTR text, int count, LPRECT rect, DWORD format, D3DCOLOR color) {
    if (!text || !rect) return 0;
    int length = count < 0 ? (int)std::strlen(text) : count;
    std::wstring wide = Decode(text, length);
    if (wide.empty()) return 0;

    bool clip = !(format & DT_NOCLIP);
    int tabWidth = TAB_STOP_CHARACTERS * averageWidth;
    int lineHeight = (int)metrics.tmHeight;
    int x = 0, y = 0;
    for (wchar_t c : wide) {
        if (c == L'\r') continue;
        if (c == L'\n') {
            x = 0;
            y += lineHeight;
            continue;
        }
        if (c == L'\t') {
            // Moves to the next stop strictly beyond the pen: with stops every 64 pixels, 70 goes
            // to 128, and so does 64. Without DT_EXPANDTABS a tab is as wide as a space.
            x = (format & DT_EXPANDTABS) ? (x / tabWidth + 1) * tabWidth : x + GetGlyph(L' ').advance;
            continue;
        }
        const Glyph& glyph = GetGlyph(c);
        int penX = x;
        // The pen moves before the checks that may skip the glyph, so blank and clipped characters
        // still take up their width.
        x += glyph.advance;
        if (glyph.page < 0) continue;
        // The glyph's pixels on the screen, cut to the rectangle.
        int left = rect->left + penX + glyph.offsetX, top = rect->top + y + glyph.offsetY;
        int right = left + glyph.width, bottom = top + glyph.height;
        int cutLeft = left, cutTop = top, cutRight = right, cutBottom = bottom;
        if (clip) {
            cutLeft = std::max(left, (int)rect->left);
            cutTop = std::max(top, (int)rect->top);
            cutRight = std::min(right, (int)rect->right);
            cutBottom = std::min(bottom, (int)rect->bottom);
            // Wholly outside the rectangle; going on would make an empty or inverted quad.
            if (cutRight <= cutLeft || cutBottom <= cutTop) continue;
        }
        // The texture rectangle is cut by as much as the screen one. A glyph at texel 100 that
        // loses 3 pixels on the left starts at 103 / 512.
        float u0 = (float)(glyph.texelX + cutLeft - left) / ATLAS_SIZE;
        float v0 = (float)(glyph.texelY + cutTop - top) / ATLAS_SIZE;
        float u1 = (float)(glyph.texelX + cutRight - left) / ATLAS_SIZE;
        float v1 = (float)(glyph.texelY + cutBottom - top) / ATLAS_SIZE;
        // Pixel centres lie on whole coordinates: the half-pixel shift maps
        // texels to pixels one to one.
        float x0 = (float)cutLeft - 0.5f, y0 = (float)cutTop - 0.5f;
        float x1 = (float)cutRight - 0.5f, y1 = (float)cutBottom - 0.5f;
        // GetGlyph may have added pages since the last resize; the glyph's page is below
        // pages.size(), so the index then fits.
        if ((size_t)glyph.page >= batches.size()) batches.resize(pages.size());
        std::vector<TextVertex>& batch = batches[(size_t)glyph.page];
        // Two triangles share the diagonal from top right to bottom left. Culling is off while
        // text is drawn, so their winding doesn't matter.
        batch.push_back({x0, y0, 0.0f, 1.0f, color, u0, v0});
        batch.push_back({x1, y0, 0.0f, 1.0f, color, u1, v0});
        batch.push_back({x0, y1, 0.0f, 1.0f, color, u0, v1});
        batch.push_back({x1, y0, 0.0f, 1.0f, color, u1, v0});
        batch.push_back({x1, y1, 0.0f, 1.0f, color, u1, v1});
        batch.push_back({x0, y1, 0.0f, 1.0f, color, u0, v1});
    }

    // With nothing visible, the device states aren't touched at all.
    bool any = false;
    for (const auto& batch : batches) any = any || !batch.empty();
    if (any) {
        SavedStates saved;
        saved.SaveAndSet(device);
        for (size_t page = 0; page < batches.size(); ++page) Flush((int)page, batches[page]);
        saved.Restore(device);
    }
    // The last line counts even when empty: with a line height of 16, "A" followed by a newline
    // returns 32.
    return y + lineHeight;
}

}  // namespace

}  // namespace d3dx

// The output is cleared first, so each failure returns no font. On success the caller holds the
// single reference and must release it.
HRESULT D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONT* logFont, ID3DXFont** font) {
    if (font) *font = nullptr;
    if (!device || !logFont || !font) return D3DERR_INVALIDCALL;

    // The face name is Shift-JIS too, and need not end in a NUL.
    size_t nameLength = strnlen(logFont->lfFaceName, LF_FACESIZE);
    std::wstring faceName = d3dx::Decode(logFont->lfFaceName, (int)nameLength);
    std::wstring face = d3dx::ChooseFace(faceName);
    if (face.empty()) return E_FAIL;

    // The narrow and wide structures differ in the type of the face name, so the other fields are
    // carried over one by one and the name is replaced by the chosen face.
    LOGFONTW wide{};
    wide.lfHeight = logFont->lfHeight;
    wide.lfWidth = logFont->lfWidth;
    wide.lfEscapement = logFont->lfEscapement;
    wide.lfOrientation = logFont->lfOrientation;
    wide.lfWeight = logFont->lfWeight;
    wide.lfItalic = logFont->lfItalic;
    wide.lfUnderline = logFont->lfUnderline;
    wide.lfStrikeOut = logFont->lfStrikeOut;
    wide.lfCharSet = logFont->lfCharSet;
    wide.lfOutPrecision = logFont->lfOutPrecision;
    wide.lfClipPrecision = logFont->lfClipPrecision;
    wide.lfQuality = logFont->lfQuality;
    wide.lfPitchAndFamily = logFont->lfPitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator that
    // copy doesn't write.
    face.copy(wide.lfFaceName, LF_FACESIZE - 1);

    HFONT gdiFont = CreateFontIndirectW(&wide);
    if (!gdiFont) return E_FAIL;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        // No Font exists yet to own the GDI font, so it is deleted here.
        DeleteObject(gdiFont);
        return E_FAIL;
    }
    // Must come before the Font is constructed, because the constructor reads the metrics of the
    // selected font. The replaced object is kept for the destructor.
    HGDIOBJ previous = SelectObject(dc, gdiFont);
    *font = new d3dx::Font(device, dc, gdiFont, previous);
    return D3D_OK;
}
