// Fonts: a TrueType face, sized as GDI sizes it (font_cell.h), drawing
// Shift-JIS text. Glyphs are hinted and placed on the baseline as GDI places
// them, so a text covers the same pixels as on Windows. Each glyph is
// rasterised once, in white, and tinted when drawn; the layout of each text
// is kept too, so drawing the same texts every frame makes nothing anew.
#include "d3d_log.h"
#include "d3d_objects.h"
#include "face_choice.h"

#include <algorithm>
#include <cstring>

namespace d3d {

namespace {

// Used when a LOGFONT asks for height 0.
constexpr int DEFAULT_CELL_HEIGHT = 12;
constexpr int TAB_STOP_CHARACTERS = 8;
// Once this many layouts are held, GetLayout empties the whole cache before adding another.
constexpr size_t LAYOUT_CACHE_LIMIT = 4096;

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, written as F0 9F 98 80. An unpaired surrogate falls through to the three-byte
        // form.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Converts in two passes, the first only to learn the length. Empty input succeeds without a call,
// because MultiByteToWideChar treats a zero length as an error.
bool Decode(const char* bytes, int length, std::u16string* wide) {
    wide->clear();
    if (length == 0) return true;
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0);
    if (n <= 0) return false;
    wide->resize((size_t)n);
    MultiByteToWideChar(CP_ACP, 0, bytes, length, reinterpret_cast<LPWSTR>(wide->data()), n);
    return true;
}

// One FreeType library for every open face, closed with the last of them.
FT_Library library = nullptr;
int openFaces = 0;

FT_Face OpenFace(const fonts::FaceChoice& choice) {
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, choice.file.c_str(), choice.index, &face) == 0) {
        ++openFaces;
        return face;
    }
    // A failed open must not leave the library behind when no face is using it; with other faces
    // open it stays.
    if (openFaces == 0) FT_Done_FreeType(library), library = nullptr;
    return nullptr;
}

void CloseFace(FT_Face face) {
    // The face goes before the library, since closing FreeType destroys the faces still belonging
    // to it.
    FT_Done_Face(face);
    if (--openFaces == 0) FT_Done_FreeType(library), library = nullptr;
}

}  // namespace

// Takes ownership of the face, which the destructor closes. The device is only pointed to, and
// registering lets it detach the font when it goes first.
Font::Font(Device* owner, FT_Face face_, std::string file_, int faceIndex_, std::string family_,
           long requestedHeight_, const CellMetrics& cell_)
    : file(std::move(file_)), faceIndex(faceIndex_), family(std::move(family_)),
      requestedHeight(requestedHeight_), cell(cell_), device(owner), face(face_) {
    device->Register(this);
}

Font::~Font() {
    if (device) device->ForgetShownFrame();  // a later font may take its address
    if (device) device->Unregister(this);
    Detach();
    CloseFace(face);
}

// The device is going away, or the font is (and has told the device).
void Font::Detach() {
    // The textures belong to the device's renderer, so they are dropped while device is still set.
    // Afterwards the font can still measure text, but draws nothing.
    DropGlyphPictures();
    device = nullptr;
}

void Font::DropGlyphPictures() {
    for (auto& entry : glyphs)
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    // Advances go with the pictures; GetGlyph works both out again when next asked.
    glyphs.clear();
}

// GDI's glyph: hinted at the em, its picture the outline's pixel box, its
// advance the hinted one.
const Font::Glyph& Font::GetGlyph(uint32_t codePoint) {
    auto found = glyphs.find(codePoint);
    if (found != glyphs.end()) return found->second;
    // An all-zero glyph is cached even when loading fails, so a failure isn't retried on each
    // draw. A character the face lacks has index 0 and gets the face's missing-glyph picture.
    Glyph glyph{nullptr, 0, 0, 0, 0, 0};
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
        FT_GlyphSlot slot = face->glyph;
        // Advances are in 64ths of a pixel; adding 32 rounds to the nearest: 435 (about 6.8
        // pixels) becomes 467 >> 6 = 7.
        glyph.advance = (int)((slot->advance.x + 32) >> 6);
        // Without a device the advance is enough for measuring, and the texture stays null.
        if (device && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            glyph.texture = Picture(slot->bitmap);
            if (glyph.texture) {
                ++rasterisedGlyphs;
                glyph.w = (int)slot->bitmap.width;
                glyph.h = (int)slot->bitmap.rows;
                glyph.offsetX = slot->bitmap_left;
                // FreeType measures bitmap_top upwards from the baseline, while drawing counts
                // down from the top of the cell: ascent 12 and bitmap_top 9 put the picture 3
                // pixels down.
                glyph.offsetY = cell.ascent - slot->bitmap_top;
            }
        }
    }
    return glyphs.emplace(codePoint, glyph).first->second;
}

