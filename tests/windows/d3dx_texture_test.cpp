// Our D3DX 8 textures on Wine's Direct3D 8: BMP pixels the right way up, the
// colour key exact to the pixel, and the same size limits and refusals as on
// Linux.
#include <vector>

#include "bmp_fixture.h"
#include "bmp_size_cases.h"
#include "wine_device.h"

namespace {

class TextureTest : public WineDeviceTest {
protected:
    HRESULT Load(const std::string& path, D3DCOLOR key, IDirect3DTexture8** texture,
                 D3DXIMAGE_INFO* info = nullptr) {
        return D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            D3DX_DEFAULT, D3DX_DEFAULT, key, info, nullptr,
                                            texture);
    }
};

// 4 x 3: the key, its nearest neighbours in each channel, and plain colours.
const std::vector<uint32_t> kPicture = {
    0xFF00FF00, 0xFF00FE00, 0xFF01FF00, 0xFF00FF01,  //
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
    0xFF000000, 0xFF123456, 0xFF00FF00, 0xFFFF00FF};

struct KeyCase {
    const char* name;
    uint32_t key;
    bool topDown;
};

class ColorKeyTest : public TextureTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColorKeyTest, OnlyTheKeysOwnPixelsBecomeTransparentBlack) {
    const KeyCase& c = GetParam();
    const std::string path = FixturePath("keyed.bmp");
    ASSERT_TRUE(WriteBmp(path, 4, 3, kPicture, c.topDown));
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load(path, c.key, &texture, &info), D3D_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(info.Width, 4u);
    EXPECT_EQ(info.Height, 3u);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    ASSERT_GE(desc.Width, 4u);
    ASSERT_GE(desc.Height, 3u);

    // The texels, and the same image drawn 1:1 over a background on the
    // device: a keyed pixel shows the background, every other its own colour.
    const uint32_t background = 0xFF405060;
    std::vector<uint32_t> screen((size_t)kWidth * kHeight);
    DrawImage(texture, 10, 20, 4, 3, background);
    ReadBackBuffer(screen.data());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint32_t pixel = kPicture[(size_t)y * 4 + x];
            const bool keyed = c.key != 0 && pixel == c.key;
            EXPECT_EQ(TexelAt(texture, x, y), keyed ? 0u : pixel) << "texel (" << x << ", " << y << ")";
            EXPECT_EQ(screen[(size_t)(20 + y) * kWidth + 10 + x], keyed ? background : pixel)
                << "drawn pixel (" << x << ", " << y << ")";
        }
    }
    texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ColorKeyTest,
    ::testing::Values(KeyCase{"Green", 0xFF00FF00, false}, KeyCase{"GreenTopDown", 0xFF00FF00, true},
                      KeyCase{"Magenta", 0xFFFF00FF, false},
                      // The key's alpha counts: a file's pixels are opaque.
                      KeyCase{"TransparentGreenMatchesNothing", 0x0000FF00, false},
                      KeyCase{"NoKey", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture larger than a few texels, with rows of different colours, loads
// the right way up and whole.
TEST_F(TextureTest, EveryPixelOfAGameSizedSheetArrives) {
    const int w = 96, h = 70;
    std::vector<uint32_t> pixels((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[(size_t)y * w + x] = 0xFF000000u | (uint32_t)(x * 2) << 16 | (uint32_t)(y * 3) << 8 |
                                        (uint32_t)((x + y) & 0xFF);
    const std::string path = FixturePath("sheet.bmp");
    ASSERT_TRUE(WriteBmp(path, w, h, pixels));
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(Load(path, 0xFF00FF00, &texture), D3D_OK);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) wrong += TexelAt(texture, x, y) != pixels[(size_t)y * w + x];
    EXPECT_EQ(wrong, 0);
    texture->Release();
}

class TextureSizeTest : public TextureTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextureSizeTest, LoadsUpTo4096ASide) {
    const SizeCase& c = GetParam();
    const std::string path = FixturePath("size.bmp");
    ASSERT_TRUE(WriteSizeCaseFile(path, c));
    auto* texture = reinterpret_cast<IDirect3DTexture8*>(this);  // must be overwritten
    HRESULT hr = Load(path, 0, &texture);
    if (c.loads) {
        ASSERT_EQ(hr, D3D_OK);
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ((int)desc.Width, c.width);
        EXPECT_EQ((int)desc.Height, c.height < 0 ? -c.height : c.height);
        EXPECT_EQ(TexelAt(texture, 0, 0), 0xFF336699u);
        texture->Release();
    } else {
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(texture, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TextureSizeTest,
    ::testing::ValuesIn(SIZE_CASES),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are no picture to read give a failure and no texture.
TEST_F(TextureTest, UnreadableFilesAreRefused) {
    const std::string empty = FixturePath("empty.bmp"), text = FixturePath("text.bmp"),
                      folder = FixturePath("folder.bmp"), short_ = FixturePath("short.bmp");
    ASSERT_TRUE(WriteBytes(empty, {}));
    ASSERT_TRUE(WriteBytes(text, std::vector<uint8_t>(80, 'x')));
    ASSERT_TRUE(WriteBytes(short_, {'B', 'M', 0, 0, 0, 0}));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (const std::string& path : {FixturePath("missing.bmp"), empty, text, short_, folder}) {
        auto* texture = reinterpret_cast<IDirect3DTexture8*>(this);
        EXPECT_TRUE(FAILED(Load(path, 0xFF00FF00, &texture))) << path;
        EXPECT_EQ(texture, nullptr) << path;
    }
}

}  // namespace
