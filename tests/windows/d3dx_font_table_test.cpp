// The game's texts take the same room on Windows as on Linux: for each font
// height the game makes, our D3DX font on GDI gives the line height that the
// Linux build's font gave, and the ink of each text drawn at (0, 0) lies
// within a pixel of the Linux ink (the anti-aliased shades may differ). The
// Linux build left its figures in TIDEMARK_LINUX_FONT_TABLE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game_texts.h"
#include "wine_device.h"

namespace {

struct Figures {
    int line = 0;
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when nothing is drawn
};

std::string Hex(const char* text) {
    std::string hex;
    char pair[3];
    for (const char* c = text; *c; ++c) {
        std::snprintf(pair, sizeof pair, "%02x", (unsigned char)*c);
        hex += pair;
    }
    return hex;
}

// Keyed by height and the text's bytes in hexadecimal.
std::map<std::pair<int, std::string>, Figures> ReadLinuxTable(const char* path) {
    std::map<std::pair<int, std::string>, Figures> table;
    FILE* in = std::fopen(path, "r");
    if (!in) return table;
    int height = 0;
    Figures f;
    char text[1024];
    while (std::fscanf(in, "%d %d %d %d %d %d %1023s", &height, &f.line, &f.left, &f.top, &f.right,
                       &f.bottom, text) == 7)
        table[{height, text}] = f;
    std::fclose(in);
    return table;
}

class FontTableTest : public WineDeviceTest {
protected:
    void TearDown() override {
        if (font) font->Release();
        WineDeviceTest::TearDown();
    }

    void MakeFont(int height) {
        if (font) font->Release();
        font = nullptr;
        LOGFONT logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(logFont.lfFaceName, "標準明朝");
        ASSERT_EQ(D3DXCreateFontIndirect(device, &logFont, &font), D3D_OK);
    }

    // The text in white on black at (0, 0).
    Figures Draw(const char* text) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        RECT rect{0, 0, kWidth, kHeight};
        Figures f;
        f.line = font->DrawTextA(text, -1, &rect, DT_EXPANDTABS, 0xFFFFFFFF);
        device->EndScene();
        std::vector<uint32_t> screen((size_t)kWidth * kHeight);
        ReadBackBuffer(screen.data());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!(screen[(size_t)y * kWidth + x] & 0xFFFFFF)) continue;
                if (f.left < 0 || x < f.left) f.left = x;
                if (f.top < 0) f.top = y;
                f.right = std::max(f.right, x);
                f.bottom = y;
            }
        return f;
    }

    ID3DXFont* font = nullptr;
};

TEST_F(FontTableTest, TheGameTextsTakeTheRoomTheyTakeOnLinux) {
    const char* path = std::getenv("TIDEMARK_LINUX_FONT_TABLE");
    ASSERT_NE(path, nullptr) << "TIDEMARK_LINUX_FONT_TABLE is not set";
    const auto linuxTable = ReadLinuxTable(path);
    ASSERT_FALSE(linuxTable.empty()) << "no Linux table at " << path;
    EXPECT_EQ(linuxTable.size(), std::size(kGameFontHeights) * kGameTextCount);
    int exact = 0, total = 0;
    for (int height : kGameFontHeights) {
        MakeFont(height);
        if (HasFatalFailure()) return;
        for (size_t i = 0; i < kGameTextCount; ++i) {
            const char* text = kGameTexts[i];
            SCOPED_TRACE("height " + std::to_string(height) + ", text " + std::to_string(i) + " (" +
                         Hex(text) + ")");
            auto found = linuxTable.find({height, Hex(text)});
            ASSERT_NE(found, linuxTable.end()) << "not in the Linux table";
            const Figures& theirs = found->second;
            const Figures mine = Draw(text);
            EXPECT_EQ(mine.line, theirs.line);
            ASSERT_GE(mine.left, 0) << "nothing drawn";
            ASSERT_GE(theirs.left, 0) << "nothing drawn on Linux";
            EXPECT_NEAR(mine.left, theirs.left, 1);
            EXPECT_NEAR(mine.top, theirs.top, 1);
            EXPECT_NEAR(mine.right, theirs.right, 1);
            EXPECT_NEAR(mine.bottom, theirs.bottom, 1);
            ++total;
            exact += mine.left == theirs.left && mine.top == theirs.top &&
                     mine.right == theirs.right && mine.bottom == theirs.bottom;
        }
    }
    std::printf("%d of %d ink boxes equal to the pixel\n", exact, total);
}

}  // namespace
