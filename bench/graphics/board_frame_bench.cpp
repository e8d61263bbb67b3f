// A representative board frame drawn two ways on the headless device's
// renderer: through DrawSprite and DrawTextAt, and straight with SDL
// (SDL_RenderCopy from one texture per sheet, blended, and texts rendered
// beforehand). Prints both times and their ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <iconv.h>
#include <stdlib.h>

#include "app_globals.h"
#include "d3d_test.h"
#include "device.h"
#include "sprite.h"
#include "text.h"
#include "texture_ids.h"
#include "texture_slots.h"
#include "win32_test.h"
#include "window_bridge.h"
#include "../../tests/support/private_folder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// One copy from a sheet to the screen. w and h serve both the source and the target rectangle, so
// nothing is scaled. BuildFrame fills the fields by position, so their order matters.
struct Sprite {
    int x, y, slot, sx, sy, w, h;
};
// The same words in two encodings: SDL_ttf takes utf8, DrawTextAt takes shiftJis. The second is
// filled in at the end of BuildFrame.
struct Text {
    std::string utf8;
    std::string shiftJis;
    int x, y;
    DWORD color;
};

// Both benchmarks draw this list from front to back, so later entries cover earlier ones and the
// order of the push_back calls is the layering.
std::vector<Sprite> sprites;
std::vector<Text> texts;

// The board screen of a battle in progress: the player's sea shown, a
// ripple at its last step, every radar mark kind in use.
void BuildFrame() {
    // 15 rows of 20 tiles, 32 pixels each, cover 640 x 480.
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 20; ++c) sprites.push_back({32 * c, 32 * r, TEX_CHIPS, 64, 0, 32, 32});
    // The border of the large grid, 18 tiles a side. Each side holds exactly one corner, so no
    // corner is drawn twice: the top runs from x = 80 to 80 + 16 * 17 = 352 and ends in the right
    // corner, while the left corner at (64, 80) is the first tile of the left side. The conditions
    // on k pick the corner picture for that one tile.
    for (int k = 0; k < 18; ++k) {
        sprites.push_back({80 + 16 * k, 80, TEX_CHIPS, k < 17 ? 0 : 16, 80 + (k < 17 ? 16 : 0), 16, 16});
        sprites.push_back({64 + 16 * k, 368, TEX_CHIPS, k == 0 ? 48 : 80, 80, 16, 16});
        sprites.push_back({352, 96 + 16 * k, TEX_CHIPS, k < 17 ? 64 : 32, 80, 16, 16});
        sprites.push_back({64, 80 + 16 * k, TEX_CHIPS, k == 0 ? 0 : 48, 80 + (k == 0 ? 0 : 16), 16, 16});
    }
    // The same scheme at 9 tiles a side, with corners at x = 411 and 555, y = 67 and 211.
    for (int k = 0; k < 9; ++k) {
        sprites.push_back({427 + 16 * k, 67, TEX_CHIPS, k < 8 ? 0 : 16, 80 + (k < 8 ? 16 : 0), 16, 16});
        sprites.push_back({411 + 16 * k, 211, TEX_CHIPS, k == 0 ? 48 : 80, 80, 16, 16});
        sprites.push_back({555, 83 + 16 * k, TEX_CHIPS, k < 8 ? 64 : 32, 80, 16, 16});
        sprites.push_back({411, 67 + 16 * k, TEX_CHIPS, k == 0 ? 0 : 48, 80 + (k == 0 ? 0 : 16), 16, 16});
    }
    // Nine cells of 32 pixels from x = 72 reach 360, so the grid covers the inner 8 pixels of the
    // border, which has to be drawn first.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) sprites.push_back({72 + 32 * c, 88 + 32 * r, TEX_CHIPS, 32, 0, 32, 32});
    // (r + c) % 4 steps through four neighbouring pictures at source x 0, 16, 32 and 48, so cells
    // on one diagonal look alike and all four are in use.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            sprites.push_back({419 + 16 * c, 75 + 16 * r, TEX_CHIPS, 16 * ((r + c) % 4), 64, 16, 16});
    const int ringX[] = {0, 16, 48, 96, 0, 80}, ringY[] = {0, 0, 0, 0, 64, 64};
    // Each ring is 16 pixels larger than the last and starts 8 further up and left, so all share
    // the centre (184, 192): the sixth is 96 wide and starts at x = 136, and 136 + 48 = 184.
    for (int k = 0; k < 6; ++k)
        sprites.push_back({176 - 8 * k, 184 - 8 * k, TEX_RIPPLE, ringX[k], ringY[k], 16 * (k + 1), 16 * (k + 1)});
    // As 4 and 9 have no common factor, the rows come out as 0, 4, 8, 3, 7, 2, 6, 1, 5: one mark
    // in each row and column.
    for (int i = 0; i < 9; ++i) sprites.push_back({72 + 32 * i, 88 + 32 * ((i * 4) % 9), TEX_CHIPS, 0, 32, 32, 32});
    sprites.push_back({168, 216, TEX_CHIPS, 0, 0, 32, 32});
    sprites.push_back({451, 107, TEX_CHIPS, 64, 64, 16, 16});
    sprites.push_back({146, 42, TEX_FRAMES, 0, 0, 141, 23});
    sprites.push_back({421, 42, TEX_FRAMES, 0, 32, 141, 23});

    texts = {{"自　軍　海　域", "", 158, 45, 0xFFFFFFFF},
             {"自 軍 レ ー ダ", "", 435, 45, 0xFFFFFFFF},
             {"スペースキーを押して", "", 423, 271, 0xFFFFFFFF},
             {"海域を切り替えて下さい", "", 423, 287, 0xFFFFFFFF},
             {"自軍残り 5 隻", "", 439, 323, 0xFFFFFFFF},
             {"敵軍残り 4 隻", "", 439, 341, 0xFFFFFFFF},
             {"ｽﾍﾟｰｽキー ・・・ 海域切り替え", "", 266, 416, 0xFFFFFFFF},
             {"Qキー     ・・・ タイトル画面へ", "", 266, 440, 0xFFFFFFFF},
             {"Xキー   ・・・ 砲撃", "", 66, 440, 0xFFFFFFFF},
             {"ESCキー ・・・ 終了", "", 66, 416, 0xFFFFFFFF},
             {"着弾付近に敵艦あり！", "", 423, 303, 0xFFFFFF00},
             {"敵軍の攻撃です", "", 423, 255, 0xFFFF0000}};
    iconv_t toShiftJis = iconv_open("CP932", "UTF-8");
    for (Text& t : texts) {
        char out[256] = {};
        char* in = t.utf8.data();
        // One byte is held back so that the zeroed buffer still ends in a terminator when the text
        // fills it.
        size_t inLeft = t.utf8.size(), outLeft = sizeof out - 1;
        // iconv moves the pointers it is given, so it gets a cursor and out keeps the start of the
        // result.
        char* o = out;
        iconv(toShiftJis, &in, &inLeft, &o, &outLeft);
        t.shiftJis = out;
    }
    iconv_close(toShiftJis);
}

