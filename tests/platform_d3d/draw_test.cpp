// Drawing pre-transformed quads: sprites copy their texels pixel for pixel,
// colour keys are transparent, vertex colours and the blend states apply.
#include "d3d_fixture.h"

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// Draws small quads into the 640 x 480 back buffer and compares the pixels with values computed
// here. DrawTest prepares a cleared target, an open scene, alpha blending and a sheet of distinct
// texels; a test binds a texture, draws through DrawRect or with its own vertices, and reads the
// result through Pixels. The parameterised suites repeat this for both placements of the quad's
// edges, and the sprite and blend tests also for both orders of the triangles' corners. The last
// test reads the draw log instead of pixels.
struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float u, v;
};
// Must match the order of Vertex's fields: 16 bytes of position and rhw, 4 each of diffuse and
// specular, 8 of texture coordinates, 32 in all.
constexpr DWORD FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
// Opaque, because a 24-bit bitmap has no alpha and its texels load with alpha 0xFF; the key has to
// match that too.
constexpr uint32_t KEY = 0xFF00FF00;
// Red, green and blue differ, so that swapped channels show up in a comparison.
constexpr D3DCOLOR BACKGROUND = 0xFF203040;

// A sheet of distinct texels with two key pixels.
uint32_t SheetTexel(int x, int y) {
    if ((x == 2 && y == 1) || (x == 5 && y == 5)) return KEY;
    // Red tells the column and green the row: texel (3, 2) is 0xFF5A4640. The largest values, 210
    // and 220, fit in a byte, and the blue of 0x40 keeps every texel apart from KEY.
    return 0xFF000000u | (uint32_t)(x * 30) << 16 | (uint32_t)(y * 30 + 10) << 8 | 0x40;
}

// Where a quad's edges lie against the pixels it covers. Direct3D puts a
// pixel's centre on whole coordinates: the program places its quads half a
// pixel up and left, so that each pixel's centre meets the centre of its
// texel; quads on whole coordinates cover the same pixels.
struct Placement {
    const char* name;
    float offset;
};
constexpr Placement HALF_PIXEL_BEFORE{"HalfPixelBefore", -0.5f};
constexpr Placement ON_PIXEL_EDGES{"OnPixelEdges", 0.0f};

class DrawTest : public D3DTest {
protected:
    // The scene opened here stays open for the whole test, so tests draw at once and TearDown ends
    // it. The base SetUp has to come first, since MakeDevice needs its window and Direct3D object.
    void SetUp() override {
        D3DTest::SetUp();
        MakeDevice();
        std::vector<uint32_t> sheet;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) sheet.push_back(SheetTexel(x, y));
        ASSERT_TRUE(WriteBmp(FixturePath("sheet.bmp"), 8, 8, sheet));
        texture = Load("sheet.bmp");
        ASSERT_NE(texture, nullptr);
        // Depth is cleared to 1 and the quads lie at z = 0, so the depth test, on by default, lets
        // them through.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        device->BeginScene();
        device->SetVertexShader(FVF);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // By default stage 0 takes its alpha from the texture alone; the product with the diffuse
        // alpha lets a vertex colour fade a sprite while key texels stay at 0.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }
    // The device's reference and the fixture's must both be gone before D3DTest::TearDown compares
    // the count of live objects, so textures are unbound and released first.
    void TearDown() override {
        if (device) {
            device->EndScene();
            device->SetTexture(0, nullptr);
        }
        for (IDirect3DTexture8* t : loaded) t->Release();
        D3DTest::TearDown();
    }

    // Texels equal to the key load as transparent black. The fixture owns the reference, so tests
    // must not release the result; it is null when the file cannot be loaded.
    IDirect3DTexture8* Load(const char* name, D3DCOLOR key = KEY) {
        IDirect3DTexture8* t = nullptr;
        D3DXCreateTextureFromFileExA(device, FixturePath(name).c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                     D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                     D3DX_DEFAULT, key, nullptr, nullptr, &t);
        if (t) loaded.push_back(t);
        return t;
    }