// The coverage as the alpha of white texels; null for a blank.
SDL_Texture* Font::Picture(const FT_Bitmap& bitmap) {
    int w = (int)bitmap.width, h = (int)bitmap.rows;
    if (w <= 0 || h <= 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays < 2)
        return nullptr;
    texels.assign((size_t)w * h, 0);
    // The highest coverage value. Scaling to 0..255 rounds to nearest: with 17 grey levels full is
    // 16, and coverage 8 gives (2040 + 8) / 16 = 128.
    uint32_t full = (uint32_t)bitmap.num_grays - 1;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch rather than width, as FreeType may pad them.
        const unsigned char* row = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
        for (int x = 0; x < w; ++x)
            texels[(size_t)y * w + x] = ((row[x] * 255u + full / 2) / full) << 24 | 0x00FFFFFFu;
    }
    // The surface borrows texels without copying. The texture made from it has its own copy, so
    // the buffer can be reused for the next glyph.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(device->renderer, picture);
    SDL_FreeSurface(picture);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

const Font::Layout& Font::GetLayout(LPCSTR text, int count, DWORD format) {
    int length = count < 0 ? (int)std::strlen(text) : count;
    bool expandTabs = (format & DT_EXPANDTABS) != 0;
    // Tab expansion is the only format flag that changes a layout, so it leads the key: "ab" is
    // kept as "tab" or "-ab". Clipping and colour are applied later, when drawing.
    key.assign(1, expandTabs ? 't' : '-');
    key.append(text, (size_t)length);
    auto found = layouts.find(key);
    if (found != layouts.end()) return found->second;
    // Clearing invalidates layouts returned earlier, so a caller must not hold one across another
    // GetLayout. The new layout is added afterwards and survives.
    if (layouts.size() >= LAYOUT_CACHE_LIMIT) layouts.clear();

    // Empty or undecodable text keeps this empty layout, with height 0.
    Layout layout{{}, 0};
    if (length > 0 && Decode(text, length, &wide)) {
        int lineHeight = cell.ascent + cell.descent;
        int x = 0, y = 0;
        int averageWidth = GetGlyph('x').advance;
        // Keeps the tab width above zero, as it is divided by below.
        if (averageWidth <= 0) averageWidth = std::max(1, lineHeight / 2);
        int tabWidth = TAB_STOP_CHARACTERS * averageWidth;
        for (size_t i = 0; i < wide.size(); ++i) {
            uint32_t c = wide[i];
            // Joined as in Utf8, so that a pair asks GetGlyph for one character.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                wide[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
            // Skipped so that "\r\n" counts as a single line break.
            if (c == '\r') continue;
            if (c == '\n') {
                x = 0;
                y += lineHeight;
                continue;
            }
            if (c == '\t') {
                // Moves to the next stop strictly to the right: with stops every 48 pixels, both x
                // = 48 and x = 50 go to 96. Without DT_EXPANDTABS a tab is as wide as a space.
                x = expandTabs ? (x / tabWidth + 1) * tabWidth : x + GetGlyph(' ').advance;
                continue;
            }
            // No kerning: GDI's DrawText sets each glyph at the last one's advance.
            layout.glyphs.push_back(Placement{c, x, y});
            x += GetGlyph(c).advance;
        }
        // A trailing newline counts as another line: "a\n" with 12-pixel lines is 24 high.
        layout.height = y + lineHeight;
    }
    return layouts.emplace(key, std::move(layout)).first->second;
}

