#include "audio_engine.h"

#include <fluidsynth.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dmusic_test.h"
#include "fault_injection.h"
#include "helper_threads.h"
#include "soundfont_paths.h"
#include "soundfont_reading.h"

namespace dmusic {

namespace {

// 2048 frames: a cue sounds within some 50 ms, unnoticed under a change of
// scene, and the audio thread wakes 21 times a second. Each wake-up finds
// the synthesizer's state gone from the caches; at 512 frames that doubled
// what the music cost.
constexpr int DEVICE_FRAMES = 2048;
// The callback renders in blocks of this many frames, taking the lock for
// each, so the game's thread waits for one block at most.
constexpr int RENDER_BLOCK = 256;
// Four blocks of 16 channels: block 0 for the primary piece, the others for
// secondary ones.
constexpr int CHANNEL_BLOCKS = 4;
// A stop's fade to silence: 2 ms, short enough to be at once, long enough
// not to click.
constexpr int FADE_FRAMES = OUTPUT_RATE / 500;
// The synthesizer's output counts as silent below this level (-120 dB),
// far under the smallest step of 16-bit sound.
constexpr float SILENT_LEVEL = 1e-6f;
// With nothing playing, no voice left and the output silent this long
// (0.1 s), the reverb's tail has died too: the output pauses.
constexpr int QUIET_FRAMES = OUTPUT_RATE / 10;
// Faded tails are looked for every 23 ms.
constexpr int TAIL_SWEEP_FRAMES = 1024;
// A device paused this long is closed: a piece that follows a stop within
// a scene change or so finds it still open.
constexpr std::chrono::milliseconds CLOSE_AFTER{1500};
// The keeper's "look again" when nothing is due before its next wake.
constexpr std::chrono::steady_clock::time_point NOTHING_DUE = std::chrono::steady_clock::time_point::max();

std::mutex currentLock;
std::weak_ptr<AudioEngine> currentEngine;
std::atomic<bool> manualRender{false};
std::atomic<bool> virtualClock{false};
std::atomic<int64_t> virtualNanoseconds{0};

std::chrono::steady_clock::time_point Now() {
    if (!virtualClock) return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(virtualNanoseconds));
}

// Errors are shown, but not those of a SoundFont load, which its one
// warning sums up, nor the noise of readers that cannot open our reader's
// names.
void ShowFluidError(int, const char* message, void*) {
    if (WorthShowing(message)) std::fprintf(stderr, "fluidsynth: error: %s\n", message);
}

void QuietFluidLog() {
    static bool done = false;
    if (done) return;
    done = true;
    fluid_set_log_function(FLUID_ERR, ShowFluidError, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

}  // namespace

bool ManualRender() { return manualRender.load(); }

std::shared_ptr<AudioEngine> AudioEngine::Current() {
    std::lock_guard<std::mutex> guard(currentLock);
    return currentEngine.lock();
}

std::shared_ptr<AudioEngine> AudioEngine::Open() {
    if (Current()) return nullptr;  // one output at a time
    std::shared_ptr<AudioEngine> e(new AudioEngine());

    QuietFluidLog();
    e->settings_ = new_fluid_settings();
    if (!e->settings_) return nullptr;
    fluid_settings_setnum(e->settings_, "synth.sample-rate", OUTPUT_RATE);
    fluid_settings_setint(e->settings_, "synth.midi-channels", CHANNEL_BLOCKS * 16);
    fluid_settings_setint(e->settings_, "synth.reverb.active", 1);
    fluid_settings_setint(e->settings_, "synth.chorus.active", 0);
    fluid_settings_setint(e->settings_, "synth.cpu-cores", 1);
    // The engine's own lock guards every call into the synthesizer.
    fluid_settings_setint(e->settings_, "synth.threadsafe-api", 0);
    fluid_settings_setnum(e->settings_, "synth.gain", 0.5);
    // Music under a game: 64 voices (the quietest release tails give way
    // first when a piece needs more) and linear interpolation keep the
    // synthesis to a few per cent of one core.
    fluid_settings_setint(e->settings_, "synth.polyphony", 64);
    // Made here, on the caller's thread: the first synthesizer of a process
    // draws on the C library's random numbers, which the game seeds after
    // this and draws from on its own thread.
    e->loading_ = new_fluid_synth(e->settings_);
    if (!e->loading_) return nullptr;
    fluid_synth_set_interp_method(e->loading_, -1, FLUID_INTERP_LINEAR);
    AddCancellableReader(e->loading_, e->settings_);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    e->audioSubsystem_ = true;
    // The device opens paused; the first piece starts it.
    e->device_ = OpenDevice(e.get());
    if (e->device_ == 0) return nullptr;
    e->pausedAt_ = Now();
    AudioEngine* engine = e.get();
    if (!StartKeeper(e->keeper_, [engine] { engine->Keep(); }, [engine] { return engine->KeepStep(); }))
        return nullptr;
    e->open_ = true;
    std::lock_guard<std::mutex> guard(currentLock);
    currentEngine = e;
    return e;
}

SDL_AudioDeviceID AudioEngine::OpenDevice(AudioEngine* self) {
    SDL_AudioSpec want{};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DEVICE_FRAMES;
    want.callback = &AudioEngine::Callback;
    want.userdata = self;
    SDL_AudioSpec have{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

AudioEngine::~AudioEngine() { Close(); }

void AudioEngine::Close() {
    // The keeper ends first, after whatever it is doing to the device.
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopKeeper_ = true;
    }
    keeperWake_.notify_all();
    StopKeeper(keeper_);
    // Closing the device waits for a running callback and calls it no more.
    SDL_AudioDeviceID device;
    {
        std::lock_guard<std::mutex> guard(lock_);
        device = device_;
        device_ = 0;
    }
    if (device) SDL_CloseAudioDevice(device);
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioSubsystem_ = false;
    // A SoundFont still loading gives up at its next read; the loader is
    // joined before the settings it reads go.
    cancelLoad_ = true;
    WakeHeldReaders();
    StopLoader(loader_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        open_ = false;
        playing_.clear();
        queue_.clear();
        tails_.Clear();
        if (synth_) delete_fluid_synth(synth_);
        synth_ = nullptr;
        if (loading_) delete_fluid_synth(loading_);
        loading_ = nullptr;
        if (settings_) delete_fluid_settings(settings_);
        settings_ = nullptr;
        if (instruments_ != INSTRUMENTS_READY) instruments_ = INSTRUMENTS_FAILED;
        soundFontPath_.clear();
    }
    instrumentsChanged_.notify_all();
    std::lock_guard<std::mutex> current(currentLock);
    if (currentEngine.lock().get() == this) currentEngine.reset();
}

bool AudioEngine::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return open_;
}

bool AudioEngine::RequestSoundFont() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return false;
    if (instruments_ == INSTRUMENTS_LOADING || instruments_ == INSTRUMENTS_READY) return true;
    if (instruments_ == INSTRUMENTS_FAILED) return false;
    // Whether a file is there is cheap to tell; whether it is a SoundFont
    // only the load can tell. Of the installed places most are empty; those
    // the player named are worth a word.
    std::vector<std::string> candidates;
    for (const SoundFontPlace& place : SoundFontPlaces()) {
        const char* unreadable = UnreadableReason(place.path);
        if (!unreadable)
            candidates.push_back(place.path);
        else if (place.namedByPlayer)
            WarnPassedOver(place.path, unreadable);
    }
    if (candidates.empty()) return false;
    instruments_ = INSTRUMENTS_LOADING;
    if (!StartLoader(loader_, [this, candidates = std::move(candidates)] {
            LoadInstruments(candidates);
        })) {
        instruments_ = INSTRUMENTS_NOT_ASKED;
        return false;
    }
    return instruments_ != INSTRUMENTS_FAILED;
}

// The loader thread: gives the synthesizer the first SoundFont that loads
// and hands it to the output, which starts the pieces waiting for it from
// their beginnings.
void AudioEngine::LoadInstruments(std::vector<std::string> candidates) {
    std::string loaded;
    for (const std::string& path : candidates) {
        if (cancelLoad_) break;
        std::string problem;
        if (LoadSoundFont(loading_, path, cancelLoad_, problem) >= 0) {
            loaded = path;
            break;
        }
        if (!cancelLoad_)
            WarnPassedOver(path, problem.empty() ? "not a SoundFont"
                                                 : "not a SoundFont (" + problem + ")");
    }
    // What the load allocated and freed again would stay resident in this
    // thread's malloc arena for the rest of the game: some megabytes.
    malloc_trim(0);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!loaded.empty() && !cancelLoad_) {
            synth_ = loading_;
            loading_ = nullptr;
            soundFontPath_ = loaded;
            instruments_ = INSTRUMENTS_READY;
            for (Playback& p : playing_) StartPlayback(synth_, p);
        } else {
            instruments_ = INSTRUMENTS_FAILED;
        }
    }
    instrumentsChanged_.notify_all();
}

