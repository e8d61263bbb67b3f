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

// A 1 x 1 file of the given depth and compression whose header says where
// its bits are; `tail` bytes follow the colour table (or stand in for it).
struct Crafted {
    const char* name;
    uint32_t infoSize;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t bitsAt;
    uint32_t codedBytes;   // biSizeImage, for run-length coded bits
    uint32_t coloursUsed;  // biClrUsed; 0: as many as the depth allows
    size_t fileSize;
    bool loads;
};

std::vector<uint8_t> CraftedFile(const Crafted& c) {
    std::vector<uint8_t> bytes(c.fileSize, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        if (at + 2 <= bytes.size()) bytes[at] = v & 0xFF, bytes[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, (uint32_t)c.fileSize);
    put32(10, c.bitsAt);
    put32(14, c.infoSize);
    put32(18, 1);  // width
    put32(22, 1);  // height
    put16(26, 1);
    put16(28, c.bitCount);
    put32(30, c.compression);
    put32(34, c.codedBytes);
    put32(46, c.coloursUsed);
    // An 8-bit file's one pixel is palette entry 0: opaque white where the
    // table is there to say so.
    if (c.bitCount == 8 && c.bitsAt >= 54 + 4 && c.fileSize >= 58)
        bytes[54] = bytes[55] = bytes[56] = 0xFF;
    return bytes;
}

// GDI reads what the header promises: a colour table, masks or coded bits
// that the file does not hold are refused before GDI would read past its end.
TEST_F(TextureTest, HeadersThatPromiseMoreThanTheFileHoldsAreRefused) {
    const Crafted cases[] = {
        {"PaletteWhole", 40, 8, BI_RGB, 54 + 1024, 0, 0, 54 + 1024 + 4, true},
        {"PaletteOfTheOneColourUsed", 40, 8, BI_RGB, 54 + 4, 0, 1, 54 + 4 + 4, true},
        {"PaletteShorterThanTheColoursUsed", 40, 8, BI_RGB, 54 + 4, 0, 0, 54 + 4 + 4, false},
        {"PaletteMissing", 40, 8, BI_RGB, 54, 0, 0, 58, false},
        {"MasksMissing", 40, 16, BI_BITFIELDS, 54, 0, 0, 58, false},
        {"HeaderSizeThatWraps", 0xFFFFFFF4u, 24, BI_RGB, 26, 0, 0, 30, false},
        {"HeaderShorterThanGdisOwn", 16, 24, BI_RGB, 30, 0, 0, 34, false},
        {"CodedBitsPastTheEnd", 40, 8, BI_RLE8, 54 + 1024, 4096, 0, 54 + 1024 + 4, false},
        {"CodedBitsOfNoStatedSize", 40, 8, BI_RLE8, 54 + 1024, 0, 0, 54 + 1024 + 4, false},
        {"JpegInside", 40, 0, BI_JPEG, 54, 0, 0, 64, false},
    };
    for (const Crafted& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FixturePath((std::string(c.name) + ".bmp").c_str());
        ASSERT_TRUE(WriteBytes(path, CraftedFile(c)));
        auto* texture = reinterpret_cast<IDirect3DTexture8*>(this);
        HRESULT hr = Load(path, 0, &texture);
        if (c.loads) {
            ASSERT_EQ(hr, D3D_OK);
            EXPECT_EQ(TexelAt(texture, 0, 0), 0xFFFFFFFFu);
            texture->Release();
        } else {
            EXPECT_TRUE(FAILED(hr));
            EXPECT_EQ(texture, nullptr);
        }
    }
}

}  // namespace
