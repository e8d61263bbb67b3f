// Our D3DX 8 font and managed textures across the device resets of the
// display switch, on Wine's Direct3D 8: windowed and full screen in turn, four
// times, as four presses of F4 make. A font kept alive does not keep the
// device from being reset (none of its pages is in the default pool), and
// after every reset it draws the very picture it drew before, as does a font
// made anew; a texture loaded before the first reset still draws its pixels;
// the process heap is sound after every step. Full screen takes the desktop's
// own mode, the one mode Xvfb has: a reset to a mode the screen lacks fails,
// and Wine 8.0 then frees the vertex buffer of DrawPrimitiveUP while its own
// state still holds it (README, "Windows").
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "wine_device.h"

namespace {

const char kText[] = "標準明朝を押して";

struct Mode {
    const char* name;
    bool fullScreen;
};

// F4 four times from the window: full screen, window, full screen, window.
const Mode kSwitches[] = {
    {"full screen", true}, {"window", false}, {"full screen", true}, {"window", false}};

class ResetTest : public WineDeviceTest {
protected:
    void SetUp() override {
        WineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        IDirect3D8* direct3d = nullptr;
        ASSERT_EQ(device->GetDirect3D(&direct3d), D3D_OK);
        HRESULT got = direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
        direct3d->Release();
        ASSERT_EQ(got, D3D_OK);
    }

    // The suite's other tests go on with the windowed device they started with.
    void TearDown() override {
        for (ID3DXFont* font : fonts) font->Release();
        D3DPRESENT_PARAMETERS windowed = Parameters(false);
        EXPECT_EQ(device->Reset(&windowed), D3D_OK) << "the device could not be given back";
        WineDeviceTest::TearDown();
    }

    D3DPRESENT_PARAMETERS Parameters(bool fullScreen) const {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = fullScreen ? desktop.Width : kWidth;
        pp.BackBufferHeight = fullScreen ? desktop.Height : kHeight;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.Windowed = fullScreen ? FALSE : TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        return pp;
    }

    ID3DXFont* MakeFont(int height) {
        LOGFONT logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(logFont.lfFaceName, "標準明朝");
        ID3DXFont* font = nullptr;
        EXPECT_EQ(D3DXCreateFontIndirect(device, &logFont, &font), D3D_OK);
        if (font) fonts.push_back(font);
        return font;
    }

    void Release(ID3DXFont* font) {
        font->Release();
        fonts.erase(std::find(fonts.begin(), fonts.end(), font));
    }

    // The text in white on black at (8, 8): the top-left 640 x 480 pixels.
    std::vector<uint32_t> TextPicture(ID3DXFont* font) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        RECT rect{8, 8, kWidth, kHeight};
        font->DrawTextA(kText, -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        device->EndScene();
        std::vector<uint32_t> picture((size_t)kWidth * kHeight);
        ReadBackBuffer(picture.data());
        return picture;
    }

    D3DDISPLAYMODE desktop{};
    std::vector<ID3DXFont*> fonts;
};

int LitPixels(const std::vector<uint32_t>& picture) {
    int lit = 0;
    for (uint32_t p : picture) lit += (p & 0xFFFFFF) != 0;
    return lit;
}

bool HeapIsSound() { return HeapValidate(GetProcessHeap(), 0, nullptr) != FALSE; }

TEST_F(ResetTest, FontAndTexturesOutliveFourDisplaySwitches) {
    // An 8 x 8 sheet of distinct opaque colours.
    std::vector<uint32_t> sheet(64);
    for (size_t i = 0; i < sheet.size(); ++i)
        sheet[i] = 0xFF000000u | (uint32_t)(i * 4) << 16 | (uint32_t)(255 - i * 3) << 8 | 0x40;
    const std::string path = FixturePath("sheet.bmp");
    ASSERT_TRUE(WriteBmp(path, 8, 8, sheet));
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0xFF00FF00, nullptr,
                                           nullptr, &texture),
              D3D_OK);

    ID3DXFont* kept = MakeFont(16);
    ASSERT_NE(kept, nullptr);
    const std::vector<uint32_t> before = TextPicture(kept);
    ASSERT_GT(LitPixels(before), 100) << "the text was not drawn before the resets";
    ID3DXFont* game = nullptr;

    for (size_t i = 0; i < std::size(kSwitches); ++i) {
        const Mode& mode = kSwitches[i];
        SCOPED_TRACE(testing::Message() << "switch " << i + 1 << ", to " << mode.name);
        if (mode.fullScreen) {
            ASSERT_GE(desktop.Width, (UINT)kWidth);
            ASSERT_GE(desktop.Height, (UINT)kHeight);
        }
        // As the game does: its own font goes before the reset, another
        // comes after it, at 20 pixels and at once at 16.
        if (game) Release(game);
        D3DPRESENT_PARAMETERS pp = Parameters(mode.fullScreen);
        ASSERT_EQ(device->Reset(&pp), D3D_OK);
        EXPECT_TRUE(HeapIsSound()) << "after the reset";
        Release(MakeFont(20));
        game = MakeFont(16);
        ASSERT_NE(game, nullptr);

        EXPECT_TRUE(TextPicture(kept) == before) << "the kept font draws another picture";
        EXPECT_TRUE(TextPicture(game) == before) << "the new font draws another picture";
        EXPECT_TRUE(HeapIsSound()) << "after the text";

        std::vector<uint32_t> screen((size_t)kWidth * kHeight);
        DrawImage(texture, 30, 40, 8, 8, 0xFF000000);
        ReadBackBuffer(screen.data());
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                wrong += screen[(size_t)(40 + y) * kWidth + 30 + x] != sheet[(size_t)y * 8 + x];
        EXPECT_EQ(wrong, 0) << "pixels of the texture lost";
        EXPECT_TRUE(HeapIsSound()) << "after the texture";
    }
    texture->Release();
}

}  // namespace