bool AudioEngine::WaitForSoundFont(double seconds) {
    std::unique_lock<std::mutex> guard(lock_);
    instrumentsChanged_.wait_for(guard, std::chrono::duration<double>(seconds),
                                 [this] { return instruments_ != INSTRUMENTS_LOADING; });
    return instruments_ == INSTRUMENTS_READY;
}

std::string AudioEngine::LoadedSoundFont() {
    std::lock_guard<std::mutex> guard(lock_);
    return soundFontPath_;
}

uint64_t AudioEngine::Play(std::shared_ptr<const MidiSong> song, uint64_t segmentId,
                           uint32_t repeats, PlayMode mode) {
    uint64_t id = PlayLocked(std::move(song), segmentId, repeats, mode);
    // The keeper resumes or reopens the device.
    WakeKeeper();
    return id;
}

uint64_t AudioEngine::PlayLocked(std::shared_ptr<const MidiSong> song, uint64_t segmentId,
                                 uint32_t repeats, PlayMode mode) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return 0;
    reopenFailed_ = false;
    Playback p;
    p.id = nextPlaybackId_++;
    p.segmentId = segmentId;
    p.song = std::move(song);
    p.repeatsLeft = repeats;
    p.secondary = mode == PLAY_SECONDARY;
    auto primary = std::find_if(playing_.begin(), playing_.end(),
                                [](const Playback& q) { return !q.secondary; });
    if (mode == PLAY_PRIMARY_QUEUED && primary != playing_.end()) {
        queue_.push_back(std::move(p));
        return queue_.back().id;
    }
    if (mode != PLAY_SECONDARY && primary != playing_.end()) {
        // A new primary piece takes over from the playing one at once.
        Silence(*primary);
        playing_.erase(primary);
    }
    uint64_t id = p.id;
    Begin(std::move(p));
    paused_ = false;
    return id;
}

