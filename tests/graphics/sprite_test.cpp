// Sprites: the quad DrawSprite sends, the one-shot transform, the blend
// modes, and the pixels a sprite puts on the back buffer.
#include "graphics_fixture.h"

#include "sprite.h"

#include <cmath>
#include <cstring>

namespace {

// Handed to LoadTextureSlot as the transparent colour. Texels equal to it draw nothing, so no
// sheet in these tests may use it for a texel that has to be seen.
constexpr D3DCOLOR KEY = 0xFF00FF00;
// Black, so a blended white pixel reads back as its alpha alone, and a pixel nothing touched has
// zero colour bits.
constexpr D3DCOLOR BACKGROUND = 0xFF000000;
constexpr int TEX_SLOT_FOR_TEST = 12;

class SpriteTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The base SetUp has to run first because it creates the device. Logging is switched on
        // last, just before the test body makes its own draws.
        d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        d3dDevice->BeginScene();
        D3DTestLogDraws(true);
    }
    void TearDown() override {
        // The device is null when an assertion stopped the base SetUp early. The scene is closed
        // before the base class shuts the graphics down.
        if (d3dDevice) d3dDevice->EndScene();
        GraphicsTest::TearDown();
    }

    // A slot with an image size and no texture.
    static void SizeSlot(int slot, DWORD width, DWORD height) {
        // The size is enough to check geometry, since texture coordinates are texel positions
        // divided by it. The base TearDown empties the slots again.
        textureSlots[slot] = TextureSlot{nullptr, width, height};
    }

    static std::vector<SpriteVertex> Vertices(size_t draw) {
        // An index past the log throws from at(), which fails the test instead of reading beyond
        // the end. The raw bytes are copied into vertices, so 192 bytes at 32 each give the six of
        // one quad.
        const std::vector<uint8_t>& bytes = D3DTestDraws().at(draw).vertices;
        std::vector<SpriteVertex> v(bytes.size() / sizeof(SpriteVertex));
        std::memcpy(v.data(), bytes.data(), v.size() * sizeof(SpriteVertex));
        return v;
    }
};

TEST_F(SpriteTest, ADefaultDrawCoversTheRectangleWithItsTexels) {
    std::vector<uint32_t> sheet(128 * 64, 0xFF404040);
    ASSERT_TRUE(WriteBmp(ImagePath("sheet.bmp"), 128, 64, sheet));
    ASSERT_EQ(LoadTextureSlot(TEX_SLOT_FOR_TEST, "Images/sheet.bmp", KEY), 1);
    // The source rectangle starts at texel (32, 16) and is 48 by 8. On the 128 by 64 sheet u runs
    // from 32/128 = 0.25 to 80/128 = 0.625, and v from 16/64 = 0.25 to 24/64 = 0.375. On screen
    // the right edge is 10 + 48 - 0.5 = 57.5.
    DrawSprite(10, 20, TEX_SLOT_FOR_TEST, 32, 16, 48, 8);

    ASSERT_EQ(D3DTestDraws().size(), 1u);
    const D3DTestDraw& d = D3DTestDraws()[0];
    EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(d.primitiveCount, 2u);
    EXPECT_EQ(d.stride, 32u);
    EXPECT_EQ(d.vertexShader, 0x1C4u);
    EXPECT_EQ(d.texture, textureSlots[TEX_SLOT_FOR_TEST].texture);
    // The log keeps the state as it was during the draw. Depth writes are off only for that time,
    // and the end of the test checks that they came back.
    EXPECT_EQ(d.zWriteEnable, (DWORD)FALSE);
    EXPECT_EQ(d.alphaBlendEnable, (DWORD)TRUE);
    EXPECT_EQ(d.srcBlend, (DWORD)D3DBLEND_SRCALPHA);
    EXPECT_EQ(d.destBlend, (DWORD)D3DBLEND_INVSRCALPHA);

    // Corners 0 1 2, 0 2 3: top-left, top-right, bottom-right, bottom-left,
    // half a pixel up and left of the pixel edges (Direct3D's pixel centres
    // are whole), with the texture coordinates on the texel edges.
    struct { float x, y, u, v; } want[6] = {
        {9.5f, 19.5f, 0.25f, 0.25f}, {57.5f, 19.5f, 0.625f, 0.25f}, {57.5f, 27.5f, 0.625f, 0.375f},
        {9.5f, 19.5f, 0.25f, 0.25f}, {57.5f, 27.5f, 0.625f, 0.375f}, {9.5f, 27.5f, 0.25f, 0.375f}};
    std::vector<SpriteVertex> v = Vertices(0);
    ASSERT_EQ(v.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Exact comparison works here because every expected value is a binary fraction that a
        // float holds without rounding.
        EXPECT_EQ(v[i].x, want[i].x) << i;
        EXPECT_EQ(v[i].y, want[i].y) << i;
        EXPECT_EQ(v[i].u, want[i].u) << i;
        EXPECT_EQ(v[i].v, want[i].v) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(v[i].specular, 0u);
    }
    // Afterwards: depth writes on again and no texture bound.
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_ZWRITEENABLE), (DWORD)TRUE);
    EXPECT_EQ(D3DTestBoundTexture(d3dDevice, 0), nullptr);
}

