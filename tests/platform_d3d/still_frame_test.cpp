// A frame that repeats the one on screen is neither drawn nor shown again,
// and any change, or anything that spoils the window, is drawn; the picture
// on screen is always the one a full draw gives. And the back buffer on a
// larger window: nearest to a whole multiple, filtered for the rest.
#include "d3d_fixture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr DWORD COLOURED_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr DWORD TEXTURED_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Coloured {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
struct Textured {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// What one frame draws; each case changes one thing of it.
struct Scene {
    D3DCOLOR clear = 0xFF000000;
    float quadX = 100;
    D3DCOLOR quadColour = 0xFFFF8000;
    DWORD blendEnable = FALSE;
    float spriteX = 300;
    const char* text = "Tide 12";
    D3DCOLOR textColour = 0xFFFFFFFF;
    bool extraQuad = false;
    bool leftHalfOnly = false;  // the viewport
    bool textClipped = false;   // the text under a viewport narrower than it
    // Marks on the buffer's edges and in its last corner.
    D3DCOLOR leftEdge = 0xFF406080, rightEdge = 0xFF804060, topEdge = 0xFF608040,
             lastCorner = 0xFFC0C0C0;
    bool prompt = false;  // one draw more, after all the others
};

class StillFrameTest : public D3DTest {
protected:
    void SetUp() override {
        D3DTest::SetUp();
        MakeDevice();
        ASSERT_TRUE(LoadTexture(0xFF20C040));
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(lf.lfFaceName, "Sans");
        ASSERT_EQ(D3DXCreateFontIndirect(device, &lf, &font), D3D_OK);
    }
    void TearDown() override {
        if (texture) texture->Release();
        if (font) font->Release();
        D3DTest::TearDown();
    }

    bool LoadTexture(uint32_t colour) {
        if (texture) texture->Release();
        texture = nullptr;
        std::vector<uint32_t> pixels(16 * 16, colour);
        std::string path = FixturePath("sprite.bmp");
        if (!WriteBmp(path, 16, 16, pixels)) return false;
        return D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                            &texture) == D3D_OK;
    }

    void Quad(float x, float y, float w, float h, D3DCOLOR colour) {
        Coloured v[6] = {{x, y, 0, 1, colour},         {x + w, y, 0, 1, colour},
                         {x + w, y + h, 0, 1, colour}, {x, y, 0, 1, colour},
                         {x + w, y + h, 0, 1, colour}, {x, y + h, 0, 1, colour}};
        device->SetTexture(0, nullptr);
        device->SetVertexShader(COLOURED_FVF);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof v[0]);
    }

    void Sprite(float x, float y) {
        Textured v[6] = {{x, y, 0, 1, 0xFFFFFFFF, 0, 0},           {x + 16, y, 0, 1, 0xFFFFFFFF, 1, 0},
                         {x + 16, y + 16, 0, 1, 0xFFFFFFFF, 1, 1}, {x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                         {x + 16, y + 16, 0, 1, 0xFFFFFFFF, 1, 1}, {x, y + 16, 0, 1, 0xFFFFFFFF, 0, 1}};
        device->SetTexture(0, texture);
        device->SetVertexShader(TEXTURED_FVF);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof v[0]);
        device->SetTexture(0, nullptr);
    }

    void Draw(const Scene& s) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, s.clear, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, s.blendEnable);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        Quad(s.quadX, 50, 40, 30, s.quadColour);
        Quad(s.quadX + 10, 60, 40, 30, 0x80FFFFFF);
        Sprite(s.spriteX, 200);
        RECT r{20, 300, 640, 480};
        D3DVIEWPORT8 textView{0, 0, s.textClipped ? 30u : 640u, 480, 0.0f, 1.0f};
        device->SetViewport(&textView);
        font->DrawTextA(s.text, -1, &r, DT_LEFT | DT_NOCLIP, s.textColour);
        textView.Width = 640;
        device->SetViewport(&textView);
        if (s.extraQuad) Quad(500, 400, 20, 20, 0xFF0000FF);
        Quad(0, 100, 1, 40, s.leftEdge);
        Quad(639, 150, 1, 40, s.rightEdge);
        Quad(200, 0, 40, 1, s.topEdge);
        Quad(637, 477, 3, 3, s.lastCorner);
        D3DVIEWPORT8 view{0, 0, s.leftHalfOnly ? 320u : 640u, 480, 0.0f, 1.0f};
        device->SetViewport(&view);
        Quad(0, 440, 640, 8, 0xFF00FFFF);  // clipped by the viewport
        view.Width = 640;
        device->SetViewport(&view);
        if (s.prompt) Quad(280, 420, 80, 12, 0xFFFFFF80);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    std::vector<uint32_t> Shown() { return D3DTestShownPicture(device, nullptr, nullptr); }

    void Expose() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(PlatformSdlWindow(window));
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&event);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    IDirect3DTexture8* texture = nullptr;
    ID3DXFont* font = nullptr;
};

