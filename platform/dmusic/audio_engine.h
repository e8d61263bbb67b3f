// The audio output behind a performance: the SDL audio device, the
// FluidSynth synthesizer it renders, and the pieces playing on it. The
// device's callback runs on SDL's audio thread; every entry here takes the
// engine's lock, for no longer than one short block of rendering. The
// SoundFont is read into the synthesizer on a loader thread of its own,
// since that takes a good part of a second; until the synthesizer has it,
// the output is silent and the pieces wait at their beginnings.
// Once nothing plays and the synthesizer's sound has died away, the device
// is paused and nothing is rendered until the next piece starts. A device
// left paused for long is closed, so that SDL's audio thread ends too; the
// next piece opens it again. A keeper of the engine's own does all of that,
// on a thread of its own (or the page's timers), so that neither the game's
// thread nor the callback waits for it.
#pragma once

#include "faded_tails.h"
#include "midi_file.h"
#include "sequencer.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;

namespace dmusic {

enum PlayMode { PLAY_PRIMARY_NOW, PLAY_PRIMARY_QUEUED, PLAY_SECONDARY };

struct PlaybackCounts {
    int primary = 0;
    int secondary = 0;
    int queued = 0;
};

class AudioEngine {
public:
    // Opens SDL audio at 44.1 kHz stereo and the synthesizer. Null when there
    // is no audio output (or another engine holds it).
    static std::shared_ptr<AudioEngine> Open();
    ~AudioEngine();

    // Ends the synthesis and closes the output; later calls do nothing.
    void Close();
    bool IsOpen() const;

    // Starts loading the instruments, once: the first SoundFont of the
    // search list that loads. False when the list names no file that can be
    // read, or when an earlier load found none that loads.
    bool RequestSoundFont();
    // Waits up to the seconds given for a load under way to end; true when
    // the instruments are there.
    bool WaitForSoundFont(double seconds);
    std::string LoadedSoundFont();

    // Starts a piece; returns its playback's id.
    uint64_t Play(std::shared_ptr<const MidiSong> song, uint64_t segmentId, uint32_t repeats,
                  PlayMode mode);
    // Stop silence at once. A segment's id stops all its playbacks, playing
    // or queued.
    void StopSegment(uint64_t segmentId);
    void StopPlayback(uint64_t playbackId);
    void StopAll();
    void SetMasterTempo(double tempo);

    // Mixes the next frames into out (interleaved stereo floats).
    void Render(float* out, int frames);
    PlaybackCounts Counts(uint64_t segmentId);
    int ActiveVoices();
    // Nothing is rendered: paused, or the device closed.
    bool RendersNothing();
    // SDL_AUDIO_STOPPED while the device is closed.
    SDL_AudioStatus DeviceStatus();
    // Lets the keeper look at the clock again; returns once it has done
    // what was due (test hooks).
    void SettleKeeper();

    // The engine whose output is open, if any (for the test hooks).
    static std::shared_ptr<AudioEngine> Current();

private:
    AudioEngine() = default;
    static void Callback(void* self, Uint8* stream, int length);
    static SDL_AudioDeviceID OpenDevice(AudioEngine* self);
    uint64_t PlayLocked(std::shared_ptr<const MidiSong> song, uint64_t segmentId,
                        uint32_t repeats, PlayMode mode);
    void RenderLocked(float* out, int frames);
    void FollowSilence(const float* out, int frames);
    void Keep();
    double KeepStep();
    std::chrono::steady_clock::time_point KeepDue(std::unique_lock<std::mutex>& guard);
    void WakeKeeper();
    void ReopenDevice(std::unique_lock<std::mutex>& guard);
    void Begin(Playback&& p);
    void Finish(size_t index);
    void FadeOut();
    void ApplyFade(float* out, int frames);
    void StopWhere(bool (*match)(const Playback&, uint64_t), uint64_t key);
    void Silence(const Playback& p);
    void LoadInstruments(std::vector<std::string> candidates);

    enum Instruments { INSTRUMENTS_NOT_ASKED, INSTRUMENTS_LOADING, INSTRUMENTS_READY,
                       INSTRUMENTS_FAILED };

    mutable std::mutex lock_;
    SDL_AudioDeviceID device_ = 0;
    fluid_settings_t* settings_ = nullptr;
    bool audioSubsystem_ = false;
    bool open_ = false;
    // The synthesizer the output renders: null until the loader hands over
    // `loading_` with its SoundFont. Only the loader thread touches
    // `loading_` while it runs.
    fluid_synth_t* synth_ = nullptr;
    fluid_synth_t* loading_ = nullptr;
    Instruments instruments_ = INSTRUMENTS_NOT_ASKED;
    std::string soundFontPath_;
    std::thread loader_;
    std::atomic<bool> cancelLoad_{false};
    std::condition_variable instrumentsChanged_;
    double masterTempo_ = 1.0;
    int fadeLeft_ = -1;     // frames of a stop's fade left; 0: silent; -1: none
    // Nothing plays and every tail has died: the synthesizer is not run and
    // the device is paused until a piece starts.
    bool paused_ = true;
    // The device as the keeper has set it. Between Open and Close only the
    // keeper pauses, resumes, closes and reopens it, each time with `lock_`
    // released, since SDL waits for a running callback, which takes
    // `lock_`. `device_` is 0 from the moment the keeper decides to close it.
    bool devicePaused_ = true;
    std::chrono::steady_clock::time_point pausedAt_;
    bool reopenFailed_ = false;  // until the next piece, no new try
    std::thread keeper_;
    std::condition_variable keeperWake_;
    bool stopKeeper_ = false;
    uint64_t keeperCalls_ = 0;    // SettleKeeper's calls so far
    uint64_t keeperSettled_ = 0;  // the last of them the keeper has answered
    std::condition_variable keeperSettledChanged_;
    int quietFrames_ = 0;   // frames the output has been silent with nothing playing
    int64_t synthesized_ = 0;  // frames the synthesizer has rendered
    int64_t nextTailSweep_ = 0;
    FadedTails tails_;
    uint64_t nextPlaybackId_ = 1;
    std::vector<Playback> playing_;
    std::deque<Playback> queue_;  // primary pieces waiting behind the playing one
};

// While true the device plays silence and only the test hook renders.
bool ManualRender();

}  // namespace dmusic
