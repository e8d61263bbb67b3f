// The display device: start-up states and window sizing, start-up failures,
// shut-down after a partial start, the display-mode switch and lighting.
#include "graphics_fixture.h"

#include "sprite.h"
#include "text.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

namespace {

// The cursor's display counter, read without changing it.
int CursorCount() {
    int count = ShowCursor(TRUE);
    ShowCursor(FALSE);
    return count - 1;
}

RECT WindowRect() {
    RECT r{};
    GetWindowRect(mainWindow, &r);
    return r;
}

RECT ClientRect() {
    RECT r{};
    GetClientRect(mainWindow, &r);
    return r;
}

RECT DesktopRect() {
    RECT r{};
    GetWindowRect(GetDesktopWindow(), &r);
    return r;
}

// Client 640 x 480, the window placed at the halves of the free desktop
// space, remainder dropped.
void ExpectClientSizedAndCentred() {
    RECT c = ClientRect(), w = WindowRect(), d = DesktopRect();
    EXPECT_EQ(c.right - c.left, 640);
    EXPECT_EQ(c.bottom - c.top, 480);
    int width = w.right - w.left, height = w.bottom - w.top;
    EXPECT_EQ(w.left, (d.right - d.left - width) / 2);
    EXPECT_EQ(w.top, (d.bottom - d.top - height) / 2);
}

class StartupTest : public GraphicsTest {
protected:
    bool StartGraphics() const override { return false; }
};

TEST_F(StartupTest, InitGraphicsSetsTheDrawingStatesAndTheWindowedDevice) {
    // A frame wider at the top than at the sides, as window managers draw it.
    Win32TestSetFrameExtents(27, 3, 5, 3);
    ASSERT_EQ(InitGraphics(mainWindow), 1);
    ASSERT_NE(d3dDevice, nullptr);
    EXPECT_EQ(GetDevice(), d3dDevice);
    EXPECT_EQ(IsFullscreen(), 0);

    struct { D3DTEXTURESTAGESTATETYPE type; DWORD value; } stages[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE}};
    for (const auto& s : stages)
        EXPECT_EQ(D3DTestTextureStageState(d3dDevice, 0, s.type), s.value) << s.type;
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_ZENABLE), (DWORD)D3DZB_TRUE);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_ZWRITEENABLE), (DWORD)TRUE);
    D3DVIEWPORT8 v = D3DTestViewport(d3dDevice);
    EXPECT_EQ(v.X, 0u);
    EXPECT_EQ(v.Y, 0u);
    EXPECT_EQ(v.Width, 640u);
    EXPECT_EQ(v.Height, 480u);
    EXPECT_EQ(v.MinZ, 0.0f);
    EXPECT_EQ(v.MaxZ, 1.0f);

    D3DPRESENT_PARAMETERS p = D3DTestPresentParameters(d3dDevice);
    EXPECT_EQ(p.BackBufferWidth, 640u);
    EXPECT_EQ(p.BackBufferHeight, 480u);
    EXPECT_TRUE(p.Windowed);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
    // Windowed, the copy waits for the vertical blank.
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
    EXPECT_EQ(p.FullScreen_PresentationInterval, (UINT)D3DPRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(p.hDeviceWindow, mainWindow);
    ASSERT_EQ(D3DTestCreateAttempts().size(), 1u);
    EXPECT_EQ(D3DTestCreateAttempts()[0].type, D3DDEVTYPE_HAL);
    EXPECT_EQ(D3DTestCreateAttempts()[0].behaviour, (DWORD)D3DCREATE_HARDWARE_VERTEXPROCESSING);

    ExpectClientSizedAndCentred();
    RECT w = WindowRect();
    EXPECT_EQ(w.right - w.left, 640 + 6);
    EXPECT_EQ(w.bottom - w.top, 480 + 32);

    ASSERT_NE(textFont, nullptr);
    EXPECT_EQ(D3DTestFontRequestedHeight(textFont), 20);
    EXPECT_EQ(spriteTransform.scaleX, 1.0f);
    EXPECT_EQ(spriteTransform.color, 0xFFFFFFFFu);
    for (const TextureSlot& slot : textureSlots) EXPECT_EQ(slot.texture, nullptr);
}

