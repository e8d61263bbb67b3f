// Renders 10 s of music with the SoundFont the game would load (one named in
// SDL_SOUNDFONTS first, else the installed default) through the same path
// the audio device's callback takes, and reports what share of one core that
// costs in real time ("realtime_%": 100 would be all of it). The label names
// the SoundFont, and the file a link such as default-GM.sf2 leads to. The
// paced benchmarks pull the output at the device's pace instead and report
// the CPU time of the thread that pulls it ("cpu_%"), as the audio thread
// of the running game pays it.
#include <benchmark/benchmark.h>
#include <dmusic_test.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "midi_writer.h"

namespace {

constexpr double PIECE_SECONDS = 10.0;
const int DEVICE_FRAMES = DmusicTestDeviceFrames();  // one callback's worth
const int OUTPUT_RATE = DmusicTestOutputRate();

// A busy General MIDI arrangement at 120 beats a minute: a melody in eighths,
// four-note string chords, a bass in quarters and a drum pattern, with
// reverb sends, 10 s long.
std::vector<uint8_t> ArrangedPiece() {
    using namespace miditest;
    const uint32_t eighth = TPQ / 2;
    Track melody, chords, bass, drums;
    melody.Program(0, 0, 73).At(0, {0xB0, 91, 60});  // flute
    chords.Program(0, 1, 48).At(0, {0xB1, 91, 80});  // strings
    bass.Program(0, 2, 33);                          // finger bass
    const int scale[] = {72, 74, 76, 79, 81, 79, 76, 74};
    const int roots[] = {48, 53, 55, 48};
    for (int bar = 0; bar < 5; ++bar) {
        for (int i = 0; i < 8; ++i) melody.NoteOn(0, 0, scale[(i + bar) % 8], 90).NoteOff(eighth, 0, scale[(i + bar) % 8]);
        int root = roots[bar % 4];
        for (int n : {0, 4, 7, 12}) chords.NoteOn(0, 1, root + 12 + n, 70);
        chords.NoteOff(4 * TPQ, 1, root + 12);
        for (int n : {4, 7, 12}) chords.NoteOff(0, 1, root + 12 + n);
        for (int q = 0; q < 4; ++q) bass.NoteOn(0, 2, root - 12 + (q % 2) * 7, 100).NoteOff(TPQ, 2, root - 12 + (q % 2) * 7);
        for (int i = 0; i < 8; ++i) {
            drums.NoteOn(0, 9, 42, 80);                          // closed hi-hat
            if (i % 4 == 0) drums.NoteOn(0, 9, 36, 110);         // bass drum
            if (i % 4 == 2) drums.NoteOn(0, 9, 38, 100);         // snare
            drums.NoteOff(eighth, 9, 42);
        }
    }
    for (Track* t : {&melody, &chords, &bass, &drums}) t->End(0);
    Track conductor;
    conductor.Tempo(0, 500000).End(0);
    return File(1, TPQ, {conductor, melody, chords, bass, drums});
}

struct Player {
    IDirectMusicLoader8* loader = nullptr;
    IDirectMusicPerformance8* performance = nullptr;
    IDirectMusicSegment8* segment = nullptr;
    bool ready = false;

    explicit Player(const std::string& file) {
        DmusicTestSetManualRender(true);
        CoInitialize(nullptr);
        CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                         (void**)&loader);
        CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                         IID_IDirectMusicPerformance8, (void**)&performance);
        if (!loader || !performance) return;
        if (FAILED(performance->InitAudio(nullptr, nullptr, nullptr,
                                          DMUS_APATH_SHARED_STEREOPLUSREVERB, 64, DMUS_AUDIOF_ALL,
                                          nullptr)))
            return;
        std::u16string wide(file.begin(), file.end());
        if (FAILED(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8,
                                              wide.data(), (void**)&segment)))
            return;
        segment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, nullptr);
        // The first Download starts loading the SoundFont; the synthesis is
        // timed once it is there.
        ready = SUCCEEDED(segment->Download(performance)) && DmusicTestWaitForSoundFont(60);
    }
    // The piece from its start, over and over, as the game plays its music.
    void PlayLooped() {
        segment->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
        performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_QUEUE, 0, nullptr, nullptr,
                                   nullptr);
    }
    ~Player() {
        if (segment) segment->Release();
        if (performance) {
            performance->CloseDown();
            performance->Release();
        }
        if (loader) loader->Release();
        CoUninitialize();
    }
};

std::string SoundFontName(const std::string& path) {
    std::error_code failed;
    std::filesystem::path file = std::filesystem::canonical(path, failed);
    return failed || file == path ? path : path + " -> " + file.string();
}