    // The rectangle (sx, sy, w, h) of a w x h texture area drawn on the pixels
    // from (x, y), its corners moved by the placement's offset, as sprites
    // send it: triangles (0 1 2) (0 2 3); or, with reordered, the same area as
    // (0 1 2) (2 3 0).
    void DrawRect(float x, float y, float sx, float sy, float w, float h, float texW, float texH,
                  D3DCOLOR color, bool reordered = false) {
        // Only the positions move; the texture coordinates stay. With x = 10, w = 6 and an offset
        // of -0.5 the edges lie at 9.5 and 15.5, and at 10 and 16 without it; both cover the pixel
        // centres 10 to 15.
        x += placement.offset;
        y += placement.offset;
        Vertex c[4] = {
            {x, y, 0, 1, color, 0, sx / texW, sy / texH},
            {x + w, y, 0, 1, color, 0, (sx + w) / texW, sy / texH},
            {x + w, y + h, 0, 1, color, 0, (sx + w) / texW, (sy + h) / texH},
            {x, y + h, 0, 1, color, 0, sx / texW, (sy + h) / texH},
        };
        Vertex list[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
        if (reordered) {
            // The second triangle keeps its corners and its winding and merely starts at another
            // one, so the area is the same but the list no longer has the sprites' pattern.
            list[3] = c[2], list[4] = c[3], list[5] = c[0];
        }
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(Vertex)), D3D_OK);
    }

    // The back buffer is read between scenes, and a new scene is opened at once so that a test can
    // draw again. The pixel (x, y) is at y * 640 + x.
    std::vector<uint32_t> Pixels() {
        device->EndScene();
        std::vector<uint32_t> p = D3DTestBackBuffer(device, nullptr, nullptr);
        device->BeginScene();
        return p;
    }

    // One reference for each texture that Load returned, given back in TearDown.
    std::vector<IDirect3DTexture8*> loaded;
    IDirect3DTexture8* texture = nullptr;
    Placement placement = HALF_PIXEL_BEFORE;
};

const auto PLACEMENTS = ::testing::Values(HALF_PIXEL_BEFORE, ON_PIXEL_EDGES);

// Both the straight copy and the triangle path put each texel on exactly one
// pixel, and leave the background under key pixels, wherever the quad's
// edges lie against the pixels.
class SpriteCopyTest : public DrawTest,
                       public ::testing::WithParamInterface<std::tuple<bool, Placement>> {
protected:
    // The placement is only read by DrawRect, so setting it after the base SetUp is early enough.
    void SetUp() override {
        DrawTest::SetUp();
        placement = std::get<1>(GetParam());
    }
};

TEST_P(SpriteCopyTest, CopiesTheSourceRectangleExactly) {
    device->SetTexture(0, texture);
    // Takes the 6 x 7 texels from (1, 0) to the pixels from (10, 20). Both key texels fall inside:
    // (2, 1) lands on pixel (11, 21) and (5, 5) on (14, 25), where the background must remain.
    DrawRect(10, 20, 1, 0, 6, 7, 8, 8, 0xFFFFFFFF, std::get<0>(GetParam()));
    std::vector<uint32_t> p = Pixels();
    // The loops go a few pixels past the area on each side, so a quad that is shifted or a pixel
    // too large fails as well.
    for (int y = 18; y < 29; ++y)
        for (int x = 8; x < 19; ++x) {
            bool inside = x >= 10 && x < 16 && y >= 20 && y < 27;
            uint32_t want = BACKGROUND;
            if (inside && SheetTexel(x - 10 + 1, y - 20) != KEY) want = SheetTexel(x - 10 + 1, y - 20);
            EXPECT_EQ(p[(size_t)y * 640 + x] & 0xFFFFFF, want & 0xFFFFFF) << "pixel " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SpriteCopyTest, ::testing::Combine(::testing::Values(false, true), PLACEMENTS),
    [](const ::testing::TestParamInfo<std::tuple<bool, Placement>>& info) {
        return std::string(std::get<0>(info.param) ? "Triangles" : "StraightCopy") +
               std::get<1>(info.param).name;
    });

int Channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xFF); }