// The keeper: sets the device as `paused_` says, closes it once it has been
// paused for CLOSE_AFTER and opens it again when a piece starts. It alone
// calls SDL on the open device, one step at a time, so no two calls race;
// each step is decided under `lock_` and done without it. On a thread of its
// own it waits between its rounds; where there are none, the page's timers
// call each round (KeepStep).
void AudioEngine::Keep() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stopKeeper_) {
        std::chrono::steady_clock::time_point again = KeepDue(guard);
        if (stopKeeper_) break;
        if (again != NOTHING_DUE && !virtualClock)
            keeperWake_.wait_until(guard, again);
        else
            keeperWake_.wait(guard);
    }
}

double AudioEngine::KeepStep() {
    std::unique_lock<std::mutex> guard(lock_);
    std::chrono::steady_clock::time_point again = KeepDue(guard);
    if (stopKeeper_ || again == NOTHING_DUE) return -1;
    return std::max(0.0, std::chrono::duration<double, std::milli>(again - Now()).count());
}

// Does what is due to the device; returns when to look again, NOTHING_DUE
// when only a piece's start or a pause brings more.
std::chrono::steady_clock::time_point AudioEngine::KeepDue(std::unique_lock<std::mutex>& guard) {
    while (!stopKeeper_) {
        if (!device_ && !paused_ && !reopenFailed_) {
            ReopenDevice(guard);
            continue;
        }
        if (device_ && devicePaused_ != paused_) {
            SDL_AudioDeviceID device = device_;
            bool pause = devicePaused_ = paused_;
            guard.unlock();
            SDL_PauseAudioDevice(device, pause ? 1 : 0);
            guard.lock();
            continue;
        }
        std::chrono::steady_clock::time_point closeAt = pausedAt_ + CLOSE_AFTER;
        if (device_ && paused_ && Now() >= closeAt) {
            // Paused, the device calls back no more; a piece that starts
            // now waits at its beginning for the device opened again.
            SDL_AudioDeviceID device = device_;
            device_ = 0;
            devicePaused_ = true;  // as a device opens
            guard.unlock();
            SDL_CloseAudioDevice(device);
            guard.lock();
            continue;
        }
        keeperSettled_ = keeperCalls_;
        keeperSettledChanged_.notify_all();
        return device_ && paused_ ? closeAt : NOTHING_DUE;
    }
    return NOTHING_DUE;
}