void RenderPiece(benchmark::State& state, const std::string& file) {
    Player player(file);
    if (!player.ready) {
        state.SkipWithError("no audio output, piece or SoundFont");
        return;
    }
    const int frames = static_cast<int>(PIECE_SECONDS * OUTPUT_RATE);
    double seconds = 0;
    for (auto _ : state) {
        player.PlayLooped();
        auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < frames; done += DEVICE_FRAMES)
            benchmark::DoNotOptimize(DmusicTestRender(DEVICE_FRAMES).data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        player.performance->StopEx(nullptr, 0, 0);
    }
    state.counters["realtime_%"] =
        benchmark::Counter(100.0 * seconds / (PIECE_SECONDS * state.iterations()));
    state.SetLabel(SoundFontName(DmusicTestLoadedSoundFont()));
}

void BM_SynthesizeArrangedPiece(benchmark::State& state) {
    std::string file = "/tmp/music_bench_" + std::to_string(::getpid()) + ".mid";
    miditest::Write(file, ArrangedPiece());
    RenderPiece(state, file);
    std::filesystem::remove(file);
}
BENCHMARK(BM_SynthesizeArrangedPiece)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SynthesizeTitlePiece(benchmark::State& state) {
    RenderPiece(state, TIDEMARK_ASSETS "/Sound/title.mid");
}
BENCHMARK(BM_SynthesizeTitlePiece)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SynthesizeSelectPiece(benchmark::State& state) {
    RenderPiece(state, TIDEMARK_ASSETS "/Sound/select.mid");
}
BENCHMARK(BM_SynthesizeSelectPiece)->Unit(benchmark::kMillisecond)->Iterations(5);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The output pulled as the audio device pulls it: `callbackFrames` at a
// time on a thread of its own, which sleeps until the next call is due. Its
// CPU time over PIECE_SECONDS, as a share of real time. Between calls the
// synthesizer's state leaves the caches, so each call costs more than in a
// loop of back-to-back renders.
double PacedCpuShare(int callbackFrames) {
    const int frames = static_cast<int>(PIECE_SECONDS * OUTPUT_RATE);
    const auto period = std::chrono::microseconds(1000000LL * callbackFrames / OUTPUT_RATE);
    double seconds = 0;
    std::thread device([&] {
        auto next = std::chrono::steady_clock::now();
        double start = ThreadCpuSeconds();
        for (int done = 0; done < frames; done += callbackFrames) {
            benchmark::DoNotOptimize(DmusicTestRender(callbackFrames).data());
            next += period;
            std::this_thread::sleep_until(next);
        }
        seconds = ThreadCpuSeconds() - start;
    });
    device.join();
    return 100.0 * seconds / PIECE_SECONDS;
}

// The title piece at the pace of a device asking for the frames given at a
// time: the device's own 2048, and 512 for comparison.
void BM_TitlePieceAtDevicePace(benchmark::State& state) {
    Player player(TIDEMARK_ASSETS "/Sound/title.mid");
    if (!player.ready) {
        state.SkipWithError("no audio output, piece or SoundFont");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        player.PlayLooped();
        share += PacedCpuShare(static_cast<int>(state.range(0)));
        player.performance->StopEx(nullptr, 0, 0);
    }
    state.counters["cpu_%"] = benchmark::Counter(share / state.iterations());
    state.SetLabel(SoundFontName(DmusicTestLoadedSoundFont()));
}
BENCHMARK(BM_TitlePieceAtDevicePace)->Arg(DEVICE_FRAMES)->Arg(512)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// After the title piece has stopped and its reverb died away: the output
// is paused and renders nothing, so what is left is the cost of being
// called at the device's pace at all. The running game pays it for 1.5 s at
// most: then the device is closed and nobody calls.
void BM_SilentOutputAtDevicePace(benchmark::State& state) {
    Player player(TIDEMARK_ASSETS "/Sound/title.mid");
    if (!player.ready) {
        state.SkipWithError("no audio output, piece or SoundFont");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        player.PlayLooped();
        DmusicTestRender(OUTPUT_RATE);  // a second of the piece
        player.performance->StopEx(nullptr, 0, 0);
        for (int tenths = 0; tenths < 600 && !DmusicTestOutputPaused(); ++tenths)
            DmusicTestRender(OUTPUT_RATE / 10);
        if (!DmusicTestOutputPaused()) {
            state.SkipWithError("the output never paused");
            return;
        }
        share += PacedCpuShare(DEVICE_FRAMES);
    }
    state.counters["cpu_%"] = benchmark::Counter(share / state.iterations());
    state.SetLabel(SoundFontName(DmusicTestLoadedSoundFont()));
}
BENCHMARK(BM_SilentOutputAtDevicePace)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