// One blend set-up, drawn with a single vertex colour and a texture of a single texel value. A
// texel of 0 stands for the key colour, and textured false draws with no texture bound.
struct BlendCase {
    const char* name;
    BOOL blendEnable;
    D3DBLEND src, dst;
    D3DCOLOR vertex;
    uint32_t texel;
    bool textured;
};

// What Direct3D's blend equation gives for one channel.
int Expected(const BlendCase& c, int shift) {
    // The source is vertex colour times texel, alpha included. HalfVertexAlpha in red: alpha is
    // 128 / 255 = 0.502, so 255 * 0.502 + 32 * 0.498 gives 144.
    double s = Channel(c.vertex, shift) / 255.0;
    double sa = Channel(c.vertex, 24) / 255.0;
    if (c.textured) {
        s *= Channel(c.texel, shift) / 255.0;
        sa *= Channel(c.texel, 24) / 255.0;
    }
    double d = Channel(BACKGROUND, shift) / 255.0;
    // Without blending the source replaces the pixel, and its alpha plays no part.
    if (!c.blendEnable) return (int)(s * 255 + 0.5);
    auto factor = [&](D3DBLEND b) {
        switch (b) {
            case D3DBLEND_ONE: return 1.0;
            case D3DBLEND_SRCALPHA: return sa;
            case D3DBLEND_INVSRCALPHA: return 1.0 - sa;
            default: return 0.0;
        }
    };
    double out = s * factor(c.src) + d * factor(c.dst);
    // Sums above 1 are capped: in AddSaturates red would be 240 + 32 = 272 and becomes 255. Adding
    // 0.5 rounds to the nearest integer.
    return (int)(std::min(1.0, out) * 255 + 0.5);
}

class BlendTest : public DrawTest,
                  public ::testing::WithParamInterface<std::tuple<BlendCase, Placement>> {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        placement = std::get<1>(GetParam());
    }
};

TEST_P(BlendTest, PixelFollowsTheBlendEquation) {
    const BlendCase& c = std::get<0>(GetParam());
    // For a texel of 0 the file holds KEY, which Load turns into transparent black; that is the
    // same 0 that Expected multiplies with.
    std::vector<uint32_t> solid(16, c.texel == 0 ? KEY : c.texel);
    ASSERT_TRUE(WriteBmp(FixturePath("solid.bmp"), 4, 4, solid));
    IDirect3DTexture8* t = Load("solid.bmp");
    ASSERT_NE(t, nullptr);
    device->SetTexture(0, c.textured ? t : nullptr);
    // Replaces the blend states that DrawTest::SetUp chose; they are set before both draws, so the
    // two areas must come out alike.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blendEnable);
    device->SetRenderState(D3DRS_SRCBLEND, c.src);
    device->SetRenderState(D3DRS_DESTBLEND, c.dst);
    DrawRect(100, 100, 0, 0, 4, 4, 4, 4, c.vertex);  // straight copy
    DrawRect(200, 100, 0, 0, 4, 4, 4, 4, c.vertex, true);  // triangles
    std::vector<uint32_t> p = Pixels();
    // Every pixel of both 4 x 4 areas, and none beside them.
    for (int left : {100, 200})
        for (int y = 99; y <= 104; ++y)
            for (int x = left - 1; x <= left + 4; ++x) {
                uint32_t got = p[(size_t)y * 640 + x];
                bool inside = x >= left && x < left + 4 && y >= 100 && y < 104;
                // A difference of 2 in 255 is let through for rounding in the blend.
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR(Channel(got, shift),
                                inside ? Expected(c, shift) : Channel(BACKGROUND, shift), 2)
                        << "pixel " << x << "," << y << " channel " << shift << " got "
                        << std::hex << got;
            }
}