// A device that will not open leaves the music silent until the next piece
// tries again.
void AudioEngine::ReopenDevice(std::unique_lock<std::mutex>& guard) {
    guard.unlock();
    bool injected = InjectedFailure(DMUSIC_TEST_REOPEN_DEVICE);
    SDL_AudioDeviceID device = injected ? 0 : OpenDevice(this);
    std::string problem = injected ? "a test's failure" : device ? "" : SDL_GetError();
    guard.lock();
    if (!device) {
        // What was to play is dropped, not held back to sound at once, out
        // of its time, when a later piece opens the device.
        for (const Playback& p : playing_) Silence(p);
        playing_.clear();
        queue_.clear();
        paused_ = true;
        reopenFailed_ = true;
        std::fprintf(stderr, "tidemark: the sound output did not open again (%s); the music is silent\n",
                     problem.c_str());
        return;
    }
    device_ = device;
    devicePaused_ = true;
}

void AudioEngine::WakeKeeper() {
    keeperWake_.notify_one();
    NudgeKeeper();
}

void AudioEngine::SettleKeeper() {
    std::unique_lock<std::mutex> guard(lock_);
    uint64_t call = ++keeperCalls_;
    keeperWake_.notify_one();
    keeperSettledChanged_.wait_for(guard, std::chrono::seconds(30), [&] {
        return keeperSettled_ >= call || stopKeeper_;
    });
}

// Gives the piece its channel block and starts it (once the instruments are
// there, if they are not yet). A secondary piece takes a free block, or that
// of the oldest secondary piece, which stops.
void AudioEngine::Begin(Playback&& p) {
    if (p.secondary) {
        int base = 0;
        for (int block = 1; block < CHANNEL_BLOCKS && !base; ++block) {
            bool used = std::any_of(playing_.begin(), playing_.end(), [&](const Playback& q) {
                return q.channelBase == block * 16;
            });
            if (!used) base = block * 16;
        }
        if (!base) {
            auto oldest = std::find_if(playing_.begin(), playing_.end(),
                                       [](const Playback& q) { return q.secondary; });
            base = oldest->channelBase;
            Silence(*oldest);
            playing_.erase(oldest);
        }
        p.channelBase = base;
    } else {
        p.channelBase = 0;
    }
    fadeLeft_ = -1;
    quietFrames_ = 0;
    if (synth_) StartPlayback(synth_, p);
    playing_.push_back(std::move(p));
}

// A piece that has played to its end leaves; the next queued primary piece
// follows the primary one without a gap.
void AudioEngine::Finish(size_t index) {
    bool wasPrimary = !playing_[index].secondary;
    playing_.erase(playing_.begin() + index);
    if (wasPrimary && !queue_.empty()) {
        Playback next = std::move(queue_.front());
        queue_.pop_front();
        Begin(std::move(next));
    }
}