TEST_F(StillFrameTest, ARepeatedFrameDrawsNothingAndShowsNothingButStillCountsItsPresent) {
    Scene scene;
    Draw(scene);
    std::vector<uint32_t> first = Shown();
    int shown = D3DTestPicturesShown(device);
    long run = D3DTestCommandsRun(device);
    // Reading the buffer between frames changes nothing of what follows.
    EXPECT_EQ(D3DTestBackBufferPixel(device, 110, 55), 0xFFFF8000u);
    for (int i = 0; i < 5; ++i) Draw(scene);
    EXPECT_EQ(D3DTestPicturesShown(device), shown);
    EXPECT_EQ(D3DTestCommandsRun(device), run);
    EXPECT_EQ(D3DTestPresentCount(device), 6);
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(D3DTestBackBufferPixel(device, 110, 55), 0xFFFF8000u);
}

TEST_F(StillFrameTest, ADeviceReleasedInTheMiddleOfAFrameRunsNothingWithWhatItLetGo) {
    Scene scene;
    Draw(scene);
    Draw(scene);
    // Half a frame that so far repeats the one on screen, whose operations
    // copy the font's glyphs and the texture: the device goes first, and
    // nothing may be drawn with textures it has already destroyed (the
    // sanitizer and valgrind runs see freed memory read).
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene.clear, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, scene.blendEnable);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(scene.quadX, 50, 40, 30, scene.quadColour);
    Quad(scene.quadX + 10, 60, 40, 30, 0x80FFFFFF);
    Sprite(scene.spriteX, 200);
    RECT r{20, 300, 640, 480};
    font->DrawTextA(scene.text, -1, &r, DT_LEFT | DT_NOCLIP, scene.textColour);
    device->Release();
    device = nullptr;
}

struct Change {
    const char* name;
    std::function<void(StillFrameTest&, Scene&)> apply;
};

class StillFrameChangeTest : public StillFrameTest,
                             public ::testing::WithParamInterface<Change> {
public:
    using StillFrameTest::Expose;
    using StillFrameTest::LoadTexture;
    IDirect3DDevice8* Device() { return device; }
};