// The windowed device takes the desktop's format, whatever it is.
TEST_F(StartupTest, TheStartDeviceTakesTheDesktopFormat) {
    D3DTestSetDisplayFormat(D3DFMT_R5G6B5);
    ASSERT_EQ(InitGraphics(mainWindow), 1);
    EXPECT_EQ(D3DTestPresentParameters(d3dDevice).BackBufferFormat, D3DFMT_R5G6B5);
}

TEST_F(StartupTest, LightingIsPreparedButLeftOff) {
    ASSERT_EQ(InitGraphics(mainWindow), 1);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_LIGHTING), (DWORD)FALSE);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_SHADEMODE), (DWORD)D3DSHADE_GOURAUD);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_SPECULARENABLE), (DWORD)FALSE);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_NORMALIZENORMALS), (DWORD)TRUE);
    D3DLIGHT8 light{};
    ASSERT_TRUE(D3DTestLight(d3dDevice, 0, &light));
    EXPECT_TRUE(D3DTestLightEnabled(d3dDevice, 0));
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    const float diffuse[] = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, light.Diffuse.a};
    const float ambient[] = {light.Ambient.r, light.Ambient.g, light.Ambient.b, light.Ambient.a};
    const float wantDiffuse[] = {1.0f, 1.0f, 1.0f, 0.0f}, wantAmbient[] = {0.5f, 0.5f, 0.5f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(diffuse[i], wantDiffuse[i]);
        EXPECT_EQ(ambient[i], wantAmbient[i]);
    }
    EXPECT_EQ(light.Specular.r, 0.0f);
    EXPECT_EQ(light.Direction.z, 1.0f);
    EXPECT_EQ(light.Range, 0.0f);
    D3DMATERIAL8 m = D3DTestMaterial(d3dDevice);
    EXPECT_EQ(m.Diffuse.r, 1.0f);
    EXPECT_EQ(m.Diffuse.a, 0.0f);
    EXPECT_EQ(m.Ambient.b, 0.5f);
    EXPECT_EQ(m.Ambient.a, 0.0f);
    EXPECT_EQ(m.Emissive.g, 0.0f);
    EXPECT_EQ(m.Power, 0.0f);

    struct { int mode; DWORD lighting; } modes[] = {{1, TRUE}, {2, FALSE}, {-1, FALSE}, {0, TRUE}, {7, FALSE}};
    for (const auto& c : modes) {
        SetLighting(c.mode);
        EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_LIGHTING), c.lighting) << "mode " << c.mode;
    }
}

struct FailureCase {
    const char* name;
    void (*inject)();
    size_t createAttempts;
};

class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure gives 0, and ShutdownGraphics then frees whatever was made.
TEST_P(StartupFailureTest, FailsAndShutsDownCleanly) {
    GetParam().inject();
    EXPECT_EQ(InitGraphics(mainWindow), 0);
    EXPECT_EQ(d3dDevice, nullptr);
    EXPECT_EQ(textFont, nullptr);
    EXPECT_EQ(D3DTestCreateAttempts().size(), GetParam().createAttempts);
    ShutdownGraphics();
    EXPECT_EQ(D3DTestLiveObjects(), baseline);
    ShutdownGraphics();  // twice is harmless
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailureTest,
    ::testing::Values(
        FailureCase{"NoDirect3D", [] { D3DTestFailDirect3DCreate(true); }, 0},
        FailureCase{"NoDisplayMode", [] { D3DTestFailDisplayMode(true); }, 0},
        FailureCase{"NoDevice",
                    [] {
                        D3DTestFailCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, true);
                        D3DTestFailCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, true);
                    },
                    2}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, SoftwareVertexProcessingIsTheSecondTry) {
    D3DTestFailCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, true);
    ASSERT_EQ(InitGraphics(mainWindow), 1);
    ASSERT_EQ(D3DTestCreateAttempts().size(), 2u);
    EXPECT_EQ(D3DTestCreateAttempts()[1].type, D3DDEVTYPE_HAL);
    EXPECT_EQ(D3DTestCreateAttempts()[1].behaviour, (DWORD)D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_NE(d3dDevice, nullptr);
}

