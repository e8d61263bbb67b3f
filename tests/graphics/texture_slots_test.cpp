// Texture slots: the image size read from the file's header, the program's
// folder, and the failure paths.
#include "graphics_fixture.h"

#include <cstring>

namespace {

// One picture file name and the size expected for it. Every case loads the same 64 bytes, so a
// difference in the result can come only from the extension. The name field becomes the end of the
// test's name, so it has to be unique and made of letters and digits.
struct HeaderCase {
    const char* name;
    const char* file;
    DWORD width, height;
};

class HeaderTest : public GraphicsTest, public ::testing::WithParamInterface<HeaderCase> {};

// Offset 18 for bitmaps whatever the case of the extension, 12 otherwise;
// a DDS file has its height first.
TEST_P(HeaderTest, SizesComeFromTheHeaderOffsetOfTheExtension) {
    const HeaderCase& c = GetParam();
    // Offset 12: 0x80; offset 16: 0x00300100 (its top half is the low half of
    // the word at 18); offset 18: 0x30; offset 22: 0x50.
    std::vector<uint8_t> bytes(64, 0);
    bytes[12] = 0x80;
    // Byte 17 adds 0x01 << 8 and byte 18 adds 0x30 << 16, which makes 0x00300100 of the word at
    // 16. A loader that read only two bytes there would get 0x0100 and fail the Dds and Jpeg
    // cases.
    bytes[17] = 0x01;
    bytes[18] = 0x30;
    bytes[22] = 0x50;
    ASSERT_TRUE(WriteBytes(ImagePath(c.file), bytes));
    // The return value is 1 although no texture comes of these bytes: success here means that the
    // header could be read, so a caller still has to test the texture pointer.
    EXPECT_EQ(LoadTextureSlot(9, (std::string("Images/") + c.file).c_str(), 0xFF00FF00), 1);
    EXPECT_EQ(GetTextureSlot(9)->width, c.width);
    EXPECT_EQ(GetTextureSlot(9)->height, c.height);
    EXPECT_EQ(GetTextureSlot(9)->texture, nullptr);  // not an image D3DX reads
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, HeaderTest,
    ::testing::Values(HeaderCase{"LowerBmp", "a.bmp", 0x30, 0x50},
                      HeaderCase{"UpperBmp", "A.BMP", 0x30, 0x50},
                      HeaderCase{"Dds", "a.dds", 0x00300100, 0x80},
                      HeaderCase{"Jpeg", "a.jpeg", 0x80, 0x00300100}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsTest, ARealBitmapLoadsWithItsSizeAndKey) {
    std::vector<uint32_t> pixels(6 * 3, 0xFF336699);
    // A row is 6 pixels wide, so index 4 is column 4 of row 0. Its colour equals the key passed to
    // the load, and it must read back with alpha and colour all zero, while its neighbour at
    // column 3 keeps its value.
    pixels[4] = 0xFF00FF00;
    ASSERT_TRUE(WriteBmp(ImagePath("Chip.bmp"), 6, 3, pixels));
    ASSERT_EQ(LoadTextureSlot(5, "Images/Chip.bmp", 0xFF00FF00), 1);
    EXPECT_EQ(textureSlots[5].width, 6u);
    EXPECT_EQ(textureSlots[5].height, 3u);
    // An assertion that stops the test, because the texel reads below go through this pointer.
    ASSERT_NE(textureSlots[5].texture, nullptr);
    EXPECT_EQ(D3DTestTexel(textureSlots[5].texture, 4, 0), 0x00000000u);
    EXPECT_EQ(D3DTestTexel(textureSlots[5].texture, 3, 0), 0xFF336699u);
}

TEST_F(GraphicsTest, ATopDownBitmapCountsItsHeightAsPositive) {
    // A bitmap marks top-down rows with a negative height. The stored -3, taken as an unsigned
    // word, would be 4294967293, so the slot must keep the magnitude.
    ASSERT_TRUE(WriteBmp(ImagePath("down.bmp"), 4, 3, std::vector<uint32_t>(12, 0xFF101010), true));
    ASSERT_EQ(LoadTextureSlot(2, "Images/down.bmp", 0xFF00FF00), 1);
    EXPECT_EQ(textureSlots[2].width, 4u);
    EXPECT_EQ(textureSlots[2].height, 3u);
}

TEST_F(GraphicsTest, AMissingFileReleasesTheOldTextureAndKeepsTheOldSizes) {
    ASSERT_TRUE(WriteBmp(ImagePath("a.bmp"), 4, 2, std::vector<uint32_t>(8, 0xFF101010)));
    ASSERT_EQ(LoadTextureSlot(3, "Images/a.bmp", 0xFF00FF00), 1);
    // Counted while slot 3 holds its texture, so that a release with nothing put in its place
    // shows as exactly one object fewer.
    int alive = D3DTestLiveObjects();
    EXPECT_EQ(LoadTextureSlot(3, "Images/missing.bmp", 0xFF00FF00), 0);
    EXPECT_EQ(textureSlots[3].texture, nullptr);
    EXPECT_EQ(D3DTestLiveObjects(), alive - 1);  // the old texture is gone, not leaked
    EXPECT_EQ(textureSlots[3].width, 4u);
    EXPECT_EQ(textureSlots[3].height, 2u);
}

TEST_F(GraphicsTest, ReloadingReleasesTheOldTextureFirst) {
    ASSERT_TRUE(WriteBmp(ImagePath("a.bmp"), 4, 2, std::vector<uint32_t>(8, 0xFF101010)));
    ASSERT_TRUE(WriteBmp(ImagePath("b.bmp"), 8, 8, std::vector<uint32_t>(64, 0xFF202020)));
    ASSERT_EQ(LoadTextureSlot(3, "Images/a.bmp", 0xFF00FF00), 1);
    int alive = D3DTestLiveObjects();
    ASSERT_EQ(LoadTextureSlot(3, "Images/b.bmp", 0xFF00FF00), 1);
    // One texture went and one came, so the count is level. Had the slot's pointer just been
    // overwritten, it would be one higher.
    EXPECT_EQ(D3DTestLiveObjects(), alive);
    EXPECT_EQ(textureSlots[3].width, 8u);
    EXPECT_EQ(D3DTestTexel(textureSlots[3].texture, 0, 0), 0xFF202020u);
    ReleaseTextureSlot(3);
    EXPECT_EQ(textureSlots[3].texture, nullptr);
    EXPECT_EQ(textureSlots[3].width, 8u);  // sizes stay
    EXPECT_EQ(D3DTestLiveObjects(), alive - 1);
    ReleaseTextureSlot(3);  // an empty slot: nothing happens
}

TEST_F(GraphicsTest, AFileTooShortForItsHeaderIsUnreadable) {
    // Marker values: a load that wrote even one of the sizes before it failed would change them.
    textureSlots[4].width = 11;
    textureSlots[4].height = 12;
    // The width takes bytes 18 to 21 and the file ends after byte 19, so the read breaks off
    // inside the width. The filler 0x7F would show up if those two bytes reached the slot.
    ASSERT_TRUE(WriteBytes(ImagePath("short.bmp"), std::vector<uint8_t>(20, 0x7F)));
    EXPECT_EQ(LoadTextureSlot(4, "Images/short.bmp", 0xFF00FF00), 0);
    EXPECT_EQ(textureSlots[4].width, 11u);
    EXPECT_EQ(textureSlots[4].height, 12u);
    EXPECT_EQ(textureSlots[4].texture, nullptr);
}

TEST_F(GraphicsTest, APathTooLongForTheBufferIsRefused) {
    // 600 characters are well over MAX_PATH, which is 260.
    std::string name(600, 'x');
    textureSlots[8].width = 5;
    EXPECT_EQ(LoadTextureSlot(8, name.c_str(), 0xFF00FF00), 0);
    EXPECT_EQ(textureSlots[8].texture, nullptr);
    EXPECT_EQ(textureSlots[8].width, 5u);

    // A module path that does not fit either gives no folder to load from.
    std::string longModule = "/" + std::string(520, 'm') + "/tidemark";
    // The path has 1 + 520 + 9 = 530 characters. The picture written next is a good one under a
    // short name, so the refusal comes from the folder and not from the file.
    Win32TestSetModuleFileName(longModule.c_str());
    ASSERT_TRUE(WriteBmp(ImagePath("a.bmp"), 4, 2, std::vector<uint32_t>(8, 0xFF101010)));
    EXPECT_EQ(LoadTextureSlot(8, "Images/a.bmp", 0xFF00FF00), 0);
}

struct FolderCase {
    const char* name;
    const char* module;
    const char* folder;
};

class ModuleDirectoryTest : public GraphicsTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ModuleDirectoryTest, CutsAfterTheLastSeparator) {
    // The path has to be in place before GetModuleDirectory is called, since the expected folder
    // is cut from it.
    Win32TestSetModuleFileName(GetParam().module);
    EXPECT_STREQ(GetModuleDirectory(), GetParam().folder);
    // The text is compared, not the pointer: a second call may not add to or shorten what the
    // first one produced.
    EXPECT_STREQ(GetModuleDirectory(), GetParam().folder);  // the same again
}

// The last separator of either kind decides, and it stays in the result so that a relative name
// can be put straight after it. In Mixed the cut comes after the backslash before x.exe, and the
// slash further left is left as it is.
INSTANTIATE_TEST_SUITE_P(
    Paths, ModuleDirectoryTest,
    ::testing::Values(FolderCase{"Slash", "/opt/tidemark/bin/tidemark", "/opt/tidemark/bin/"},
                      FolderCase{"Backslash", "C:\\Games\\Tidemark\\tidemark.exe", "C:\\Games\\Tidemark\\"},
                      FolderCase{"Mixed", "C:\\Games/Tidemark\\x.exe", "C:\\Games/Tidemark\\"},
                      FolderCase{"NoSeparator", "tidemark", ""},
                      FolderCase{"Root", "/tidemark", "/"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
