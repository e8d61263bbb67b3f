// The program's own sprites on Wine's Direct3D 8, which puts a pixel's centre
// on whole coordinates: with point sampling every pixel of a sprite is
// exactly its texel, sheet edges and tiles laid side by side included. The
// same quads on whole coordinates, as they were once sent, are drawn beside
// them and the pixels that took a neighbouring texel are counted and printed:
// that was the seam across the sea and between the cells.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bmp_fixture.h"
#include "device.h"
#include "sprite.h"
#include "sprite_transform.h"
#include "texture_slots.h"
#include "wine_device.h"

namespace {

constexpr int SHEET_WIDTH = 64;
constexpr int SHEET_HEIGHT = 32;
constexpr int SHEET_SLOT = 12;
constexpr uint32_t KEY = 0xFF00FF00;
constexpr uint32_t BACKGROUND = 0xFF203040;

// Every texel of the sheet its own colour, none of them the key's or the
// background's (blue 0x80).
uint32_t SheetTexel(int x, int y) {
    return 0xFF000080u | (uint32_t)(x * 4) << 16 | (uint32_t)(y * 8) << 8;
}

// Sprites as the screens draw them: a source rectangle put at a position;
// count copies side by side to the right, as the sea's tiles are laid.
struct SpriteCase {
    const char* name;
    int x, y, srcX, srcY, width, height, count;
};

const SpriteCase SPRITES[] = {
    {"WholeSheet", 10, 20, 0, 0, SHEET_WIDTH, SHEET_HEIGHT, 1},
    {"OddRectangle", 201, 157, 5, 3, 20, 17, 1},
    {"SheetsBottomRightCorner", 300, 300, 40, 20, 24, 12, 1},
    {"TilesSideBySide", 100, 400, 8, 8, 16, 16, 6},
    {"AtTheScreensBottomRight", 640 - 16, 480 - 16, 48, 16, 16, 16, 1},
};

class SpritePixelsTest : public WineDeviceTest, public ::testing::WithParamInterface<SpriteCase> {
protected:
    void SetUp() override {
        WineDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<uint32_t> sheet;
        for (int y = 0; y < SHEET_HEIGHT; ++y)
            for (int x = 0; x < SHEET_WIDTH; ++x) sheet.push_back(SheetTexel(x, y));
        const std::string path = FixturePath("sheet.bmp");
        ASSERT_TRUE(WriteBmp(path, SHEET_WIDTH, SHEET_HEIGHT, sheet));
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                               D3DX_DEFAULT, D3DX_DEFAULT, KEY, nullptr, nullptr,
                                               &texture),
                  D3D_OK);
        textureSlots[SHEET_SLOT] = TextureSlot{texture, SHEET_WIDTH, SHEET_HEIGHT};
        d3dDevice = device;  // borrowed from the fixture, not owned
        SetStatesAsTheProgramDoes();
        ResetSpriteTransform();  // as the graphics start-up leaves it
    }
    void TearDown() override {
        if (textureSlots[SHEET_SLOT].texture) textureSlots[SHEET_SLOT].texture->Release();
        textureSlots[SHEET_SLOT] = TextureSlot{nullptr, 0, 0};
        d3dDevice = nullptr;
        WineDeviceTest::TearDown();
    }

    // The start-up states (texel times vertex colour), and point sampling
    // from the one level, which is what the device starts with.
    static void SetStatesAsTheProgramDoes() {
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    // The case's sprites drawn on the background; the back buffer in screen.
    template <typename Draw>
    void DrawCase(const SpriteCase& c, Draw draw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        device->BeginScene();
        for (int i = 0; i < c.count; ++i) draw(c.x + i * c.width, c.y, c.srcX, c.srcY, c.width, c.height);
        device->EndScene();
        screen.assign((size_t)kWidth * kHeight, 0);
        ReadBackBuffer(screen.data());
    }

    // The texel each pixel round the case's sprites should show, or the
    // background.
    static uint32_t Wanted(const SpriteCase& c, int x, int y) {
        int right = c.x + c.width * c.count, bottom = c.y + c.height;
        if (x < c.x || x >= right || y < c.y || y >= bottom) return BACKGROUND;
        return SheetTexel(c.srcX + (x - c.x) % c.width, c.srcY + (y - c.y));
    }

    // How many pixels of the sprites and the ring round them differ from
    // what they should show; the first few are reported when told.
    int WrongPixels(const SpriteCase& c, bool report) const {
        int wrong = 0;
        ForEachPixel(c, [&](int x, int y) {
            uint32_t got = screen[(size_t)y * kWidth + x], want = Wanted(c, x, y);
            if (got == want) return;
            if (report && wrong < 8)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got
                              << ", wanted " << want;
            ++wrong;
        });
        return wrong;
    }

    template <typename Visit>
    static void ForEachPixel(const SpriteCase& c, Visit visit) {
        for (int y = std::max(0, c.y - 1); y < std::min(kHeight, c.y + c.height + 1); ++y)
            for (int x = std::max(0, c.x - 1); x < std::min(kWidth, c.x + c.width * c.count + 1); ++x)
                visit(x, y);
    }

    std::vector<uint32_t> screen;
};

// The quad as DrawSprite sent it before its corners were moved to the pixel
// centres: corners on whole pixels, the same texture coordinates.
void DrawOnWholeCoordinates(int x, int y, int srcX, int srcY, int width, int height) {
    struct Vertex {
        float x, y, z, rhw;
        DWORD diffuse, specular;
        float u, v;
    };
    float uL = (float)srcX / SHEET_WIDTH, vT = (float)srcY / SHEET_HEIGHT;
    float uR = uL + (float)width / SHEET_WIDTH, vB = vT + (float)height / SHEET_HEIGHT;
    float l = (float)x, t = (float)y, r = (float)(x + width), b = (float)(y + height);
    const Vertex quad[6] = {{l, t, 0, 1, 0xFFFFFFFF, 0, uL, vT}, {r, t, 0, 1, 0xFFFFFFFF, 0, uR, vT},
                            {r, b, 0, 1, 0xFFFFFFFF, 0, uR, vB}, {l, t, 0, 1, 0xFFFFFFFF, 0, uL, vT},
                            {r, b, 0, 1, 0xFFFFFFFF, 0, uR, vB}, {l, b, 0, 1, 0xFFFFFFFF, 0, uL, vB}};
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d3dDevice->SetTexture(0, textureSlots[SHEET_SLOT].texture);
    d3dDevice->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex));
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d3dDevice->SetTexture(0, nullptr);
}

TEST_P(SpritePixelsTest, EveryPixelIsItsOwnTexel) {
    const SpriteCase& c = GetParam();
    DrawCase(c, [](int x, int y, int srcX, int srcY, int width, int height) {
        DrawSprite(x, y, SHEET_SLOT, srcX, srcY, width, height);
    });
    EXPECT_EQ(WrongPixels(c, true), 0);

    // Not asserted: which neighbour a sample on a texel's edge takes is the
    // rasteriser's rounding.
    DrawCase(c, DrawOnWholeCoordinates);
    int seams = WrongPixels(c, false);
    std::printf("%s on whole coordinates: %d of the pixels took a neighbouring texel\n", c.name,
                seams);
    RecordProperty("whole_coordinate_wrong_pixels", seams);
}

INSTANTIATE_TEST_SUITE_P(Sprites, SpritePixelsTest, ::testing::ValuesIn(SPRITES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