TEST_F(StartupTest, ShutdownReleasesSlotTexturesFontDeviceAndDirect3D) {
    ASSERT_EQ(InitGraphics(mainWindow), 1);
    ASSERT_TRUE(WriteBmp(ImagePath("a.bmp"), 2, 2, std::vector<uint32_t>(4, 0xFF123456)));
    ASSERT_EQ(LoadTextureSlot(7, "Images/a.bmp", 0xFF00FF00), 1);
    ASSERT_EQ(LoadTextureSlot(99, "Images/a.bmp", 0xFF00FF00), 1);
    ShutdownGraphics();
    EXPECT_EQ(textureSlots[7].texture, nullptr);
    EXPECT_EQ(textureSlots[99].texture, nullptr);
    EXPECT_EQ(textFont, nullptr);
    EXPECT_EQ(d3dDevice, nullptr);
    EXPECT_EQ(D3DTestLiveObjects(), baseline);
}

class SwitchTest : public GraphicsTest {};

TEST_F(SwitchTest, SwitchGoesFullScreenAndComesBackToTheCentredWindow) {
    LONG_PTR startStyle = GetWindowLong(mainWindow, GWL_STYLE);
    int cursor = CursorCount();
    ASSERT_TRUE(WriteBmp(ImagePath("a.bmp"), 2, 2, std::vector<uint32_t>(4, 0xFF123456)));
    ASSERT_EQ(LoadTextureSlot(5, "Images/a.bmp", 0xFF00FF00), 1);
    IDirect3DTexture8* texture = textureSlots[5].texture;
    IDirect3DDevice8* device = d3dDevice;
    CreateTextFont(16);

    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 1);
    EXPECT_EQ(d3dDevice, device);  // reset, not made anew
    EXPECT_EQ(D3DTestResetCount(d3dDevice), 1);
    D3DPRESENT_PARAMETERS p = D3DTestPresentParameters(d3dDevice);
    EXPECT_FALSE(p.Windowed);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);  // as windowed: see ResetDevice
    EXPECT_EQ(p.FullScreen_PresentationInterval, (UINT)D3DPRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.BackBufferWidth, 640u);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_TRUE(D3DTestWindowFullscreen(d3dDevice));
    EXPECT_EQ((DWORD)GetWindowLong(mainWindow, GWL_STYLE), (DWORD)WS_VISIBLE);
    EXPECT_EQ(CursorCount(), cursor - 1);
    ASSERT_NE(textFont, nullptr);
    EXPECT_EQ(D3DTestFontRequestedHeight(textFont), 20);
    // The managed texture lives on through the reset.
    EXPECT_EQ(textureSlots[5].texture, texture);
    EXPECT_EQ(D3DTestTexel(texture, 1, 1), 0xFF123456u);

    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_EQ(D3DTestResetCount(d3dDevice), 2);
    EXPECT_TRUE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_EQ(D3DTestPresentParameters(d3dDevice).SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
    EXPECT_EQ(D3DTestPresentParameters(d3dDevice).BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_FALSE(D3DTestWindowFullscreen(d3dDevice));
    EXPECT_EQ(GetWindowLong(mainWindow, GWL_STYLE), startStyle);
    EXPECT_EQ(CursorCount(), cursor);
    ExpectClientSizedAndCentred();
    ASSERT_NE(textFont, nullptr);
    EXPECT_EQ(D3DTestFontRequestedHeight(textFont), 20);
}

// A display that refuses full screen (one without its mode): the window
// comes back at once, windowed and drawing, with the pointer's count as it
// was, and the next switch tries full screen again.
TEST_F(SwitchTest, ARefusedFullScreenGoesBackToTheWindowAtOnce) {
    LONG_PTR startStyle = GetWindowLong(mainWindow, GWL_STYLE);
    int cursor = CursorCount();
    SetWindowPos(mainWindow, HWND_NOTOPMOST, 3, 5, 100, 100, SWP_SHOWWINDOW);  // moved away
    D3DTestFailResets(1);

    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_EQ(D3DTestResetAttempts(d3dDevice), 2);  // full screen, then the window
    EXPECT_EQ(D3DTestResetCount(d3dDevice), 1);
    EXPECT_TRUE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_FALSE(D3DTestWindowFullscreen(d3dDevice));
    EXPECT_EQ(GetWindowLong(mainWindow, GWL_STYLE), startStyle);
    EXPECT_EQ(CursorCount(), cursor);
    ExpectClientSizedAndCentred();
    ASSERT_NE(textFont, nullptr);
    EXPECT_EQ(D3DTestFontRequestedHeight(textFont), 20);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_READY);

    // Full screen when the display allows it, and the pointer hidden and
    // shown in pairs.
    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 1);
    EXPECT_FALSE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_EQ(CursorCount(), cursor - 1);
    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_EQ(CursorCount(), cursor);
}

