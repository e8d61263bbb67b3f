// Test hooks of the Direct3D 8 / D3DX 8 stand-in. Tests, benchmarks and test
// tools only: the program never calls these.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

// ---- Fault injection (all off after D3DTestResetAll) --------------------------
void D3DTestFailDirect3DCreate(bool fail);    // Direct3DCreate8 gives null
void D3DTestFailDisplayMode(bool fail);       // GetAdapterDisplayMode fails
// CreateDevice fails for this device type and vertex-processing behaviour
// (D3DCREATE_HARDWARE_VERTEXPROCESSING, _SOFTWARE_ or _MIXED_).
void D3DTestFailCreateDevice(D3DDEVTYPE type, DWORD vertexProcessing, bool fail);
void D3DTestFailReset(bool fail);             // Reset fails, the device unchanged
void D3DTestFailResets(int count);            // the next `count` Resets fail
// The device's display is taken by another program: Present reports
// D3DERR_DEVICELOST, and TestCooperativeLevel answers D3DERR_DEVICELOST for
// the next `lostPolls` calls (a Reset meanwhile fails with it too), then
// D3DERR_DEVICENOTRESET until a Reset succeeds.
void D3DTestLoseDevice(IDirect3DDevice8* device, int lostPolls);
void D3DTestFailFontCreation(bool fail);      // D3DXCreateFontIndirect finds no face
// The desktop's format as GetAdapterDisplayMode reports it (and as a windowed
// back buffer must be); D3DFMT_UNKNOWN gives the real one back.
void D3DTestSetDisplayFormat(D3DFORMAT format);
// The refresh rate GetAdapterDisplayMode reports (0 as a driver that does not
// know it); negative gives the real one back. Only the report changes: the
// device's own wait for the display does not follow it.
void D3DTestSetDisplayRefreshRate(int hz);
// Runs the hook at the end of every Present (a test's stand-in for a device
// that waits for the display, on the virtual clock, say); null for none.
void D3DTestOnPresent(void (*hook)());
// Clears every injected fault and every log. Live objects stay.
void D3DTestResetAll();

// Number of stand-in objects (Direct3D, devices, textures, fonts) alive.
int D3DTestLiveObjects();

// ---- Device creation log ------------------------------------------------------------
struct D3DTestCreateAttempt {
    D3DDEVTYPE type;
    DWORD behaviour;
    HWND window;
    D3DPRESENT_PARAMETERS parameters;
    HRESULT result;
};
const std::vector<D3DTestCreateAttempt>& D3DTestCreateAttempts();

// ---- Device state read back ------------------------------------------------------------
DWORD D3DTestRenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state);
DWORD D3DTestTextureStageState(IDirect3DDevice8* device, DWORD stage,
                               D3DTEXTURESTAGESTATETYPE type);
IDirect3DBaseTexture8* D3DTestBoundTexture(IDirect3DDevice8* device, DWORD stage);
DWORD D3DTestVertexShader(IDirect3DDevice8* device);
D3DVIEWPORT8 D3DTestViewport(IDirect3DDevice8* device);
// False when the light was never set.
bool D3DTestLight(IDirect3DDevice8* device, DWORD index, D3DLIGHT8* light);
bool D3DTestLightEnabled(IDirect3DDevice8* device, DWORD index);
D3DMATERIAL8 D3DTestMaterial(IDirect3DDevice8* device);
// The identity for a transform never set.
D3DMATRIX D3DTestTransform(IDirect3DDevice8* device, D3DTRANSFORMSTATETYPE state);
// The parameters of the last successful CreateDevice or Reset.
D3DPRESENT_PARAMETERS D3DTestPresentParameters(IDirect3DDevice8* device);
int D3DTestResetCount(IDirect3DDevice8* device);   // successful Resets
int D3DTestResetAttempts(IDirect3DDevice8* device);  // Resets asked for, failed ones too
int D3DTestPresentCount(IDirect3DDevice8* device);
// Presents that drew the frame and showed it (a frame repeating the one on
// screen is neither), and the drawing operations run on the renderer so far.
int D3DTestPicturesShown(IDirect3DDevice8* device);
long D3DTestCommandsRun(IDirect3DDevice8* device);
// Pixels of the picture on the window scaled again from the back buffer
// (only the part a change reaches is). SDL's software renderer counts every
// size; the others count the picture enlarged by a whole factor on a window
// that is no whole multiple.
long D3DTestPixelsUpscaled(IDirect3DDevice8* device);
bool D3DTestInScene(IDirect3DDevice8* device);
// Whether the device's window shows full screen.
bool D3DTestWindowFullscreen(IDirect3DDevice8* device);
// The renderer the device draws with, and running its queued commands; for
// benchmarks that draw the same pictures straight with SDL.
SDL_Renderer* D3DTestRenderer(IDirect3DDevice8* device);
void D3DTestFlush(IDirect3DDevice8* device);
ULONG D3DTestReferences(IUnknown* object);  // the count, left unchanged

// ---- Pixels -----------------------------------------------------------------------------
// The back buffer, 0xAARRGGBB row by row (alpha 0xFF for formats without alpha).
std::vector<uint32_t> D3DTestBackBuffer(IDirect3DDevice8* device, int* width, int* height);
uint32_t D3DTestBackBufferPixel(IDirect3DDevice8* device, int x, int y);
// What the window shows, 0xAARRGGBB row by row at the window's size (SDL's
// software renderer only, as on the dummy driver; empty otherwise).
std::vector<uint32_t> D3DTestShownPicture(IDirect3DDevice8* device, int* width, int* height);
int D3DTestTextureWidth(IDirect3DTexture8* texture);
int D3DTestTextureHeight(IDirect3DTexture8* texture);
uint32_t D3DTestTexel(IDirect3DTexture8* texture, int x, int y);

// ---- Draw log (off until switched on) --------------------------------------------------
struct D3DTestDraw {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    UINT stride;
    DWORD vertexShader;
    IDirect3DBaseTexture8* texture;  // stage 0 at the draw
    DWORD alphaBlendEnable, srcBlend, destBlend, zWriteEnable;
    std::vector<uint8_t> vertices;   // the vertex bytes passed
    HRESULT result;
};
struct D3DTestText {
    ID3DXFont* font;
    std::string text;  // the bytes drawn (Shift-JIS)
    RECT rect;
    DWORD format;
    D3DCOLOR color;
    int result;
};
void D3DTestLogDraws(bool on);
const std::vector<D3DTestDraw>& D3DTestDraws();
const std::vector<D3DTestText>& D3DTestTexts();
void D3DTestClearDraws();

// ---- Fonts ---------------------------------------------------------------------------
std::string D3DTestFontFile(ID3DXFont* font);
std::string D3DTestFontFamily(ID3DXFont* font);  // UTF-8
int D3DTestFontFaceIndex(ID3DXFont* font);      // the face within the file
long D3DTestFontRequestedHeight(ID3DXFont* font);  // its LOGFONT's lfHeight
int D3DTestFontCellHeight(ID3DXFont* font);     // the line: ascent plus descent
int D3DTestFontEm(ID3DXFont* font);             // pixels per em
int D3DTestFontAscent(ID3DXFont* font);         // the baseline below the line's top
int D3DTestFontRasterisedGlyphs(ID3DXFont* font);  // glyph pictures made so far