void AudioEngine::StopWhere(bool (*match)(const Playback&, uint64_t), uint64_t key) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return;
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Playback& q) { return match(q, key); }),
                 queue_.end());
    for (size_t i = 0; i < playing_.size();) {
        if (match(playing_[i], key)) {
            Silence(playing_[i]);
            Finish(i);
        } else {
            ++i;
        }
    }
    if (playing_.empty()) FadeOut();
}

void AudioEngine::Silence(const Playback& p) {
    if (synth_) SilencePlayback(synth_, p);
}

void AudioEngine::StopSegment(uint64_t segmentId) {
    StopWhere([](const Playback& p, uint64_t id) { return p.segmentId == id; }, segmentId);
}

void AudioEngine::StopPlayback(uint64_t playbackId) {
    StopWhere([](const Playback& p, uint64_t id) { return p.id == id; }, playbackId);
}

void AudioEngine::StopAll() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_) return;
    queue_.clear();
    for (const Playback& p : playing_) Silence(p);
    playing_.clear();
    FadeOut();
}

// A stop that leaves nothing playing also silences the reverb's tail: the
// output fades to nothing within FADE_FRAMES and stays silent until a piece
// starts, while the reverb dies away unheard. (With other pieces playing,
// their sound covers the tail.)
void AudioEngine::FadeOut() {
    if (fadeLeft_ < 0) fadeLeft_ = FADE_FRAMES;
}

void AudioEngine::SetMasterTempo(double tempo) {
    std::lock_guard<std::mutex> guard(lock_);
    masterTempo_ = tempo;
}

PlaybackCounts AudioEngine::Counts(uint64_t segmentId) {
    std::lock_guard<std::mutex> guard(lock_);
    PlaybackCounts c;
    for (const Playback& p : playing_) {
        if (p.segmentId != segmentId) continue;
        if (p.secondary)
            ++c.secondary;
        else
            ++c.primary;
    }
    for (const Playback& p : queue_)
        if (p.segmentId == segmentId) ++c.queued;
    return c;
}

int AudioEngine::ActiveVoices() {
    std::lock_guard<std::mutex> guard(lock_);
    return synth_ ? fluid_synth_get_active_voice_count(synth_) : 0;
}

bool AudioEngine::RendersNothing() {
    std::lock_guard<std::mutex> guard(lock_);
    return paused_ || !device_;
}

SDL_AudioStatus AudioEngine::DeviceStatus() {
    // Under the lock the keeper closes no device.
    std::lock_guard<std::mutex> guard(lock_);
    return device_ ? SDL_GetAudioDeviceStatus(device_) : SDL_AUDIO_STOPPED;
}

void AudioEngine::Render(float* out, int frames) {
    bool pause = false;
    while (frames > 0) {
        int n = std::min(frames, RENDER_BLOCK);
        {
            std::lock_guard<std::mutex> guard(lock_);
            bool wasPaused = paused_;
            // Without instruments yet, the pieces wait at their beginnings;
            // paused, the device plays silence and asks for nothing.
            if (synth_ && !paused_) {
                RenderLocked(out, n);
            } else {
                std::memset(out, 0, sizeof(float) * 2 * n);
                if (!synth_ && !paused_ && playing_.empty()) paused_ = true;
            }
            if (paused_ && !wasPaused) {
                pausedAt_ = Now();
                pause = true;
            }
        }
        out += 2 * n;
        frames -= n;
    }
    // The keeper pauses the device.
    if (pause) WakeKeeper();
}

// Renders up to each next event of every piece, so that each event sounds
// at the frame it falls on.
void AudioEngine::RenderLocked(float* out, int frames) {
    while (frames > 0) {
        for (size_t i = 0; i < playing_.size();) {
            if (DispatchDue(synth_, playing_[i]))
                ++i;
            else
                Finish(i);  // a following piece is appended and dispatched in turn
        }
        int step = frames;
        for (const Playback& p : playing_) step = std::min(step, FramesUntilNext(p, masterTempo_));
        if (paused_) {
            std::memset(out, 0, sizeof(float) * 2 * step);
        } else {
            fluid_synth_write_float(synth_, step, out, 0, 2, out, 1, 2);
            synthesized_ += step;
            if (synthesized_ >= nextTailSweep_) {
                tails_.Sweep(synth_, synthesized_);
                nextTailSweep_ = synthesized_ + TAIL_SWEEP_FRAMES;
            }
            FollowSilence(out, step);
        }
        if (fadeLeft_ >= 0) ApplyFade(out, step);
        for (Playback& p : playing_) Advance(p, step, masterTempo_);
        out += 2 * step;
        frames -= step;
    }
}

