// The objects behind the Direct3D 8 and D3DX 8 interfaces, shared by the
// files of the stand-in. Not for the program.
#pragma once

#include <d3dx8.h>

#include "font_cell.h"
#include "sharp_scaler.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace d3d {

// How many platform objects of this stand-in are alive (tests look for
// leaks with it).
extern int liveObjects;

// Reference counting shared by every object here: created with one
// reference, deleted by the last Release.
template <class Interface>
class RefCounted : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown)) {
            AddRef();
            *object = static_cast<IUnknown*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }
    ULONG References() const { return references; }

protected:
    RefCounted() { ++liveObjects; }
    ~RefCounted() override { --liveObjects; }

private:
    ULONG references = 1;
};

class Device;

// A Direct3D colour (0xAARRGGBB) as SDL takes it.
inline SDL_Color ColorOf(D3DCOLOR argb) {
    return SDL_Color{(Uint8)((argb >> 16) & 0xFF), (Uint8)((argb >> 8) & 0xFF),
                     (Uint8)(argb & 0xFF), (Uint8)((argb >> 24) & 0xFF)};
}

// The smallest rectangle holding both; an empty one holds nothing.
inline SDL_Rect Unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) return b;
    if (SDL_RectEmpty(&b)) return a;
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

class Texture final : public RefCounted<IDirect3DTexture8> {
public:
    Texture(Device* owner, SDL_Surface* argbPixels);
    ~Texture() override;

    int Width() const { return pixels->w; }
    int Height() const { return pixels->h; }
    uint32_t Texel(int x, int y) const;
    // True when every texel of the rectangle (inside the texture) is opaque.
    bool Opaque(const SDL_Rect& rect) const;
    // The texture on the device's renderer, made on first use.
    SDL_Texture* Plain();
    // The same colours with every alpha 255, for ONE/ONE blending.
    SDL_Texture* AlphaOne();
    // The colours without alpha, for copies that need no blending; kept
    // apart so that switching blend modes does not remap the others.
    SDL_Texture* Solid();
    // The device is going away: its renderer's textures go with it.
    void Detach();
    // The renderer lost its textures: they are made again on next use.
    void DropRendererCopies();

private:
    Device* device;
    SDL_Surface* pixels;
    std::vector<uint32_t> clearCount;  // summed-area table of non-opaque texels
    SDL_Texture* plain = nullptr;
    SDL_Texture* alphaOne = nullptr;
    SDL_Texture* solid = nullptr;
};

class Font final : public RefCounted<ID3DXFont> {
public:
    Font(Device* owner, FT_Face face, std::string file, int faceIndex, std::string family,
         long requestedHeight, const CellMetrics& cell);
    ~Font() override;
    int DrawTextA(LPCSTR text, int count, LPRECT rect, DWORD format, D3DCOLOR color) override;
    void Detach();
    // The renderer lost its textures: the glyphs are drawn again on next use.
    void DropGlyphPictures();

    std::string file;
    int faceIndex;
    std::string family;
    long requestedHeight;  // lfHeight
    CellMetrics cell;
    int rasterisedGlyphs = 0;

private:
    struct Glyph {
        SDL_Texture* texture;  // white with coverage in alpha; null for blanks
        int offsetX;           // left edge of the picture from the pen
        int offsetY;           // top edge of the picture from the line's top
        int w, h;
        int advance;
    };
    struct Placement {
        uint32_t codePoint;
        int x, y;  // pen position from the rectangle's top-left corner
    };
    struct Layout {
        std::vector<Placement> glyphs;
        int height;
    };
    const Glyph& GetGlyph(uint32_t codePoint);
    SDL_Texture* Picture(const FT_Bitmap& bitmap);
    const Layout& GetLayout(LPCSTR text, int count, DWORD format);
    int DrawGlyphs(LPCSTR text, int count, const RECT& rect, DWORD format, D3DCOLOR color);

    Device* device;
    FT_Face face;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<std::string, Layout> layouts;
    std::string key;
    std::u16string wide;
    std::vector<uint32_t> texels;
};

// Where the parts of a vertex lie, from its format.
struct VertexLayout {
    int diffuse = -1;
    int texture = -1;
    int size = 0;
};

// One drawing operation on the renderer, kept until the frame is presented:
// a frame whose operations repeat the frame last shown need not be drawn.
struct DrawCommand {
    enum class Op : uint8_t { Fill, Copy, Geometry };
    Op op;
    SDL_BlendMode blend;
    SDL_Color color;           // fill colour, or the colour and alpha modulation
    SDL_Texture* texture;      // null for a fill
    SDL_Rect src, dst;         // copies: both; fills: dst
    bool clipped;
    SDL_Rect clip;
    size_t firstVertex, vertexCount;  // geometry, in the frame's vertex list
};