TEST_F(SpriteTest, TexCoordsOfA256WideImage) {
    SizeSlot(10, 256, 256);
    // The texel columns are 16 and 16 + 32 = 48, so u is 16/256 = 0.0625 and 48/256 = 0.1875.
    DrawSprite(0, 0, 10, 16, 0, 32, 32);
    std::vector<SpriteVertex> v = Vertices(0);
    EXPECT_EQ(v[0].u, 0.0625f);
    EXPECT_EQ(v[1].u, 0.1875f);
}

TEST_F(SpriteTest, AQuarterTurnIsALittleShortOfNinetyDegrees) {
    SizeSlot(10, 256, 256);
    SetSpriteRotation(90.0f, 0.0f, 0.0f);
    // The conversion uses 3.14 for pi, so 90 degrees becomes 90 * 3.14 / 180 = 1.57 and not
    // 1.5708.
    EXPECT_NEAR(spriteTransform.angle, 1.57f, 1e-6f);
    DrawSprite(100, 100, 10, 0, 0, 32, 16);
    std::vector<SpriteVertex> v = Vertices(0);
    // Vertices 0, 1, 2 and 5 hold corners 0 to 3: turned about (100, 100),
    // then moved half a pixel up and left like every quad.
    struct { int vertex; float x, y; } corners[] = {
        {0, 99.50f, 99.50f}, {1, 99.53f, 131.50f}, {2, 83.53f, 131.51f}, {5, 83.50f, 99.51f}};
    for (const auto& c : corners) {
        // The tolerance is tight enough to tell the two angles apart. At 1.57 the cosine is about
        // 0.0008, which over 32 pixels moves corner 1 to x 99.53, where an exact quarter turn
        // would give 99.50.
        EXPECT_NEAR(v[c.vertex].x, c.x, 0.005f) << c.vertex;
        EXPECT_NEAR(v[c.vertex].y, c.y, 0.005f) << c.vertex;
    }
}

