// The test hooks: fault injection, logs and read-back of what the devices,
// textures and fonts hold.
#include "d3d_log.h"
#include "d3d_objects.h"

#include <algorithm>

namespace d3d {
// Lets tests steer and inspect the device layer from outside. The fault setters write to the
// shared faults, the log readers hand out the shared record defined here, and the remaining hooks
// cast an interface pointer to its concrete class and read the fields directly. Faults and record
// belong to the whole process and not to one device, so a setting made in one test lasts until it
// is changed or D3DTestResetAll runs.
Record record;
}  // namespace d3d

using d3d::faults;
using d3d::record;

namespace {

// The three casts are unchecked: the pointer must be non-null and come from this layer's own
// objects, since another implementation of the interface would be read with the wrong layout.
d3d::Device* Dev(IDirect3DDevice8* device) { return static_cast<d3d::Device*>(device); }
d3d::Texture* Tex(IDirect3DTexture8* texture) { return static_cast<d3d::Texture*>(texture); }
d3d::Font* FontOf(ID3DXFont* font) { return static_cast<d3d::Font*>(font); }

}  // namespace

void D3DTestFailDirect3DCreate(bool fail) { faults.direct3dCreate = fail; }
void D3DTestFailDisplayMode(bool fail) { faults.displayMode = fail; }
// Shares one field with D3DTestFailResets, so whichever is called last wins; false also cancels a
// count set there.
void D3DTestFailReset(bool fail) { faults.resetFailures = fail ? d3d::RESET_FAILS_ALWAYS : 0; }
void D3DTestFailResets(int count) { faults.resetFailures = count; }
void D3DTestLoseDevice(IDirect3DDevice8* device, int lostPolls) { Dev(device)->LoseDisplay(lostPolls); }
void D3DTestFailFontCreation(bool fail) { faults.fontCreation = fail; }
void D3DTestSetDisplayFormat(D3DFORMAT format) { faults.displayFormat = format; }
void D3DTestSetDisplayRefreshRate(int hz) { faults.displayRefreshRate = hz; }
void D3DTestOnPresent(void (*hook)()) { faults.presentHook = hook; }

// Takes the pair out before adding it, so the list holds a pair at most once. Failing the same
// pair twice and then passing false once therefore clears it, and passing false for a pair that
// was never added changes nothing.
void D3DTestFailCreateDevice(D3DDEVTYPE type, DWORD vertexProcessing, bool fail) {
    auto entry = std::make_pair(type, vertexProcessing);
    auto& list = faults.createDevice;
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    if (fail) list.push_back(entry);
}

// Assigns fresh values, which also drops the present hook, the draw logging switch and the logged
// attempts, draws and texts. The live object counter and the state inside existing devices are
// separate and stay as they are.
void D3DTestResetAll() {
    faults = d3d::Faults{};
    record = d3d::Record{};
}

int D3DTestLiveObjects() { return d3d::liveObjects; }

// Hands out the live vector, not a copy: later attempts show through the reference and
// D3DTestResetAll empties it. Copy it to compare before and after.
const std::vector<D3DTestCreateAttempt>& D3DTestCreateAttempts() { return record.createAttempts; }

// The unsigned cast turns a negative state into a huge number, so one comparison guards both ends
// of the array. Out of range gives 0, which a caller can't tell from a stored 0.
DWORD D3DTestRenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
    return (unsigned)state < (unsigned)d3d::Device::STATE_COUNT ? Dev(device)->renderStates[state] : 0;
}

DWORD D3DTestTextureStageState(IDirect3DDevice8* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
    if (stage >= (DWORD)d3d::Device::STAGE_COUNT || (unsigned)type >= (unsigned)d3d::Device::STAGE_STATE_COUNT)
        return 0;
    return Dev(device)->stageStates[stage][type];
}

// No reference is added here, so the caller must not release the result.
IDirect3DBaseTexture8* D3DTestBoundTexture(IDirect3DDevice8* device, DWORD stage) {
    return stage < (DWORD)d3d::Device::STAGE_COUNT ? Dev(device)->boundTextures[stage] : nullptr;
}

DWORD D3DTestVertexShader(IDirect3DDevice8* device) { return Dev(device)->vertexShader; }
D3DVIEWPORT8 D3DTestViewport(IDirect3DDevice8* device) { return Dev(device)->viewport; }

// False means the index has no entry, and then the output is left untouched. A null light only
// asks whether there is one.
bool D3DTestLight(IDirect3DDevice8* device, DWORD index, D3DLIGHT8* light) {
    auto found = Dev(device)->lights.find(index);
    if (found == Dev(device)->lights.end()) return false;
    if (light) *light = found->second;
    return true;
}

// Uses find rather than operator[], which would insert an entry and so change the device by
// looking at it. A light with no entry reads as disabled.
bool D3DTestLightEnabled(IDirect3DDevice8* device, DWORD index) {
    auto found = Dev(device)->lightEnabled.find(index);
    return found != Dev(device)->lightEnabled.end() && found->second;
}

D3DMATERIAL8 D3DTestMaterial(IDirect3DDevice8* device) { return Dev(device)->material; }