TEST_P(StillFrameChangeTest, IsDrawnAndShowsWhatAFullDrawShows) {
    Scene scene;
    Draw(scene);
    Draw(scene);
    int shown = D3DTestPicturesShown(device);
    long run = D3DTestCommandsRun(device);
    GetParam().apply(*this, scene);
    Draw(scene);
    EXPECT_EQ(D3DTestPicturesShown(device), shown + 1);
    EXPECT_GT(D3DTestCommandsRun(device), run);
    std::vector<uint32_t> picture = Shown();

    // The same frame drawn afresh, after the window was spoilt, looks alike.
    Expose();
    Draw(scene);
    EXPECT_EQ(D3DTestPicturesShown(device), shown + 2);
    EXPECT_EQ(Shown(), picture);
    // And one more repeat of it is still not drawn.
    Draw(scene);
    EXPECT_EQ(D3DTestPicturesShown(device), shown + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillFrameChangeTest,
    ::testing::Values(
        Change{"QuadMoved", [](StillFrameTest&, Scene& s) { s.quadX += 1; }},
        Change{"QuadColour", [](StillFrameTest&, Scene& s) { s.quadColour = 0xFFFF8001; }},
        Change{"BlendState", [](StillFrameTest&, Scene& s) { s.blendEnable = TRUE; }},
        Change{"ClearColour", [](StillFrameTest&, Scene& s) { s.clear = 0xFF000010; }},
        Change{"SpriteMoved", [](StillFrameTest&, Scene& s) { s.spriteX += 16; }},
        Change{"TextChanged", [](StillFrameTest&, Scene& s) { s.text = "Tide 13"; }},
        Change{"TextColour", [](StillFrameTest&, Scene& s) { s.textColour = 0xFFFFFF00; }},
        Change{"OneDrawMore", [](StillFrameTest&, Scene& s) { s.extraQuad = true; }},
        Change{"OneDrawMoreAtTheEnd", [](StillFrameTest&, Scene& s) { s.prompt = true; }},
        Change{"Viewport", [](StillFrameTest&, Scene& s) { s.leftHalfOnly = true; }},
        Change{"TextUnderViewport", [](StillFrameTest&, Scene& s) { s.textClipped = true; }},
        Change{"TextureReloaded",
               [](StillFrameTest& t, Scene&) {
                   ASSERT_TRUE(static_cast<StillFrameChangeTest&>(t).LoadTexture(0xFF4020C0));
               }},
        Change{"WindowExposed",
               [](StillFrameTest& t, Scene&) { static_cast<StillFrameChangeTest&>(t).Expose(); }},
        Change{"DeviceReset",
               [](StillFrameTest& t, Scene&) {
                   IDirect3DDevice8* d = static_cast<StillFrameChangeTest&>(t).Device();
                   D3DPRESENT_PARAMETERS p = D3DTestPresentParameters(d);
                   ASSERT_EQ(d->Reset(&p), D3D_OK);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(StillFrameTest, AFrameThatEndsEarlierThanTheOneOnScreenIsDrawn) {
    Scene longer;
    longer.extraQuad = true;
    Draw(longer);
    Draw(longer);
    int shown = D3DTestPicturesShown(device);
    EXPECT_EQ(D3DTestBackBufferPixel(device, 505, 405), 0xFF0000FFu);
    Draw(Scene{});
    EXPECT_EQ(D3DTestPicturesShown(device), shown + 1);
    EXPECT_EQ(D3DTestBackBufferPixel(device, 505, 405), 0xFF000000u);
}

TEST_F(StillFrameTest, AFrameDrawnOverTheLastOneWithoutClearingIsAlwaysDrawn) {
    // Without a clear the picture builds on the one before: repeating the
    // same draws changes it (here a translucent quad grows brighter).
    auto frame = [&] {
        device->BeginScene();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        Quad(10, 10, 20, 20, 0x40FFFFFF);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    };
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    frame();
    uint32_t once = D3DTestBackBufferPixel(device, 15, 15);
    frame();
    EXPECT_EQ(D3DTestPicturesShown(device), 2);
    EXPECT_GT(D3DTestBackBufferPixel(device, 15, 15) & 0xFF, once & 0xFF);
}

// ---- The back buffer on a larger window -------------------------------------------

class ScaledPictureTest : public StillFrameTest {
protected:
    void ShowAt(int w, int h) {
        SDL_SetWindowSize(PlatformSdlWindow(window), w, h);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // One white line of the back buffer, across it (column) or down it (row).
    void DrawLine(bool column, int at) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        if (column) Quad((float)at, 0, 1, 480, 0xFFFFFFFF);
        else Quad(0, (float)at, 640, 1, 0xFFFFFFFF);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(ScaledPictureTest, EveryLineKeepsItsBrightnessWhereverItFallsOnAFullHdDisplay) {
    ShowAt(1920, 1080);  // 2.25 times: 1440 x 1080, 240 columns of black each side
    struct Line {
        bool column;
        int at;
    };
    const Line lines[] = {{true, 1},   {true, 100}, {true, 101}, {true, 102}, {true, 103},
                          {true, 104}, {true, 105}, {true, 106}, {true, 107}, {true, 320},
                          {true, 638}, {false, 1},  {false, 200}, {false, 201}, {false, 202},
                          {false, 203}, {false, 204}, {false, 205}, {false, 206}, {false, 207},
                          {false, 478}};
    for (const Line& line : lines) {
        DrawLine(line.column, line.at);
        int w = 0, h = 0;
        std::vector<uint32_t> shown = D3DTestShownPicture(device, &w, &h);
        ASSERT_EQ(w, 1920);
        ASSERT_EQ(h, 1080);
        // Summed across the line, in a row (or column) through the picture.
        double sum = 0;
        for (int i = 0; i < (line.column ? w : h); ++i) {
            uint32_t p = line.column ? shown[(size_t)540 * w + i] : shown[(size_t)i * w + 960];
            sum += (double)(p & 0xFF) / 255.0;
        }
        EXPECT_NEAR(sum, 2.25, 2.25 * 0.04) << (line.column ? "column " : "row ") << line.at;
    }
}

// The picture on a window of no whole multiple is the buffer enlarged by
// nearest to the largest whole multiple that fits, filtered linearly (at
// pixel centres) to the rest, centred on black.
TEST_F(ScaledPictureTest, ANonWholeSizeIsTheWholeMultipleFilteredLinearly) {
    struct Display {
        int w, h;
        int factor;
        SDL_Rect picture;
    };
    const Display displays[] = {{1920, 1080, 2, {240, 0, 1440, 1080}},
                                {800, 600, 1, {0, 0, 800, 600}},
                                {1000, 1000, 1, {0, 125, 1000, 750}}};
    for (const Display& d : displays) {
        SCOPED_TRACE(std::to_string(d.w) + " x " + std::to_string(d.h));
        ShowAt(d.w, d.h);
        Scene scene;
        scene.blendEnable = TRUE;
        Draw(scene);
        int bw = 0, bh = 0;
        std::vector<uint32_t> back = D3DTestBackBuffer(device, &bw, &bh);
        int sw = 0, sh = 0;
        std::vector<uint32_t> shown = D3DTestShownPicture(device, &sw, &sh);
        ASSERT_EQ(sw, d.w);
        ASSERT_EQ(sh, d.h);
        // Where a picture pixel's centre falls in the whole-multiple picture.
        auto locate = [&](int at, int texels, int size, int* first, int* second, double* part) {
            int enlarged = texels * d.factor;
            double u = std::clamp((at + 0.5) * enlarged / size - 0.5, 0.0, enlarged - 1.0);
            int i = (int)u;
            *part = u - i;
            *first = i / d.factor;
            *second = std::min(i + 1, enlarged - 1) / d.factor;
        };
        int wrong = 0;
        for (int y = 0; y < sh; ++y) {
            for (int x = 0; x < sw; ++x) {
                uint32_t got = shown[(size_t)y * sw + x];
                SDL_Point p{x, y};
                if (!SDL_PointInRect(&p, &d.picture)) {
                    wrong += (got & 0xFFFFFF) != 0;
                    continue;
                }
                int x0, x1, y0, y1;
                double fx, fy;
                locate(x - d.picture.x, bw, d.picture.w, &x0, &x1, &fx);
                locate(y - d.picture.y, bh, d.picture.h, &y0, &y1, &fy);
                for (int shift : {0, 8, 16}) {
                    auto at = [&](int tx, int ty) {
                        return (double)((back[(size_t)ty * bw + tx] >> shift) & 0xFF);
                    };
                    double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
                    double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
                    double want = top * (1 - fy) + bottom * fy;
                    wrong += std::abs((double)((got >> shift) & 0xFF) - want) > 2.0;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScaledPictureTest, AWholeMultipleIsCopiedTexelForTexel) {
    for (int factor : {2, 3}) {
        ShowAt(640 * factor, 480 * factor);
        Scene scene;
        scene.blendEnable = TRUE;
        Draw(scene);
        int w = 0, h = 0;
        std::vector<uint32_t> back = D3DTestBackBuffer(device, &w, &h);
        int sw = 0, sh = 0;
        std::vector<uint32_t> shown = D3DTestShownPicture(device, &sw, &sh);
        ASSERT_EQ(sw, 640 * factor);
        ASSERT_EQ(sh, 480 * factor);
        int wrong = 0;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                wrong += (shown[(size_t)y * sw + x] & 0xFFFFFF) !=
                         (back[(size_t)(y / factor) * w + x / factor] & 0xFFFFFF);
        EXPECT_EQ(wrong, 0) << factor << " times";
    }
}

TEST_F(ScaledPictureTest, AStillFrameIsNotDrawnAgainOnALargerWindowEither) {
    ShowAt(1920, 1080);
    Scene scene;
    Draw(scene);
    int shown = D3DTestPicturesShown(device);
    Draw(scene);
    EXPECT_EQ(D3DTestPicturesShown(device), shown);
    ShowAt(1280, 960);  // the new size is drawn at once
    Draw(scene);
    EXPECT_EQ(D3DTestPicturesShown(device), shown + 1);
}

// Where a frame changes only part of the buffer, only the part of the
// window's picture that those pixels reach is drawn again; what the window
// shows is exactly what drawing the whole gives, after one change or after
// several in a row, on a window of a whole multiple or of none.
TEST_F(ScaledPictureTest, APartlyChangedFrameShowsWhatAWholeDrawShows) {
    struct Change {
        const char* what;
        std::vector<std::function<void(Scene&)>> steps;  // each drawn and shown in turn
        bool onlyPart;  // the same operations, some of them changed: drawn again in part
    };
    const Change changes[] = {
        {"a quad moves", {[](Scene& s) { s.quadX = 104; }}, true},
        {"a quad's colour", {[](Scene& s) { s.quadColour = 0xFF0080FF; }}, true},
        {"blending", {[](Scene& s) { s.blendEnable = TRUE; }}, true},
        {"a sprite moves", {[](Scene& s) { s.spriteX = 333; }}, true},
        {"a text", {[](Scene& s) { s.text = "Tide 13"; }}, true},
        {"a text's colour", {[](Scene& s) { s.textColour = 0xFFFF0000; }}, true},
        {"the viewport", {[](Scene& s) { s.leftHalfOnly = true; }}, true},
        {"the left edge", {[](Scene& s) { s.leftEdge = 0xFFFFFFFF; }}, true},
        {"the right edge", {[](Scene& s) { s.rightEdge = 0xFFFFFFFF; }}, true},
        {"the top edge", {[](Scene& s) { s.topEdge = 0xFFFFFFFF; }}, true},
        {"the last corner", {[](Scene& s) { s.lastCorner = 0xFF0000FF; }}, true},
        {"two far apart",
         {[](Scene& s) {
             s.quadX = 104;
             s.lastCorner = 0xFF0000FF;
         }},
         true},
        {"several in a row",
         {[](Scene& s) { s.quadX = 101; }, [](Scene& s) { s.quadX = 103; },
          [](Scene& s) { s.lastCorner = 0xFF00FF00; }, [](Scene& s) { s.leftEdge = 0xFF000000; },
          [](Scene& s) { s.text = "Tide 14"; }, [](Scene& s) { s.spriteX = 290; }},
         true},
        {"a last draw shown", {[](Scene& s) { s.prompt = true; }}, true},
        {"a last draw shown and hidden",
         {[](Scene& s) { s.prompt = true; }, [](Scene& s) { s.prompt = false; }}, true},
        {"the whole frame, its clear colour", {[](Scene& s) { s.clear = 0xFF102030; }}, false},
        {"one draw more", {[](Scene& s) { s.extraQuad = true; }}, false},
    };
    struct Display {
        int w, h;
        long picture;  // pixels of the picture on it
    };
    const Display displays[] = {
        {1920, 1080, 1440L * 1080},  // no whole multiple: scaled sharply
        {1280, 1024, 1280L * 960},   // a whole multiple, letterboxed
        {800, 600, 800L * 600},      // no whole multiple above one
    };
    for (const Display& display : displays) {
        ShowAt(display.w, display.h);
        for (const Change& change : changes) {
            SCOPED_TRACE(std::to_string(display.w) + " x " + std::to_string(display.h) + ": " +
                         change.what);
            Scene scene;
            Draw(scene);
            long before = D3DTestPixelsUpscaled(device);
            for (const auto& step : change.steps) {
                step(scene);
                Draw(scene);
            }
            std::vector<uint32_t> partly = Shown();
            long drawnAgain = D3DTestPixelsUpscaled(device) - before;
            Expose();  // the whole window is drawn again
            Draw(scene);
            EXPECT_EQ(D3DTestPixelsUpscaled(device) - before - drawnAgain, display.picture);
            ASSERT_EQ(partly.size(), (size_t)display.w * display.h);
            int wrong = 0;
            std::vector<uint32_t> whole = Shown();
            for (size_t i = 0; i < whole.size(); ++i) wrong += partly[i] != whole[i];
            EXPECT_EQ(wrong, 0);
            if (change.onlyPart) {
                EXPECT_LT(drawnAgain, display.picture * (long)change.steps.size() / 4);
            }
        }
    }
}

}  // namespace