// The straight SDL pictures: one blended texture per sheet, keyed as the
// stand-in keys them, and every text rendered once.
std::map<int, SDL_Texture*> sheets;
// Runs parallel to texts: the picture at index i belongs to texts[i], which supplies its position.
std::vector<SDL_Texture*> textPictures;

// Returns null when the file can't be loaded; otherwise the texture is the caller's.
SDL_Texture* LoadSheet(SDL_Renderer* renderer, const char* file) {
    SDL_Surface* loaded = SDL_LoadBMP((std::string(TIDEMARK_ASSETS_DIR) + "/Images/" + file).c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, in bytes, because a surface row may be longer than its pixels.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (row[x] == 0xFF00FF00u) row[x] = 0;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, argb);
    SDL_FreeSurface(argb);
    // Without blending, the pixels set to 0 would be copied as black instead of leaving the
    // background.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The lambda runs once and its result is kept, failure included. The library may call a benchmark
// function several times while it settles the iteration count, and a second BuildFrame would
// double the sprites.
bool Setup() {
    static bool ready = [] {
        // Its own class locks, in a folder removed when the benchmark ends.
        const std::string& dir = PrivateTestFolder("/tmp/tidemark-gfx-bench-XXXXXX");
        if (dir.empty()) return false;
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        if (!PlatformEnsureVideo()) return false;
        static std::string module = std::string(TIDEMARK_ASSETS_DIR) + "/tidemark";
        Win32TestSetModuleFileName(module.c_str());
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); };
        wc.lpszClassName = "BENCH";
        RegisterClassEx(&wc);
        mainWindow = CreateWindowEx(0, "BENCH", "bench", 0x10CB0000, 0, 0, 0, 0, GetDesktopWindow(),
                                    nullptr, nullptr, nullptr);
        if (!mainWindow || !InitGraphics(mainWindow)) return false;
        LoadTextureSlot(TEX_RIPPLE, "Images/Hamon.bmp", 0xFF00FF00);
        LoadTextureSlot(TEX_CHIPS, "Images/Chip.bmp", 0xFF00FF00);
        LoadTextureSlot(TEX_FRAMES, "Images/Frame.bmp", 0xFF00FF00);
        CreateTextFont(16);
        if (!textFont) return false;
        BuildFrame();

        SDL_Renderer* renderer = D3DTestRenderer(d3dDevice);
        sheets[TEX_RIPPLE] = LoadSheet(renderer, "Hamon.bmp");
        sheets[TEX_CHIPS] = LoadSheet(renderer, "Chip.bmp");
        sheets[TEX_FRAMES] = LoadSheet(renderer, "Frame.bmp");
        if (TTF_WasInit() == 0) TTF_Init();
        // Same font file and size as the game's text, so both ways draw comparable glyphs.
        TTF_Font* font = TTF_OpenFont(D3DTestFontFile(textFont).c_str(), 16);
        if (!font) return false;
        for (const Text& t : texts) {
            // The casts keep the low byte: 0xFFFFFF00 gives red 255, green 255, blue 0.
            SDL_Color c{(Uint8)(t.color >> 16), (Uint8)(t.color >> 8), (Uint8)t.color, 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, t.utf8.c_str(), c);
            SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            textPictures.push_back(tex);
        }
        TTF_CloseFont(font);
        return true;
    }();
    return ready;
}