struct RefusedResetCase {
    const char* name;
    bool fromFullScreen;  // the return to the window refused, else both resets of a switch
};

void PrintTo(const RefusedResetCase& c, std::ostream* os) { *os << c.name; }

class RefusedResetTest : public SwitchTest, public ::testing::WithParamInterface<RefusedResetCase> {
protected:
    void SetUp() override {
        SwitchTest::SetUp();
        Win32TestUseVirtualClock(true);
        Win32TestSetClock(50000);
    }
    void TearDown() override {
        Win32TestUseVirtualClock(false);
        SwitchTest::TearDown();
    }
};

// When even the window's reset is refused, the device is not drawn on until
// a reset succeeds: the frame loop tries again once a second at most, and a
// switch tries too.
TEST_P(RefusedResetTest, TheDeviceWaitsForAResetThatSucceeds) {
    const RefusedResetCase& c = GetParam();
    LONG_PTR startStyle = GetWindowLong(mainWindow, GWL_STYLE);
    int cursor = CursorCount();
    if (c.fromFullScreen) {
        SwitchDisplayMode();
        ASSERT_EQ(IsFullscreen(), 1);
        D3DTestFailResets(2);  // the return, then the first retry
    } else {
        D3DTestFailResets(3);  // full screen, the window, then the first retry
    }
    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_EQ(GetWindowLong(mainWindow, GWL_STYLE), startStyle);
    EXPECT_EQ(CursorCount(), cursor);
    int attempts = D3DTestResetAttempts(d3dDevice);

    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);
    Win32TestAdvanceClock(999);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);
    EXPECT_EQ(D3DTestResetAttempts(d3dDevice), attempts);  // not within the second
    Win32TestAdvanceClock(1);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);  // tried, and refused again
    EXPECT_EQ(D3DTestResetAttempts(d3dDevice), attempts + 1);
    EXPECT_EQ(textFont, nullptr);
    Win32TestAdvanceClock(500);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);  // a second from that try
    EXPECT_EQ(D3DTestResetAttempts(d3dDevice), attempts + 1);
    Win32TestAdvanceClock(500);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_RESTORED);
    EXPECT_TRUE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_EQ(textFont, nullptr);  // the caller's to make
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_READY);
    EXPECT_EQ(CursorCount(), cursor);
    ExpectClientSizedAndCentred();
}

INSTANTIATE_TEST_SUITE_P(
    Switches, RefusedResetTest,
    ::testing::Values(RefusedResetCase{"ToFullScreen", false},
                      RefusedResetCase{"BackToTheWindow", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A switch made while the device waits is a reset that may succeed.
TEST_F(SwitchTest, ASwitchResetsAWaitingDevice) {
    D3DTestFailResets(2);
    SwitchDisplayMode();
    ASSERT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);
    SwitchDisplayMode();
    EXPECT_EQ(IsFullscreen(), 1);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_READY);
}

// On a 16-bit desktop the reset still asks for X8R8G8B8, which a windowed
// device refuses: the return to the window is made all the same, and the
// device waits for a reset that succeeds.
TEST_F(SwitchTest, AWindowedResetRefusedByTheDesktopFormatLeavesTheDeviceWaiting) {
    int cursor = CursorCount();
    SwitchDisplayMode();
    ASSERT_EQ(D3DTestResetCount(d3dDevice), 1);
    D3DTestSetDisplayFormat(D3DFMT_R5G6B5);
    SwitchDisplayMode();
    EXPECT_EQ(D3DTestResetCount(d3dDevice), 1);  // refused
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_EQ(CursorCount(), cursor);
    EXPECT_NE(textFont, nullptr);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);
}

// The display taken by another program (Alt+Tab away from full screen):
// nothing is drawn while Direct3D says the device is lost; once it may be
// reset, it is, for the mode it was in, without its font.
TEST_F(SwitchTest, ALostDeviceIsResetForItsModeOnceItMayBe) {
    SwitchDisplayMode();
    ASSERT_EQ(IsFullscreen(), 1);
    int cursor = CursorCount();
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_READY);
    D3DTestLoseDevice(d3dDevice, 2);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_READY);  // not known before Present says so
    EXPECT_EQ(PresentFrame(), D3DERR_DEVICELOST);
    int resets = D3DTestResetCount(d3dDevice);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_UNUSABLE);
    EXPECT_NE(textFont, nullptr);  // kept while the display is away
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_RESTORED);
    EXPECT_EQ(D3DTestResetCount(d3dDevice), resets + 1);
    EXPECT_FALSE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_EQ(IsFullscreen(), 1);
    EXPECT_EQ(CursorCount(), cursor);
    EXPECT_EQ(textFont, nullptr);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_READY);
    EXPECT_EQ(PresentFrame(), D3D_OK);
}

