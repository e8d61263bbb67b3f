// The back buffer (640 x 480) scaled to the 1440 x 1080 picture of a
// 1920 x 1080 display: the whole of it, as for a frame drawn whole, and the
// part a changed 60 x 20 block of the buffer (a blinking prompt) reaches.
#include <benchmark/benchmark.h>

#include "sharp_scaler.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int BUFFER_W = 640, BUFFER_H = 480, PICTURE_W = 1440, PICTURE_H = 1080;

std::vector<uint32_t> Buffer() {
    std::vector<uint32_t> pixels((size_t)BUFFER_W * BUFFER_H);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (uint32_t)(i * 2654435761u >> 8);
    return pixels;
}

void Scale(benchmark::State& state, const SDL_Rect& changed) {
    std::vector<uint32_t> buffer = Buffer();
    std::vector<uint32_t> picture((size_t)PICTURE_W * PICTURE_H);
    d3d::SharpScaler scaler;
    scaler.Fit(BUFFER_W, BUFFER_H, PICTURE_W, PICTURE_H);
    for (auto _ : state) {
        SDL_Rect part = scaler.Reach(changed);
        scaler.Scale(buffer.data(), part,
                     picture.data() + (size_t)part.y * PICTURE_W + part.x,
                     PICTURE_W * (int)sizeof(uint32_t));
        benchmark::DoNotOptimize(picture.data());
        state.counters["pixels"] = (double)part.w * part.h;
    }
}

void BM_WholePicture(benchmark::State& state) { Scale(state, SDL_Rect{0, 0, BUFFER_W, BUFFER_H}); }
void BM_OneSmallChange(benchmark::State& state) { Scale(state, SDL_Rect{290, 400, 60, 20}); }

BENCHMARK(BM_WholePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneSmallChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