class Device final : public RefCounted<IDirect3DDevice8> {
public:
    Device(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* backBuffer,
           const D3DPRESENT_PARAMETERS& parameters, bool vsync);
    ~Device() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                            const void* vertices, UINT stride) override;
    HRESULT SetVertexShader(DWORD handle) override;

    void Register(Texture* texture) { textures.push_back(texture); }
    void Unregister(Texture* texture);
    void Register(Font* font) { fonts.push_back(font); }
    void Unregister(Font* font);
    // Runs every queued drawing command.
    void Flush() {
        RunPendingCommands();
        SDL_RenderFlush(renderer);
    }
    // Drawing of the current frame, kept until Present (or a read-back).
    void Fill(const SDL_Rect& dst, SDL_BlendMode blend, SDL_Color color);
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode blend,
              SDL_Color modulation);
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, SDL_BlendMode blend);
    // A texture of the renderer is about to be destroyed: what was queued with
    // it is drawn now, and the frame on screen can no longer be compared.
    void ForgetShownFrame();
    // The window has to be drawn again (exposed, resized, display changed).
    void WindowNeedsDrawing() { shownValid = false; }
    // The renderer has lost every texture (its device was reset): they are
    // made again from what the device keeps, and the device is lost until
    // the program resets it, as a Direct3D device whose display was taken.
    void LoseRendererTextures();
    // The display is taken from the device: Present reports it lost and
    // TestCooperativeLevel answers D3DERR_DEVICELOST for `polls` more calls,
    // then D3DERR_DEVICENOTRESET until a Reset.
    void LoseDisplay(int polls);
    size_t QueuedCommands() const { return frame.size(); }
    // True for a draw (its states in `key`, its data in `bytes`) that repeats,
    // under the same viewport, the one at its place in the frame on screen,
    // with that draw's result:
    // nothing need be queued. Otherwise the caller draws and Remember notes
    // what it queued.
    bool Replay(const void* key, size_t keySize, const void* bytes, size_t size, long* result);
    void Remember(const void* key, size_t keySize, const void* bytes, size_t size,
                  size_t firstCommand, long result);
    // Pixels of the back buffer, 0xAARRGGBB, row by row.
    bool ReadBackBuffer(std::vector<uint32_t>& argb, int* width, int* height);

    static constexpr int STATE_COUNT = 256;
    static constexpr int STAGE_COUNT = 8;
    static constexpr int STAGE_STATE_COUNT = 32;

    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* backBuffer;
    D3DPRESENT_PARAMETERS parameters;
    bool vsync;
    bool inScene = false;
    int presentCount = 0;
    int resetCount = 0;
    int resetAttempts = 0;
    bool lost = false;       // Present reports D3DERR_DEVICELOST until a Reset
    int lostPolls = 0;       // TestCooperativeLevel calls still answering DEVICELOST
    int picturesShown = 0;       // presents that drew and showed a picture
    long commandsRun = 0;        // drawing operations run on the renderer
    long pixelsUpscaled = 0;     // of the picture on the window, scaled again

    std::array<DWORD, STATE_COUNT> renderStates{};
    std::array<std::array<DWORD, STAGE_STATE_COUNT>, STAGE_COUNT> stageStates{};
    std::array<IDirect3DBaseTexture8*, STAGE_COUNT> boundTextures{};
    DWORD vertexShader = 0;
    D3DVIEWPORT8 viewport{};
    D3DMATERIAL8 material{};
    std::map<DWORD, D3DLIGHT8> lights;
    std::map<DWORD, bool> lightEnabled;
    std::map<DWORD, D3DMATRIX> transforms;