// AddOneOne and AddIgnoresAlpha differ only in vertex alpha and expect the same colour, as a
// factor of one never reads it. UntexturedAdd adds the vertex colour alone: 0x10 + 0x20 gives 0x30
// in red.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendTest,
    ::testing::Combine(::testing::Values(
        BlendCase{"OpaqueOver", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFFFFFFFF, 0xFFC08010, true},
        BlendCase{"HalfVertexAlpha", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FFFFFF, 0xFFFF0000, true},
        BlendCase{"VertexColourTints", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF808040, 0xFFFFFFFF, true},
        BlendCase{"KeyTexelIsTransparent", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFFFFFFFF, 0, true},
        BlendCase{"AddOneOne", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, 0xFFFFFFFF, 0xFF402010, true},
        BlendCase{"AddIgnoresAlpha", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, 0x40FFFFFF, 0xFF402010, true},
        BlendCase{"AddSaturates", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, 0xFFFFFFFF, 0xFFF0F0F0, true},
        BlendCase{"BlendingOffReplaces", FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x40FF8000, 0xFFFFFFFF, true},
        BlendCase{"UntexturedHalfAlpha", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FFFFFF, 0, false},
        BlendCase{"UntexturedAdd", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, 0x20101010, 0, false}),
        PLACEMENTS),
    [](const ::testing::TestParamInfo<std::tuple<BlendCase, Placement>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// One quad has no width and the other no height. The draws must still return D3D_OK, which
// DrawRect checks, and the whole back buffer is compared, not just the place around them.
TEST_F(DrawTest, AQuadOfNoAreaDrawsNothing) {
    device->SetTexture(0, texture);
    std::vector<uint32_t> before = Pixels();
    DrawRect(50, 50, 0, 0, 0, 8, 8, 8, 0xFFFFFFFF);
    DrawRect(50, 50, 0, 0, 8, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(Pixels(), before);
}

class TurnedQuadTest : public DrawTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(TurnedQuadTest, FillsItsTurnedArea) {
    // A 4 x 2 quad turned a quarter about its top-left corner covers the
    // 2 x 4 area to the left of that corner and below it.
    device->SetTexture(0, nullptr);
    // The quad is built here and not by DrawRect, so the offset is added to its corners directly
    // and the placement member is not used.
    const float o = GetParam().offset;
    Vertex c[4] = {{100 + o, 100 + o, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                   {100 + o, 104 + o, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                   {98 + o, 104 + o, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                   {98 + o, 100 + o, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    // Same corner order as DrawRect, and clockwise on the screen like its quads; Direct3D's
    // default culling drops counter-clockwise triangles.
    Vertex list[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(Vertex));
    std::vector<uint32_t> p = Pixels();
    for (int y = 98; y < 106; ++y)
        for (int x = 96; x < 102; ++x) {
            bool inside = x >= 98 && x < 100 && y >= 100 && y < 104;
            EXPECT_EQ(p[(size_t)y * 640 + x] & 0xFFFFFF, inside ? 0xFFFFFFu : (BACKGROUND & 0xFFFFFF))
                << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Placements, TurnedQuadTest, PLACEMENTS,
                         [](const ::testing::TestParamInfo<Placement>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DrawTest, LogRecordsTheDrawAndTheStatesAtIt) {
    // Logging is switched on after SetUp and before the draw under test, so that exactly one entry
    // is expected.
    D3DTestLogDraws(true);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    DrawRect(0, 0, 0, 0, 2, 2, 8, 8, 0xFFFFFFFF);
    // Put back before the log is read: the entry must hold the FALSE in force at the draw, not the
    // present value.
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    ASSERT_EQ(D3DTestDraws().size(), 1u);
    const D3DTestDraw& d = D3DTestDraws()[0];
    EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(d.primitiveCount, 2u);
    EXPECT_EQ(d.stride, sizeof(Vertex));
    EXPECT_EQ(d.texture, texture);
    EXPECT_EQ(d.zWriteEnable, (DWORD)FALSE);
    // The log keeps the vertex data itself, 6 * 32 = 192 bytes for the two triangles.
    EXPECT_EQ(d.vertices.size(), 6 * sizeof(Vertex));
}

}  // namespace