int Font::DrawGlyphs(LPCSTR text, int count, const RECT& rect, DWORD format, D3DCOLOR color) {
    const Layout& layout = GetLayout(text, count, format);
    bool clip = !(format & DT_NOCLIP);
    SDL_Color tint = ColorOf(color);
    for (const Placement& p : layout.glyphs) {
        const Glyph& glyph = GetGlyph(p.codePoint);
        // Blanks such as the space have no picture; their advance is already in the positions.
        if (!glyph.texture) continue;
        SDL_Rect dst{rect.left + p.x + glyph.offsetX, rect.top + p.y + glyph.offsetY, glyph.w, glyph.h};
        SDL_Rect src{0, 0, glyph.w, glyph.h};
        if (clip) {
            int left = std::max(dst.x, (int)rect.left), top = std::max(dst.y, (int)rect.top);
            int right = std::min(dst.x + dst.w, (int)rect.right);
            int bottom = std::min(dst.y + dst.h, (int)rect.bottom);
            if (right <= left || bottom <= top) continue;
            // The source shrinks by what is cut from the destination, so glyphs are cropped and
            // not scaled: a 10-wide glyph at x = 8 with the left edge at 10 copies 8 columns from
            // column 2.
            src = SDL_Rect{left - dst.x, top - dst.y, right - left, bottom - top};
            dst = SDL_Rect{left, top, right - left, bottom - top};
        }
        device->Copy(glyph.texture, src, dst, SDL_BLENDMODE_BLEND, tint);
    }
    // The height of the whole text, including whatever was clipped away.
    return layout.height;
}

int Font::DrawTextA(LPCSTR text, int count, LPRECT rect, DWORD format, D3DCOLOR color) {
    int height = 0;
    if (text && rect && device) {
        // The same text drawn as at its place in the frame on screen: its
        // glyph copies are taken over.
        size_t length = count < 0 ? std::strlen(text) : (size_t)count;
        // Holds what decides the copies besides the text itself: font, format, colour and
        // rectangle.
        const uint64_t key[] = {(uint64_t)(uintptr_t)this, format, color,
                                (uint64_t)(int64_t)rect->left, (uint64_t)(int64_t)rect->top,
                                (uint64_t)(int64_t)rect->right, (uint64_t)(int64_t)rect->bottom};
        long replayed = 0;
        if (device->Replay(key, sizeof key, text, length, &replayed)) {
            // The stored result is the height that DrawGlyphs returned when the text was
            // remembered.
            height = (int)replayed;
        } else {
            // Taken before drawing, so that Remember can tell which queued commands this text
            // added.
            size_t before = device->QueuedCommands();
            height = DrawGlyphs(text, count, *rect, format, color);
            device->Remember(key, sizeof key, text, length, before, height);
        }
    } else if (text && rect) {
        // A font whose device is gone still reports the text's height.
        height = GetLayout(text, count, format).height;
    }
    if (record.logDraws) {
        D3DTestText entry{};
        entry.font = this;
        if (text) entry.text = count < 0 ? std::string(text) : std::string(text, (size_t)count);
        if (rect) entry.rect = *rect;
        entry.format = format;
        entry.color = color;
        entry.result = height;
        record.texts.push_back(entry);
    }
    return height;
}

}  // namespace d3d

HRESULT D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONT* logFont, ID3DXFont** font) {
    if (font) *font = nullptr;
    if (!device || !logFont || !font) return D3DERR_INVALIDCALL;
    if (d3d::faults.fontCreation) return E_FAIL;

    // A face name may fill the whole array without a terminating zero, so the search for its end
    // is bounded.
    size_t nameLength = strnlen(logFont->lfFaceName, LF_FACESIZE);
    std::u16string wideName;
    // A name that can't be decoded is treated as empty, and the choice of face is left to
    // ChooseFace.
    if (!d3d::Decode(logFont->lfFaceName, (int)nameLength, &wideName)) wideName.clear();
    // Semi-bold (600) and heavier ask for a bold face; medium (500) does not.
    bool bold = logFont->lfWeight >= 600;
    bool italic = logFont->lfItalic != 0;
    fonts::FaceChoice face;
    if (!fonts::ChooseFace(d3d::Utf8(wideName), bold, italic, &face)) return E_FAIL;

    // A positive height is the cell height in pixels, a negative one the
    // character (em) height.
    long height = logFont->lfHeight != 0 ? (long)logFont->lfHeight : d3d::DEFAULT_CELL_HEIGHT;
    // The open face belongs to this function until the Font takes it over, so a failed sizing
    // below has to close it and keep the count of open faces right. The Font is given the original
    // lfHeight, so a request for 0 is remembered as 0 and not as the default.
    FT_Face ftFace = d3d::OpenFace(face);
    if (!ftFace) return E_FAIL;
    d3d::CellMetrics cell{};
    if (!d3d::SizeForHeight(ftFace, height, &cell)) {
        d3d::CloseFace(ftFace);
        return E_FAIL;
    }
    *font = new d3d::Font(static_cast<d3d::Device*>(device), ftFace, face.file, face.index,
                          face.family, (long)logFont->lfHeight, cell);
    return D3D_OK;
}