private:
    static int SDLCALL WatchWindow(void* data, SDL_Event* event);
    void SetDefaultStates();
    void ApplyDisplayMode();
    void CoverDisplay();
    void LeaveFullscreen();
    void PaceFrame(bool shown);
    void StartNextFrame();
    void UnbindTextures();
    SDL_Texture* WhiteTexel();
    HRESULT DrawTriangles(D3DPRIMITIVETYPE type, UINT count, const uint8_t* bytes, UINT stride,
                          const VertexLayout& layout);
    void ClearTarget(DWORD count, const D3DRECT* rects, D3DCOLOR color);
    void Queue(const DrawCommand& command);
    void RunPendingCommands();
    void RunCommand(const DrawCommand& command);
    void Diverge();
    bool FrameStartsCleared() const;
    bool FrameRepeatsShown(int outW, int outH) const;
    bool ChangedParts(std::vector<SDL_Rect>* parts) const;
    bool SameCommand(const DrawCommand& a, const DrawCommand& b) const;  // a of frame, b of shown
    SDL_Rect Cover(const DrawCommand& c, const std::vector<SDL_Vertex>& vertices) const;
    bool ShowBackBuffer(const std::vector<SDL_Rect>* changed);
    bool ShowDrawnInSoftware(const std::vector<SDL_Rect>* changed, int outW, int outH,
                             const SDL_Rect& dest, bool whole);
    bool MakeBandTexture(int width);
    void ScaleInBands(const SDL_Rect& from, const SDL_Rect& dest);
    void PushToWindow(const std::vector<SDL_Rect>& areas, bool wholeWindow);
    SDL_Rect ClipNow(bool* clipped) const;

    std::vector<Texture*> textures;
    std::vector<Font*> fonts;
    std::vector<SDL_Vertex> geometry;
    SDL_Texture* whiteTexel = nullptr;
    uint64_t lastPresentTicks = 0;
    // The frame being drawn and the one last shown, with their vertices.
    std::vector<DrawCommand> frame, shown;
    std::vector<SDL_Vertex> frameVertices, shownVertices;
    size_t commandsDone = 0;   // of `frame`, already run on the renderer
    size_t matchedDraws = 0;   // draws so far that repeat the frame on screen
    bool diverged = false;     // the frame differs: `frame` holds all of it
    struct DrawMemo {
        size_t keyOffset, keySize;
        size_t firstCommand, commandCount;
        long result;
        D3DVIEWPORT8 viewport;  // in force for the draw: its operations are clipped to it
    };
    std::vector<DrawMemo> frameDraws, shownDraws;
    std::vector<uint8_t> frameDrawKeys, shownDrawKeys;
    bool frameTainted = false; // a texture it used has gone
    bool shownValid = false;   // the window shows `shown`, drawn from a cleared buffer
    int shownW = 0, shownH = 0;
    // The picture at the largest whole multiple of the buffer's size, when
    // the window's is no multiple: filtered from there to the window (by
    // renderers other than the software one).
    SDL_Texture* upscaled = nullptr;
    bool upscaleHoldsShown = false;  // `upscaled` is the picture on screen, enlarged
    // With SDL's software renderer the window's surface keeps the picture
    // between frames, and only what changed is drawn and pushed again; for
    // a size of no whole multiple, with the buffer's pixels it was scaled
    // from, scaled through a texture of a band of rows.
    bool drawsInSoftware = false;  // the renderer is SDL's software one
    std::vector<SDL_Rect> changedParts;  // of the frame being shown
    SharpScaler sharp;
    SDL_Texture* band = nullptr;
    std::vector<uint32_t> scaledFrom;
    bool windowHoldsShown = false;  // drawn on the window's present size and place
    SDL_Rect shownPlace{};          // of the picture, on a window of shownWindow
    SDL_Point shownWindow{};

    // Full screen made by hand (no window manager): the window's place before.
    bool coversDisplay = false;
    SDL_Rect windowedPlace{};
};

class Direct3D final : public RefCounted<IDirect3D8> {
public:
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                         DWORD behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice8** device) override;
};

// No real display: the dummy or off-screen video driver.
bool DisplayIsHeadless();
// The desktop's format as a Direct3D format (the test override included).
D3DFORMAT DesktopFormat();
// The SDL window of the present parameters' window (or the focus window).
SDL_Window* WindowOf(const D3DPRESENT_PARAMETERS& parameters, HWND focusWindow);
// Whether the back-buffer format and size suit the display mode asked for.
bool ParametersAcceptable(const D3DPRESENT_PARAMETERS& parameters);

// Fault injection and logs kept for the test hooks.
struct Faults {
    bool direct3dCreate = false;
    bool displayMode = false;
    int resetFailures = 0;  // Resets still to fail; RESET_FAILS_ALWAYS: every one
    bool fontCreation = false;
    D3DFORMAT displayFormat = D3DFMT_UNKNOWN;  // UNKNOWN: the real one
    int displayRefreshRate = -1;               // negative: the real one
    void (*presentHook)() = nullptr;           // run at the end of every Present
    std::vector<std::pair<D3DDEVTYPE, DWORD>> createDevice;
};
extern Faults faults;
constexpr int RESET_FAILS_ALWAYS = -1;

}  // namespace d3d
