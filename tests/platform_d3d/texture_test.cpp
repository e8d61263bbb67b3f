// Textures from BMP files: A8R8G8B8 texels the right way up, the colour key
// made transparent black, and failures that give no texture.
#include "d3d_fixture.h"

namespace {

// Writes small files, loads them as textures through Load with a colour key, and compares what
// comes back with kImage, whose texels are listed top row first. SetUp makes the device that Load
// passes on, so it has to run before any load. A test that gets a texture owns it and releases it
// itself.
class TextureTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        MakeDevice();
    }
    HRESULT Load(const std::string& path, D3DCOLOR key, IDirect3DTexture8** t,
                 D3DXIMAGE_INFO* info = nullptr) {
        return D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            D3DX_DEFAULT, D3DX_DEFAULT, key, info, nullptr, t);
    }
};

// 3 x 2: top row red, key, blue; bottom row a near-key green, white, black.
const std::vector<uint32_t> kImage = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                      0xFF00FE00, 0xFFFFFFFF, 0xFF000000};

class TextureOrderTest : public TextureTest, public ::testing::WithParamInterface<bool> {};

// The parameter goes to WriteBmp as the row order of the file; both orders must load as the same
// picture, so a loader that ignored the order would swap the two rows here.
TEST_P(TextureOrderTest, KeyPixelsBecomeTransparentBlackAndOthersStayOpaque) {
    ASSERT_TRUE(WriteBmp(FixturePath("image.bmp"), 3, 2, kImage, GetParam()));
    IDirect3DTexture8* t = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load(FixturePath("image.bmp"), 0xFF00FF00, &t, &info), D3D_OK);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.Width, 3u);
    EXPECT_EQ(info.Height, 2u);
    // A width rounded up to a power of two would be 4 and fail here. The loop below relies on both
    // sizes.
    ASSERT_EQ(D3DTestTextureWidth(t), 3);
    ASSERT_EQ(D3DTestTextureHeight(t), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint32_t want = kImage[(size_t)y * 3 + x];
            // Only an exact match is keyed: 0xFF00FE00 at 0,1 is one step of green away and stays,
            // and black at 2,1 keeps its alpha of 0xFF.
            if (want == 0xFF00FF00) want = 0x00000000;
            EXPECT_EQ(D3DTestTexel(t, x, y), want) << x << "," << y;
        }
    t->Release();
}

INSTANTIATE_TEST_SUITE_P(Storage, TextureOrderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TopDown" : "BottomUp");
                         });

// A key of 0 turns keying off, so the green at 1,0 that the keyed load clears is still there.
TEST_F(TextureTest, KeyZeroKeepsEveryPixel) {
    ASSERT_TRUE(WriteBmp(FixturePath("image.bmp"), 3, 2, kImage));
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(Load(FixturePath("image.bmp"), 0, &t), D3D_OK);
    EXPECT_EQ(D3DTestTexel(t, 1, 0), 0xFF00FF00u);
    t->Release();
}

TEST_F(TextureTest, UnreadableFilesGiveAFailureAndNoTexture) {
    ASSERT_TRUE(WriteBytes(FixturePath("text.bmp"), {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'}));
    for (const std::string& path : {FixturePath("missing.bmp"), FixturePath("text.bmp")}) {
        // Starting from null, the check for null would pass even if the loader never wrote to t.
        IDirect3DTexture8* t = reinterpret_cast<IDirect3DTexture8*>(this);  // must be overwritten
        EXPECT_TRUE(FAILED(Load(path, 0xFF00FF00, &t))) << path;
        EXPECT_EQ(t, nullptr) << path;
    }
    IDirect3DTexture8* t = nullptr;
    // Without a device the exact code is required, where the unreadable files above may give any
    // failure.
    EXPECT_EQ(D3DXCreateTextureFromFileExA(nullptr, FixturePath("missing.bmp").c_str(), 0, 0, 0, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0, 0, 0, nullptr,
                                           nullptr, &t),
              D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, TexturesOutliveTheirDevice) {
    ASSERT_TRUE(WriteBmp(FixturePath("image.bmp"), 3, 2, kImage));
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(Load(FixturePath("image.bmp"), 0xFF00FF00, &t), D3D_OK);
    // Bound to stage 0, the texture is still in use by the device when that is released.
    device->SetTexture(0, t);
    device->Release();
    device = nullptr;
    EXPECT_EQ(D3DTestTexel(t, 0, 0), 0xFFFF0000u);
    // Release returns the references left, so 0 means the departed device holds none.
    EXPECT_EQ(t->Release(), 0u);
}

}  // namespace