// Counts how long the synthesizer has been silent with nothing to play
// (before a stop's fade, which hides a reverb tail that still rings), and
// pauses once every tail has died away.
void AudioEngine::FollowSilence(const float* out, int frames) {
    if (!playing_.empty()) return;
    float peak = 0;
    for (int i = 0; i < 2 * frames; ++i) peak = std::max(peak, std::fabs(out[i]));
    if (peak >= SILENT_LEVEL || fluid_synth_get_active_voice_count(synth_) > 0)
        quietFrames_ = 0;
    else
        quietFrames_ += frames;
    if (quietFrames_ < QUIET_FRAMES) return;
    // The synthesizer works in blocks of its own: the rest of the block it
    // is in is rendered now, unheard, so that the next piece's first event
    // falls on a block's start and sounds at its very first frame.
    int block = fluid_synth_get_internal_bufsize(synth_);
    int rest = static_cast<int>((block - synthesized_ % block) % block);
    if (rest) {
        std::vector<float> unheard(2 * static_cast<size_t>(rest));
        fluid_synth_write_float(synth_, rest, unheard.data(), 0, 2, unheard.data(), 1, 2);
        synthesized_ += rest;
    }
    paused_ = true;
}

void AudioEngine::ApplyFade(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        float gain = fadeLeft_ > 0 ? static_cast<float>(fadeLeft_--) / FADE_FRAMES : 0.0f;
        out[2 * i] *= gain;
        out[2 * i + 1] *= gain;
    }
}

void AudioEngine::Callback(void* self, Uint8* stream, int length) {
    float* out = reinterpret_cast<float*>(stream);
    int frames = length / static_cast<int>(2 * sizeof(float));
    if (ManualRender()) {
        std::memset(stream, 0, length);
        return;
    }
    static_cast<AudioEngine*>(self)->Render(out, frames);
}

}  // namespace dmusic

void DmusicTestSetManualRender(bool manual) { dmusic::manualRender = manual; }

std::vector<float> DmusicTestRender(int frames) {
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    if (!e || frames <= 0) return {};
    std::vector<float> out(2 * static_cast<size_t>(frames));
    e->Render(out.data(), frames);
    return out;
}

int DmusicTestOutputRate() { return dmusic::OUTPUT_RATE; }
int DmusicTestDeviceFrames() { return dmusic::DEVICE_FRAMES; }

bool DmusicTestOutputOpen() { return dmusic::AudioEngine::Current() != nullptr; }

std::string DmusicTestLoadedSoundFont() {
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    return e ? e->LoadedSoundFont() : std::string();
}

bool DmusicTestWaitForSoundFont(double seconds) {
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    return e && e->WaitForSoundFont(seconds);
}

bool DmusicTestOutputPaused() {
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    return e && e->RendersNothing();
}

DmusicTestDevice DmusicTestDeviceState() {
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    switch (e ? e->DeviceStatus() : SDL_AUDIO_STOPPED) {
        case SDL_AUDIO_PLAYING: return DMUSIC_TEST_DEVICE_PLAYING;
        case SDL_AUDIO_PAUSED: return DMUSIC_TEST_DEVICE_PAUSED;
        default: return DMUSIC_TEST_DEVICE_CLOSED;
    }
}

void DmusicTestSetVirtualClock(bool on) { dmusic::virtualClock = on; }

void DmusicTestAdvanceClock(double seconds) {
    dmusic::virtualNanoseconds += static_cast<int64_t>(seconds * 1e9);
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    if (e) e->SettleKeeper();
}

int DmusicTestActiveVoices() {
    std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current();
    return e ? e->ActiveVoices() : 0;
}

void DmusicTestSetTailCut(bool on) { dmusic::SetTailCut(on); }