// A full screen that cannot be had back after the loss gives way to the
// window, its pointer shown again.
TEST_F(SwitchTest, ALostFullScreenThatCannotBeResetGoesBackToTheWindow) {
    LONG_PTR startStyle = GetWindowLong(mainWindow, GWL_STYLE);
    int cursor = CursorCount();
    SwitchDisplayMode();
    D3DTestLoseDevice(d3dDevice, 0);
    ASSERT_EQ(PresentFrame(), D3DERR_DEVICELOST);
    D3DTestFailResets(1);
    EXPECT_EQ(PrepareDeviceForFrame(), DEVICE_RESTORED);
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_TRUE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_EQ(GetWindowLong(mainWindow, GWL_STYLE), startStyle);
    EXPECT_EQ(CursorCount(), cursor);
    ExpectClientSizedAndCentred();
}

// The renderer loses every texture (SDL's device reset, as a driver reset
// brings): the device is lost until it is reset, and then the managed
// textures and the font draw what they drew before, on the back buffer and
// on the window.
TEST_F(SwitchTest, TexturesAndTextDrawAsBeforeAfterTheRendererLosesItsTextures) {
    std::vector<uint32_t> sheet;
    for (int i = 0; i < 16 * 16; ++i) sheet.push_back(0xFF000000u | (uint32_t)(i * 997) % 0xFFFFFFu);
    ASSERT_TRUE(WriteBmp(ImagePath("sheet.bmp"), 16, 16, sheet));
    ASSERT_EQ(LoadTextureSlot(12, "Images/sheet.bmp", 0xFF00FF00), 1);
    CreateTextFont(16);
    auto drawFrame = [] {
        d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        d3dDevice->BeginScene();
        DrawSprite(10, 20, 12, 0, 0, 16, 16);
        DrawTextAt("敵艦隊", 100, 100, 0xFFFFFFFF);
        d3dDevice->EndScene();
        return D3DTestBackBuffer(d3dDevice, nullptr, nullptr);
    };
    std::vector<uint32_t> before = drawFrame();
    ASSERT_EQ(PresentFrame(), D3D_OK);
    std::vector<uint32_t> shownBefore = D3DTestShownPicture(d3dDevice, nullptr, nullptr);
    int glyphs = D3DTestFontRasterisedGlyphs(textFont);

    SDL_Event event{};
    event.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&event);
    SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
    drawFrame();
    EXPECT_EQ(PresentFrame(), D3DERR_DEVICELOST);
    EXPECT_EQ(d3dDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The font is kept through the reset, as a D3DX font may be.
    D3DPRESENT_PARAMETERS parameters = D3DTestPresentParameters(d3dDevice);
    ASSERT_EQ(d3dDevice->Reset(&parameters), D3D_OK);
    EXPECT_EQ(d3dDevice->TestCooperativeLevel(), D3D_OK);

    EXPECT_EQ(drawFrame(), before);
    EXPECT_EQ(PresentFrame(), D3D_OK);
    EXPECT_EQ(D3DTestShownPicture(d3dDevice, nullptr, nullptr), shownBefore);
    EXPECT_GT(D3DTestFontRasterisedGlyphs(textFont), glyphs);  // drawn again, not stale
}

// The desktop is read anew at each return, the frame extents only once.
TEST_F(SwitchTest, TheReturnUsesTheFrameMeasuredAtStartUp) {
    RECT before = WindowRect();
    Win32TestSetFrameExtents(40, 10, 10, 10);  // a new theme after start-up
    SwitchDisplayMode();
    SwitchDisplayMode();
    RECT after = WindowRect();
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(SwitchTest, ResetDeviceMakesTheDeviceWhenThereIsNone) {
    d3dDevice->Release();
    d3dDevice = nullptr;
    D3DTestFailCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, true);
    D3DTestFailCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, true);
    size_t before = D3DTestCreateAttempts().size();
    EXPECT_TRUE(ResetDevice());
    ASSERT_EQ(D3DTestCreateAttempts().size(), before + 3);
    EXPECT_EQ(D3DTestCreateAttempts().back().type, D3DDEVTYPE_REF);
    EXPECT_NE(d3dDevice, nullptr);

    d3dDevice->Release();
    d3dDevice = nullptr;
    D3DTestFailCreateDevice(D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING, true);
    EXPECT_FALSE(ResetDevice());
    EXPECT_EQ(d3dDevice, nullptr);
}

