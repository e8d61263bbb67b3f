// Texture sizes: up to 4096 pixels a side loads; a header that states more,
// or no pixels at all, gives a failure and no texture, and never an attempt
// to allocate what it claims.
#include <climits>

#include "d3d_fixture.h"

namespace {

struct SizeCase {
    const char* name;
    int width, height;  // as the header states them; a negative height is top-down
    bool withPixels;    // the file holds every pixel the header asks for
    bool loads;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TextureSizeTest : public D3DTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        MakeDevice();
    }
};

TEST_P(TextureSizeTest, LoadsUpTo4096ASide) {
    const SizeCase& c = GetParam();
    const std::string path = FixturePath("size.bmp");
    if (c.withPixels) {
        const int rows = c.height < 0 ? -c.height : c.height;
        std::vector<uint32_t> pixels((size_t)c.width * rows, 0xFF336699);
        ASSERT_TRUE(WriteBmp(path, c.width, rows, pixels, c.height < 0));
    } else {
        // The 54 bytes of a 24-bit header and nothing after them.
        std::vector<uint8_t> header(54, 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) header[at + i] = (v >> (8 * i)) & 0xFF;
        };
        header[0] = 'B';
        header[1] = 'M';
        put32(2, 54);
        put32(10, 54);
        put32(14, 40);
        put32(18, (uint32_t)c.width);
        put32(22, (uint32_t)c.height);
        header[26] = 1;
        header[28] = 24;
        ASSERT_TRUE(WriteBytes(path, header));
    }
    IDirect3DTexture8* t = reinterpret_cast<IDirect3DTexture8*>(this);  // must be overwritten
    D3DXIMAGE_INFO info{};
    HRESULT hr = D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                              D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &t);
    if (c.loads) {
        ASSERT_EQ(hr, D3D_OK);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(D3DTestTextureWidth(t), c.width);
        EXPECT_EQ(D3DTestTextureHeight(t), c.height < 0 ? -c.height : c.height);
        t->Release();
    } else {
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(t, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TextureSizeTest,
    ::testing::Values(SizeCase{"Widest", 4096, 1, true, true},
                      SizeCase{"TallestTopDown", 1, -4096, true, true},
                      SizeCase{"OneTooWide", 4097, 1, true, false},
                      SizeCase{"OneTooTall", 1, 4097, true, false},
                      SizeCase{"OneTooTallTopDown", 1, -4097, true, false},
                      SizeCase{"NoWidth", 0, 4, false, false},
                      SizeCase{"NoHeight", 4, 0, false, false},
                      SizeCase{"NegativeWidth", -4, 4, false, false},
                      SizeCase{"HundredThousandSquare", 100000, 100000, false, false},
                      SizeCase{"MostNegativeHeight", 4, INT_MIN, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