void BM_BoardFrameThroughDrawSprite(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no headless device");
        return;
    }
    for (auto _ : state) {
        d3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        d3dDevice->BeginScene();
        for (const Sprite& s : sprites) DrawSprite(s.x, s.y, s.slot, s.sx, s.sy, s.w, s.h);
        for (const Text& t : texts) DrawTextAt(t.shiftJis.c_str(), t.x, t.y, t.color);
        d3dDevice->EndScene();
        D3DTestFlush(d3dDevice);
    }
}
BENCHMARK(BM_BoardFrameThroughDrawSprite)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameStraightWithSdl(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no headless device");
        return;
    }
    SDL_Renderer* renderer = D3DTestRenderer(d3dDevice);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            SDL_Rect src{s.sx, s.sy, s.w, s.h}, dst{s.x, s.y, s.w, s.h};
            SDL_RenderCopy(renderer, sheets[s.slot], &src, &dst);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(textPictures[i], nullptr, nullptr, &w, &h);
            SDL_Rect dst{texts[i].x, texts[i].y, w, h};
            SDL_RenderCopy(renderer, textPictures[i], nullptr, &dst);
        }
        // SDL may queue draw calls; flushing inside the loop charges their submission to this
        // frame.
        SDL_RenderFlush(renderer);
    }
}
BENCHMARK(BM_BoardFrameStraightWithSdl)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per frame, to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                perFrame[run.benchmark_name()] = run.real_accumulated_time / (double)run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perFrame;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto standIn = reporter.perFrame.find("BM_BoardFrameThroughDrawSprite");
    auto direct = reporter.perFrame.find("BM_BoardFrameStraightWithSdl");
    // A command line filter can leave out either benchmark, and then there is no ratio to print.
    if (standIn != reporter.perFrame.end() && direct != reporter.perFrame.end()) {
        std::printf("board frame: %zu sprites, %zu texts\n", sprites.size(), texts.size());
        std::printf("through DrawSprite/DrawTextAt: %.1f us per frame\n", standIn->second * 1e6);
        std::printf("straight with SDL:             %.1f us per frame\n", direct->second * 1e6);
        // Above 1 the DrawSprite way is slower: 300 us against 200 us prints 1.500.
        std::printf("ratio (stand-in / direct):     %.3f\n", standIn->second / direct->second);
    }
    ShutdownGraphics();
    benchmark::Shutdown();
    return 0;
}
