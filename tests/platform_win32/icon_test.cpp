// LoadIcon: the picture beside the executable, pure green transparent.
#include "win32_fixture.h"
#include "win32_state.h"

#include <SDL.h>

#include <filesystem>

namespace {

class Win32IconTest : public Win32Test {
protected:
    void SetUp() override {
        Win32Test::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/tidemark-icon-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directory(dir_ + "/Images");
        // No file is made at this path; only its directory matters, as the place where Images is
        // looked for.
        std::string exe = dir_ + "/tidemark";
        Win32TestSetModuleFileName(exe.c_str());
    }
    void TearDown() override {
        // Drops the faked path before its directory is removed, so that later tests don't look
        // there.
        Win32TestSetModuleFileName(nullptr);
        std::filesystem::remove_all(dir_);
        Win32Test::TearDown();
    }

    // A 2 x 1 picture: one pure green pixel, one red.
    void WriteIcon() {
        // Three bytes per pixel. With a single row, any padding at the end of the row plays no
        // part.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(s, nullptr);
        auto* p = static_cast<Uint8*>(s->pixels);
        const Uint8 pixels[6] = {0, 255, 0, 255, 0, 0};
        std::copy(pixels, pixels + 6, p);
        ASSERT_EQ(SDL_SaveBMP(s, (dir_ + "/Images/IDI_ICON1.bmp").c_str()), 0);
        SDL_FreeSurface(s);
    }

    std::string dir_;
};

TEST_F(Win32IconTest, AMissingPictureGivesNoIconAndNoError) {
    EXPECT_EQ(LoadIcon(nullptr, "IDI_ICON1"), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "ICON CLASS";
    // Carries the missing icon on into a class: a null icon must stop neither the registration nor
    // the window.
    wc.hIcon = LoadIcon(nullptr, "IDI_ICON1");
    ASSERT_NE(RegisterClassEx(&wc), 0);
    EXPECT_NE(CreateWindowEx(0, "ICON CLASS", "t", kGameStyle, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr),
              nullptr);
}

TEST_F(Win32IconTest, ThePictureBesideTheExecutableIsTheIconWithGreenTransparent) {
    WriteIcon();
    HICON icon = LoadIcon(nullptr, "IDI_ICON1");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "IDI_ICON1"), icon) << "one handle per icon";

    SDL_Surface* surface = win32::LoadIconSurface(icon);
    ASSERT_NE(surface, nullptr);
    // Checked before the pixels are read as 32-bit values with alpha in the top byte.
    ASSERT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    auto* px = static_cast<Uint32*>(surface->pixels);
    // Only the alpha of the green pixel counts; its colour bits are left open. The red one must
    // match in full: alpha FF, red FF, green and blue 0.
    EXPECT_EQ(px[0] >> 24, 0u) << "pure green is transparent";
    EXPECT_EQ(px[1], 0xFFFF0000u) << "other colours are opaque";
    SDL_FreeSurface(surface);

    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "ICON CLASS";
    wc.hIcon = wc.hIconSm = icon;
    ASSERT_NE(RegisterClassEx(&wc), 0);
    EXPECT_NE(CreateWindowEx(0, "ICON CLASS", "t", kGameStyle, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr),
              nullptr);
}

}  // namespace
