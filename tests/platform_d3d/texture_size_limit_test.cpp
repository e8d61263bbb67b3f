// Texture sizes: up to 4096 pixels a side loads; a header that states more,
// or no pixels at all, gives a failure and no texture, and never an attempt
// to allocate what it claims.

#include "bmp_size_cases.h"
#include "d3d_fixture.h"

namespace {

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
    ASSERT_TRUE(WriteSizeCaseFile(path, c));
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
    ::testing::ValuesIn(SIZE_CASES),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