TEST_F(SpriteTest, TheTransformAppliesToTheNextDrawOnly) {
    SizeSlot(10, 64, 64);
    SetSpriteScale(2.0f, 3.0f);
    SetSpriteColor(BLEND_ADD, 0x80FF0000);
    DrawSprite(10, 10, 10, 0, 0, 8, 8);
    DrawSprite(10, 10, 10, 0, 0, 8, 8);
    ASSERT_EQ(D3DTestDraws().size(), 2u);
    std::vector<SpriteVertex> first = Vertices(0), second = Vertices(1);
    // Vertex 2 is the bottom-right corner. Scaling keeps the top-left corner in place, so 8 pixels
    // become 16 across and 24 down, measured from (10, 10).
    EXPECT_EQ(first[2].x, 10 + 16.0f - 0.5f);
    EXPECT_EQ(first[2].y, 10 + 24.0f - 0.5f);
    EXPECT_EQ(first[0].diffuse, 0x80FF0000u);
    EXPECT_EQ(D3DTestDraws()[0].srcBlend, (DWORD)D3DBLEND_ONE);
    EXPECT_EQ(D3DTestDraws()[0].destBlend, (DWORD)D3DBLEND_ONE);
    // Without a new setter call the second draw is back at scale 1: 10 + 8 - 0.5 = 17.5. Colour
    // and blend return to their defaults with it.
    EXPECT_EQ(second[2].x, 17.5f);
    EXPECT_EQ(second[2].y, 17.5f);
    EXPECT_EQ(second[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(D3DTestDraws()[1].srcBlend, (DWORD)D3DBLEND_SRCALPHA);
    EXPECT_EQ(D3DTestDraws()[1].destBlend, (DWORD)D3DBLEND_INVSRCALPHA);
}

TEST_F(SpriteTest, AnUnknownBlendKeepsTheFactorsOfThePreviousDraw) {
    SizeSlot(10, 64, 64);
    SetSpriteColor(BLEND_ADD, 0xFFFFFFFF);
    DrawSprite(0, 0, 10, 0, 0, 8, 8);
    // Mode 2 sets no blend factors, so the device keeps the ones last used. Draw 1 therefore
    // inherits ONE/ONE from the additive draw 0. Draw 2 runs with the default blend and sets the
    // alpha factors, which draw 3 then inherits.
    SetSpriteColor(2, 0xFFFFFFFF);
    DrawSprite(0, 0, 10, 0, 0, 8, 8);
    DrawSprite(0, 0, 10, 0, 0, 8, 8);
    SetSpriteColor(2, 0xFFFFFFFF);
    DrawSprite(0, 0, 10, 0, 0, 8, 8);
    const auto& d = D3DTestDraws();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[1].srcBlend, (DWORD)D3DBLEND_ONE);
    EXPECT_EQ(d[1].destBlend, (DWORD)D3DBLEND_ONE);
    EXPECT_EQ(d[3].srcBlend, (DWORD)D3DBLEND_SRCALPHA);
    EXPECT_EQ(d[3].destBlend, (DWORD)D3DBLEND_INVSRCALPHA);
}

TEST_F(SpriteTest, ASlotWithNoImageSizeIsSkippedAndTheTransformStillResets) {
    SizeSlot(11, 0, 0);
    SetSpriteScale(4.0f, 4.0f);
    DrawSprite(0, 0, 11, 0, 0, 8, 8);
    EXPECT_TRUE(D3DTestDraws().empty());
    // The reset must happen on the skipped path too, or the fourfold scale would leak into the
    // next sprite drawn.
    EXPECT_EQ(spriteTransform.scaleX, 1.0f);
}

// The board's sheets drawn as the game draws them: every texel of the source
// rectangle lands on one pixel, key pixels let what lies below show.
TEST_F(SpriteTest, ASpriteCopiesItsSourceRectangleAndKeyPixelsAreTransparent) {
    // Each texel's colour encodes its position, so a shift by a single texel shows up. At most 29
    // * 8 = 232 fits in a byte, and the constant blue of 0x80 keeps an ordinary texel from
    // matching KEY.
    auto texel = [](int x, int y) -> uint32_t {
        if ((x + y) % 7 == 0) return KEY;
        return 0xFF000000u | (uint32_t)(x * 8) << 16 | (uint32_t)(y * 8) << 8 | 0x80;
    };
    std::vector<uint32_t> sheet;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x) sheet.push_back(texel(x, y));
    ASSERT_TRUE(WriteBmp(ImagePath("sheet.bmp"), 30, 24, sheet));
    ASSERT_EQ(LoadTextureSlot(TEX_SLOT_FOR_TEST, "Images/sheet.bmp", KEY), 1);
    DrawFilledRect(0, 0, 640, 480, 0xFF336699);
    DrawSprite(200, 150, TEX_SLOT_FOR_TEST, 5, 3, 20, 17);
    std::vector<uint32_t> p = Pixels();
    // The scan goes a few pixels beyond the 20 by 17 sprite on all sides, to catch a quad that
    // spills over its edges.
    for (int y = 148; y < 172; ++y)
        for (int x = 198; x < 224; ++x) {
            bool inside = x >= 200 && x < 220 && y >= 150 && y < 167;
            uint32_t want = 0xFF336699;
            // Pixel (200, 150) shows texel (5, 3), whose sum 8 is no multiple of 7, so its own
            // colour is expected. Pixel (206, 150) shows texel (11, 3), whose sum 14 makes it a
            // key texel, so the fill colour stays.
            if (inside && texel(x - 200 + 5, y - 150 + 3) != KEY) want = texel(x - 200 + 5, y - 150 + 3);
            ASSERT_EQ(p[(size_t)y * 640 + x] & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
}

TEST_F(SpriteTest, ZeroWidthOrHeightDrawsNothing) {
    std::vector<uint32_t> sheet(16 * 16, 0xFFFFFFFF);
    ASSERT_TRUE(WriteBmp(ImagePath("white.bmp"), 16, 16, sheet));
    ASSERT_EQ(LoadTextureSlot(TEX_SLOT_FOR_TEST, "Images/white.bmp", KEY), 1);
    // White on black makes a stray pixel visible. The test compares the picture and not the draw
    // log, so it holds whether or not an empty quad is sent.
    std::vector<uint32_t> before = Pixels();
    DrawSprite(50, 50, TEX_SLOT_FOR_TEST, 0, 0, 0, 16);
    DrawSprite(50, 50, TEX_SLOT_FOR_TEST, 0, 0, 16, 0);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(SpriteTest, AFilledRectIsBlendedUntexturedAndIgnoresTheTransform) {
    SetSpriteRotation(45.0f, 0.0f, 0.0f);
    DrawFilledRect(10.0f, 20.0f, 30.0f, 40.0f, 0x80FFFFFF);
    EXPECT_EQ(spriteTransform.angle, 45.0f * DEG_TO_RAD);  // neither read nor reset
    ASSERT_EQ(D3DTestDraws().size(), 1u);
    EXPECT_EQ(D3DTestDraws()[0].texture, nullptr);
    std::vector<SpriteVertex> v = Vertices(0);
    // The last two lengths are width and height, not a second corner: 10 + 30 - 0.5 = 39.5 and 20
    // + 40 - 0.5 = 59.5.
    EXPECT_EQ(v[2].x, 39.5f);
    EXPECT_EQ(v[2].y, 59.5f);
    EXPECT_EQ(v[5].x, 9.5f);
    EXPECT_EQ(v[5].y, 59.5f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].diffuse, 0x80FFFFFFu);
    std::vector<uint32_t> p = Pixels();
    EXPECT_NEAR((int)(p[30 * 640 + 20] & 0xFF), 0x80, 2);  // half white over black
    // Column 45 lies beyond the right edge at 40, so the background must be unchanged there.
    EXPECT_EQ(p[30 * 640 + 45] & 0xFFFFFF, 0u);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_ZWRITEENABLE), (DWORD)TRUE);
}

TEST(SpriteConstants, DegreesUseThreePointOneFour) {
    EXPECT_EQ(DEG_TO_RAD, 0.017444445f);
    SpriteVertex v;
    // This must equal the stride that the draws send, or the device would step through the
    // vertices wrongly.
    EXPECT_EQ(sizeof v, 32u);
    // The vertex starts uninitialised, so rhw and specular can only have been filled in by the
    // call itself. It returns the pointer it was given.
    EXPECT_EQ(MakeSpriteVertex(&v, 1, 2, 3, 4, 5, 0xFF00FF00), &v);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.specular, 0u);
    EXPECT_EQ(v.z, 3.0f);
}

}  // namespace