// Nothing is kept from a run that ended in full screen.
TEST_F(SwitchTest, AStartAfterEndingFullScreenIsWindowed) {
    SwitchDisplayMode();
    ASSERT_EQ(IsFullscreen(), 1);
    ShutdownGraphics();
    SetWindowLong(mainWindow, GWL_STYLE, GAME_STYLE);
    ASSERT_EQ(InitGraphics(mainWindow), 1);
    EXPECT_EQ(IsFullscreen(), 0);
    EXPECT_TRUE(D3DTestPresentParameters(d3dDevice).Windowed);
    EXPECT_FALSE(D3DTestWindowFullscreen(d3dDevice));
    SwitchDisplayMode();  // and the next switch goes full screen, not back
    EXPECT_EQ(IsFullscreen(), 1);
    EXPECT_FALSE(D3DTestPresentParameters(d3dDevice).Windowed);
}

TEST_F(SwitchTest, PresentFrameShowsTheBackBuffer) {
    EXPECT_EQ(PresentFrame(), D3D_OK);
    EXPECT_EQ(D3DTestPresentCount(d3dDevice), 1);
}

// Presents on the virtual clock, where Sleep moves the clock on: what a
// PresentFrame waited is the clock's advance across it. The stand-in's device
// on the dummy driver returns from Present at once, as Wine's does on Xvfb.
class PacingTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        Win32TestUseVirtualClock(true);
        Win32TestSetClock(50000);
        Win32TestSleepAdvancesClock(true);
    }
    void TearDown() override {
        Win32TestSleepAdvancesClock(false);
        Win32TestUseVirtualClock(false);
        StartupTest::TearDown();
    }
    void Start(int reportedHz) {
        D3DTestSetDisplayRefreshRate(reportedHz);
        ASSERT_EQ(InitGraphics(mainWindow), 1);
    }
    // The milliseconds PresentFrame waited.
    DWORD Present() {
        DWORD before = timeGetTime();
        EXPECT_EQ(PresentFrame(), D3D_OK);
        return timeGetTime() - before;
    }
};

struct RateCase {
    const char* name;
    int reportedHz;  // what GetAdapterDisplayMode says
    int pacedHz;     // the rate the presents must keep
};

class PacingRateTest : public PacingTest, public ::testing::WithParamInterface<RateCase> {};

