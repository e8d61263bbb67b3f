// Device creation, its faults, the states it keeps and resets, and reference
// counting.
#include "d3d_fixture.h"

namespace {

TEST_F(D3DTest, CreateDeviceTakesTheWindowAndStartsAtTheDefaultStates) {
    MakeDevice();
    D3DPRESENT_PARAMETERS p = D3DTestPresentParameters(device);
    EXPECT_EQ(p.BackBufferWidth, 640u);
    EXPECT_EQ(p.BackBufferHeight, 480u);
    EXPECT_EQ(p.hDeviceWindow, window);
    EXPECT_FALSE(D3DTestWindowFullscreen(device));
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_ZENABLE), (DWORD)D3DZB_TRUE);  // auto depth buffer
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_ZWRITEENABLE), (DWORD)TRUE);
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_ALPHABLENDENABLE), (DWORD)FALSE);
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_LIGHTING), (DWORD)TRUE);
    EXPECT_EQ(D3DTestTextureStageState(device, 0, D3DTSS_ALPHAOP), (DWORD)D3DTOP_SELECTARG1);
    D3DVIEWPORT8 v = D3DTestViewport(device);
    EXPECT_EQ(v.Width, 640u);
    EXPECT_EQ(v.Height, 480u);
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = D3DTestBackBuffer(device, &w, &h);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    // Only the colour is compared; the mask drops the top byte, which is no part of it.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);  // starts black
}

// One CreateDevice call and the exact result it must give; withWindow false passes null both as
// the focus window and as hDeviceWindow.
struct CreateCase {
    const char* name;
    D3DDEVTYPE type;
    DWORD behaviour;
    UINT adapter;
    bool withWindow;
    HRESULT expected;
};

// D3DTest is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CreateDeviceTest : public D3DTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateDeviceTest, ResultAndLog) {
    const CreateCase& c = GetParam();
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    D3DPRESENT_PARAMETERS p = WindowedParameters(c.withWindow ? window : nullptr, mode.Format);
    HRESULT hr = direct3d->CreateDevice(c.adapter, c.type, c.withWindow ? window : nullptr,
                                        c.behaviour, &p, &device);
    EXPECT_EQ(hr, c.expected);
    // A refused creation must leave the pointer null, since TearDown releases whatever is in it.
    EXPECT_EQ(device != nullptr, c.expected == D3D_OK);
    // Refused calls are logged as well as successful ones, with the arguments as given, so the
    // count is one in every case.
    ASSERT_EQ(D3DTestCreateAttempts().size(), 1u);
    EXPECT_EQ(D3DTestCreateAttempts()[0].type, c.type);
    EXPECT_EQ(D3DTestCreateAttempts()[0].behaviour, c.behaviour);
    EXPECT_EQ(D3DTestCreateAttempts()[0].result, hr);
}

// The first three cases vary the device type and the vertex processing. Each refused case has one
// thing wrong: no vertex processing flag, an adapter other than 0, or no window.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateDeviceTest,
    ::testing::Values(
        CreateCase{"HalHardware", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, 0, true, D3D_OK},
        CreateCase{"HalSoftware", D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, true, D3D_OK},
        CreateCase{"RefSoftware", D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, true, D3D_OK},
        CreateCase{"NoVertexProcessing", D3DDEVTYPE_HAL, 0, 0, true, D3DERR_INVALIDCALL},
        CreateCase{"SecondAdapter", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, 1, true,
                   D3DERR_INVALIDCALL},
        CreateCase{"NoWindow", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, 0, false,
                   D3DERR_INVALIDCALL}),
    [](const ::testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

TEST_F(D3DTest, InjectedFaultsHitOnlyWhatTheyName) {
    // The fault is switched on and off around the same call, which shows that the call itself was
    // sound and that the fault leaves nothing behind.
    D3DTestFailDisplayMode(true);
    D3DDISPLAYMODE mode{};
    EXPECT_TRUE(FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)));
    D3DTestFailDisplayMode(false);
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);

    // The fault names one pair of type and behaviour, so the same HAL device with software vertex
    // processing must still be created. The first call leaves device null, and the second can fill
    // it without losing a reference.
    D3DTestFailCreateDevice(D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, true);
    D3DPRESENT_PARAMETERS p = WindowedParameters(window, mode.Format);
    EXPECT_TRUE(FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device)));
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &p, &device),
              D3D_OK);

    // Only new Direct3D objects are affected; the fixture's own was made in SetUp.
    D3DTestFailDirect3DCreate(true);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    D3DTestFailDirect3DCreate(false);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);  // another SDK
}

// As with Direct3D 8, a windowed back buffer takes the desktop's format; a
// full-screen one may have any display format.
TEST_F(D3DTest, WindowedBackBufferMustHaveTheDesktopFormat) {
    // Set before the mode is read, so that the desktop reports 16 bits and X8R8G8B8 becomes the
    // wrong format for a window.
    D3DTestSetDisplayFormat(D3DFMT_R5G6B5);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
    D3DPRESENT_PARAMETERS p = WindowedParameters(window, D3DFMT_X8R8G8B8);
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &p, &device),
              D3DERR_INVALIDCALL);
    p.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &p, &device),
              D3D_OK);
    // The same 32-bit format that was refused in a window is accepted full-screen.
    D3DPRESENT_PARAMETERS full = p;
    full.Windowed = FALSE;
    full.BackBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(device->Reset(&full), D3D_OK);
    // A copy of p, so still windowed: going back to a window with the 32-bit format is refused,
    // and the device stays full-screen.
    D3DPRESENT_PARAMETERS back = p;
    back.BackBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(device->Reset(&back), D3DERR_INVALIDCALL);
    EXPECT_FALSE(D3DTestPresentParameters(device).Windowed);  // the refused reset changed nothing
}

