// The audio output behind a performance: the SDL audio device, the
// FluidSynth synthesizer it renders, and the pieces playing on it. The
// device's callback runs on SDL's audio thread; every entry here takes the
// engine's lock, for no longer than one short block of rendering.
#pragma once

#include "midi_file.h"
#include "sequencer.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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

    // Loads the first SoundFont of the search list that loads, once.
    bool EnsureSoundFont();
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

    // The engine whose output is open, if any (for the test hooks).
    static std::shared_ptr<AudioEngine> Current();

private:
    AudioEngine() = default;
    static void Callback(void* self, Uint8* stream, int length);
    void RenderLocked(float* out, int frames);
    void Begin(Playback&& p);
    void Finish(size_t index);
    void FadeOut();
    void ApplyFade(float* out, int frames);
    void StopWhere(bool (*match)(const Playback&, uint64_t), uint64_t key);

    std::mutex lock_;
    SDL_AudioDeviceID device_ = 0;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    bool audioSubsystem_ = false;
    int soundFont_ = -1;
    std::string soundFontPath_;
    double masterTempo_ = 1.0;
    int fadeLeft_ = -1;     // frames of a stop's fade left; 0: silent; -1: none
    long idleFrames_ = 0;   // frames rendered since the last piece ended
    uint64_t nextPlaybackId_ = 1;
    std::vector<Playback> playing_;
    std::deque<Playback> queue_;  // primary pieces waiting behind the playing one
};

// The SoundFont search list.
std::vector<std::string>& SoundFontPaths();
// While true the device plays silence and only the test hook renders.
bool ManualRender();

}  // namespace dmusic