// A transform with no entry reads as identity, so a test needn't tell "never set" from "set to
// identity".
D3DMATRIX D3DTestTransform(IDirect3DDevice8* device, D3DTRANSFORMSTATETYPE state) {
    auto found = Dev(device)->transforms.find((DWORD)state);
    if (found != Dev(device)->transforms.end()) return found->second;
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    return identity;
}

D3DPRESENT_PARAMETERS D3DTestPresentParameters(IDirect3DDevice8* device) { return Dev(device)->parameters; }
int D3DTestResetCount(IDirect3DDevice8* device) { return Dev(device)->resetCount; }
int D3DTestResetAttempts(IDirect3DDevice8* device) { return Dev(device)->resetAttempts; }
int D3DTestPresentCount(IDirect3DDevice8* device) { return Dev(device)->presentCount; }
int D3DTestPicturesShown(IDirect3DDevice8* device) { return Dev(device)->picturesShown; }
long D3DTestPixelsUpscaled(IDirect3DDevice8* device) { return Dev(device)->pixelsUpscaled; }
long D3DTestCommandsRun(IDirect3DDevice8* device) { return Dev(device)->commandsRun; }
bool D3DTestInScene(IDirect3DDevice8* device) { return Dev(device)->inScene; }

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so both kinds count.
bool D3DTestWindowFullscreen(IDirect3DDevice8* device) {
    return (SDL_GetWindowFlags(Dev(device)->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

SDL_Renderer* D3DTestRenderer(IDirect3DDevice8* device) { return Dev(device)->renderer; }
void D3DTestFlush(IDirect3DDevice8* device) { Dev(device)->Flush(); }

// Release returns the count that is left, so pairing it with an AddRef reads the count without
// changing it: 2 goes to 3 and back to 2, and 2 is returned. The added reference also keeps the
// object from being destroyed by the question.
ULONG D3DTestReferences(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// Gives an empty vector when the read fails, even if part of it was filled by then.
std::vector<uint32_t> D3DTestBackBuffer(IDirect3DDevice8* device, int* width, int* height) {
    std::vector<uint32_t> pixels;
    if (!Dev(device)->ReadBackBuffer(pixels, width, height)) pixels.clear();
    return pixels;
}

// Reads the whole buffer back for one pixel, so a test that checks many should call
// D3DTestBackBuffer once. Rows are packed without padding: in a picture 640 wide, (3, 2) is
// element 2 * 640 + 3 = 1283. Outside the picture the answer is 0.
uint32_t D3DTestBackBufferPixel(IDirect3DDevice8* device, int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = D3DTestBackBuffer(device, &w, &h);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return pixels[(size_t)y * w + x];
}

std::vector<uint32_t> D3DTestShownPicture(IDirect3DDevice8* device, int* width, int* height) {
    std::vector<uint32_t> pixels;
    // The window owns this surface, so it isn't freed here; only the converted copy is. When
    // either step fails the result is empty and width and height keep their old values.
    SDL_Surface* shown = SDL_GetWindowSurface(Dev(device)->window);
    if (!shown) return pixels;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return pixels;
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may exceed 4 * w, so rows are copied one at a time and the
        // padding is left out of the result.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + (size_t)y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    if (width) *width = argb->w;
    if (height) *height = argb->h;
    SDL_FreeSurface(argb);
    return pixels;
}

int D3DTestTextureWidth(IDirect3DTexture8* texture) { return Tex(texture)->Width(); }
int D3DTestTextureHeight(IDirect3DTexture8* texture) { return Tex(texture)->Height(); }
// Texel doesn't check its range, so x and y must lie inside the texture.
uint32_t D3DTestTexel(IDirect3DTexture8* texture, int x, int y) { return Tex(texture)->Texel(x, y); }

void D3DTestLogDraws(bool on) { record.logDraws = on; }
const std::vector<D3DTestDraw>& D3DTestDraws() { return record.draws; }
const std::vector<D3DTestText>& D3DTestTexts() { return record.texts; }
// Empties the two lists only; logging stays on or off as it was, and the create attempts are kept.
void D3DTestClearDraws() {
    record.draws.clear();
    record.texts.clear();
}

std::string D3DTestFontFile(ID3DXFont* font) { return FontOf(font)->file; }
std::string D3DTestFontFamily(ID3DXFont* font) { return FontOf(font)->family; }
int D3DTestFontCellHeight(ID3DXFont* font) {
    return FontOf(font)->cell.ascent + FontOf(font)->cell.descent;
}
long D3DTestFontRequestedHeight(ID3DXFont* font) { return FontOf(font)->requestedHeight; }
int D3DTestFontEm(ID3DXFont* font) { return FontOf(font)->cell.em; }
int D3DTestFontAscent(ID3DXFont* font) { return FontOf(font)->cell.ascent; }
int D3DTestFontFaceIndex(ID3DXFont* font) { return FontOf(font)->faceIndex; }
int D3DTestFontRasterisedGlyphs(ID3DXFont* font) { return FontOf(font)->rasterisedGlyphs; }