TEST_F(D3DTest, ResetSwitchesTheDisplayAndPutsEveryStateBack) {
    MakeDevice();
    // Each state is moved away from its default, so that the checks after Reset can tell a
    // restored state from one that was never touched.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    // All zero but for _11 = 2. The default is the identity matrix, so _11 must read 1 after the
    // reset.
    D3DMATRIX m{};
    m._11 = 2.0f;
    device->SetTransform(D3DTS_VIEW, &m);

    // Starting from the device's present parameters keeps the window, size and depth buffer; only
    // the mode and the format change.
    D3DPRESENT_PARAMETERS full = D3DTestPresentParameters(device);
    full.Windowed = FALSE;
    full.BackBufferFormat = D3DFMT_X8R8G8B8;
    ASSERT_EQ(device->Reset(&full), D3D_OK);
    EXPECT_TRUE(D3DTestWindowFullscreen(device));
    EXPECT_EQ(D3DTestResetCount(device), 1);
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_ALPHABLENDENABLE), (DWORD)FALSE);
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_LIGHTING), (DWORD)TRUE);
    EXPECT_EQ(D3DTestTextureStageState(device, 0, D3DTSS_ALPHAOP), (DWORD)D3DTOP_SELECTARG1);
    // No light is left at index 0, rather than one that is merely switched off; the next line
    // checks the switch separately.
    EXPECT_FALSE(D3DTestLight(device, 0, nullptr));
    EXPECT_FALSE(D3DTestLightEnabled(device, 0));
    EXPECT_EQ(D3DTestTransform(device, D3DTS_VIEW)._11, 1.0f);

    D3DPRESENT_PARAMETERS windowed = full;
    windowed.Windowed = TRUE;
    windowed.BackBufferFormat = D3DTestPresentParameters(device).BackBufferFormat;
    D3DDISPLAYMODE mode{};
    direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    // A windowed reset is accepted only in the desktop's format, whatever the full-screen back
    // buffer had.
    windowed.BackBufferFormat = mode.Format;
    ASSERT_EQ(device->Reset(&windowed), D3D_OK);
    EXPECT_FALSE(D3DTestWindowFullscreen(device));
    EXPECT_EQ(D3DTestResetCount(device), 2);
}

// Reset normally puts render states back and switches the window, so a failing one must do
// neither: the blend state keeps the value set here, and the reset count, which takes in
// successful resets only, stays at 0.
TEST_F(D3DTest, AFailedResetLeavesTheDeviceAsItWas) {
    MakeDevice();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    D3DTestFailReset(true);
    D3DPRESENT_PARAMETERS full = D3DTestPresentParameters(device);
    full.Windowed = FALSE;
    full.BackBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_TRUE(FAILED(device->Reset(&full)));
    EXPECT_FALSE(D3DTestWindowFullscreen(device));
    EXPECT_TRUE(D3DTestPresentParameters(device).Windowed);
    EXPECT_EQ(D3DTestRenderState(device, D3DRS_ALPHABLENDENABLE), (DWORD)TRUE);
    EXPECT_EQ(D3DTestResetCount(device), 0);
}

TEST_F(D3DTest, ScenesDoNotNestAndDrawsNeedOne) {
    MakeDevice();
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    // Zeroed vertices are enough, as only the result code matters. The stride of 20 is four floats
    // and a colour, so one triangle reads 60 of the 112 bytes.
    float quad[4 * 7] = {};
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // The vertex format is set and the data suffices, so the missing scene is what refuses the
    // draw.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, quad, 20), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    // The device's own parameters, unchanged, so that only the open scene can be the cause of the
    // refusal.
    D3DPRESENT_PARAMETERS p = D3DTestPresentParameters(device);
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL);  // not inside a scene
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(D3DTestPresentCount(device), 1);
}

TEST_F(D3DTest, ObjectsCountReferencesAndBoundTexturesAreHeld) {
    MakeDevice();
    std::vector<uint32_t> pixels(4, 0xFFFF0000);
    ASSERT_TRUE(WriteBmp(FixturePath("red.bmp"), 2, 2, pixels));
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, FixturePath("red.bmp").c_str(), D3DX_DEFAULT,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                           nullptr, nullptr, &texture),
              D3D_OK);
    // The reference that creation hands to the caller; SetTexture adds the device's own and drops
    // it when another texture, or null, is bound.
    EXPECT_EQ(D3DTestReferences(texture), 1u);
    device->SetTexture(0, texture);
    EXPECT_EQ(D3DTestReferences(texture), 2u);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(D3DTestReferences(texture), 1u);

    int alive = D3DTestLiveObjects();
    device->SetTexture(0, texture);
    EXPECT_EQ(texture->Release(), 1u);  // the device still holds it
    EXPECT_EQ(D3DTestLiveObjects(), alive);
    device->SetTexture(0, nullptr);
    // Unbinding drops the last reference and destroys the texture, so the pointer must not be used
    // or released after this.
    EXPECT_EQ(D3DTestLiveObjects(), alive - 1);

    // QueryInterface adds a reference to the device, and Release returns to the fixture's single
    // one, which TearDown gives back.
    IUnknown* unknown = nullptr;
    EXPECT_EQ(device->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown->Release(), 1u);
}

}  // namespace