// Each present ends within the millisecond before its deadline, the deadlines
// one refresh period apart from the first present: over three seconds the
// rate is the display's, and no frame comes early by a millisecond or more.
TEST_P(PacingRateTest, PresentsThatReturnAtOnceAreOneRefreshPeriodApart) {
    Start(GetParam().reportedHz);
    const double period = 1000.0 / GetParam().pacedHz;
    EXPECT_EQ(Present(), 0u) << "the first present has nothing to wait for";
    const DWORD first = timeGetTime();
    for (int k = 1; k <= 3 * GetParam().pacedHz; ++k) {
        Present();
        double since = timeGetTime() - first;
        ASSERT_LE(since, k * period + 1e-6) << "present " << k << " ended after its deadline";
        // (The period in whole counts of the counter is a hair shorter.)
        ASSERT_GT(since, k * period - 1.001) << "present " << k << " came early";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PacingRateTest,
    ::testing::Values(RateCase{"ModeSaysNothing", 0, 60}, RateCase{"Sixty", 60, 60},
                      RateCase{"SeventyFive", 75, 75}, RateCase{"Fifty", 50, 50}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// Time spent drawing counts towards the period: a frame that took part of it
// waits the rest (in whole milliseconds, the part of one left over from the
// previous frames included), so that over three seconds the frames come one
// period apart on average. One that took it all or more waits no more, nor
// does one that took most of it, as a device that waits for the display
// itself takes it (one whose own clock runs a little faster, say).
TEST_F(PacingTest, TheFrameTimeCountsTowardsThePeriod) {
    const struct {
        int hz;
        DWORD drawing;      // ms before each present
        DWORD least, most;  // ms it must wait then
        double pace;        // ms from frame to frame on average
    } cases[] = {
        {60, 10, 6, 7, 1000.0 / 60}, {60, 17, 0, 0, 17},          {60, 30, 0, 0, 30},
        {75, 5, 8, 9, 1000.0 / 75},  {75, 14, 0, 0, 14},          {50, 20, 0, 0, 20},
        {50, 12, 8, 8, 20},          {60, 2, 14, 15, 1000.0 / 60}, {60, 15, 0, 0, 15},
        {50, 16, 0, 0, 16},          {75, 11, 0, 0, 11},
    };
    for (const auto& c : cases) {
        Start(c.hz);
        Present();
        const DWORD first = timeGetTime();
        const int frames = 3 * c.hz;
        for (int k = 0; k < frames; ++k) {
            Win32TestAdvanceClock(c.drawing);
            DWORD waited = Present();
            ASSERT_GE(waited, c.least) << c.hz << " Hz, " << c.drawing << " ms frames, present " << k;
            ASSERT_LE(waited, c.most) << c.hz << " Hz, " << c.drawing << " ms frames, present " << k;
        }
        double expected = frames * c.pace;
        double took = timeGetTime() - first;
        EXPECT_LE(took, expected + 1e-6) << c.hz << " Hz, " << c.drawing << " ms frames";
        EXPECT_GT(took, expected - 1.001) << c.hz << " Hz, " << c.drawing << " ms frames";
        ShutdownGraphics();
    }
}

// A device that waits for its own vertical blank, on the virtual clock: its
// Present returns at the next blank (to the millisecond), every 1000 / hz ms
// from DEVICE_FIRST_BLANK, late by deviceOversleep once if that is set.
constexpr DWORD DEVICE_FIRST_BLANK = 49995;  // before the first present
double devicePeriod = 1000.0 / 60;
DWORD deviceOversleep = 0;
DWORD deviceWaited = 0;  // ms its last Present took

void DeviceWaitsForTheBlank() {
    DWORD now = timeGetTime();
    double blanks = std::ceil((now - DEVICE_FIRST_BLANK) / devicePeriod);
    DWORD until = DEVICE_FIRST_BLANK + (DWORD)std::ceil(blanks * devicePeriod) + deviceOversleep;
    deviceOversleep = 0;
    Win32TestAdvanceClock(until - now);
    deviceWaited = until - now;
}

// Such a device's presents are never held back, also when it comes back
// late from one wait (its clock never quite ours): nothing is added to its
// own wait, neither in the frame after nor later.
TEST_F(PacingTest, ADeviceThatWaitsForTheDisplayIsNotHeldBack) {
    for (int hz : {60, 75, 50}) {
        Start(hz);
        devicePeriod = 1000.0 / hz;
        D3DTestOnPresent(DeviceWaitsForTheBlank);
        for (int k = 0; k < 3 * hz; ++k) {
            if (k == hz) deviceOversleep = 2;
            Win32TestAdvanceClock(1);  // the frame's drawing
            ASSERT_EQ(Present(), deviceWaited) << hz << " Hz, a wait added at present " << k;
        }
        D3DTestOnPresent(nullptr);
        ShutdownGraphics();
    }
}

// After a pause far beyond the period the deadlines start anew from the
// late present: the next frame is a period later, not at once to catch up.
TEST_F(PacingTest, ADeadlineFarBehindStartsAnew) {
    Start(60);
    Present();
    EXPECT_EQ(Present(), 16u);
    Win32TestAdvanceClock(50);
    EXPECT_EQ(Present(), 0u);
    EXPECT_EQ(Present(), 16u) << "a burst of frames to catch up";
    EXPECT_EQ(Present(), 17u);
}

// Full screen the device waits for the display itself; back in the window
// the pacing starts again from the first present there.
TEST_F(PacingTest, FullScreenPresentsAreNotHeldBack) {
    Start(60);
    Present();
    SwitchDisplayMode();
    ASSERT_EQ(IsFullscreen(), 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Present(), 0u) << "full-screen present " << k;
    Win32TestAdvanceClock(1000);
    SwitchDisplayMode();
    ASSERT_EQ(IsFullscreen(), 0);
    Present();
    EXPECT_EQ(Present(), 16u);
}

}  // namespace
