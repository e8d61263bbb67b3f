// The stand-in's DirectMusic objects.
#pragma once

#include <dmusici.h>

#include "audio_engine.h"
#include "com_object.h"
#include "midi_file.h"

#include <memory>
#include <string>

namespace dmusic {

// The caller owns the reference the new object starts with: CoCreateInstance gives it up once
// QueryInterface has added one for its own caller.
IUnknown* NewLoader();
IUnknown* NewPerformance();

class Loader final : public ComObject<IDirectMusicLoader8, LIVE_LOADER> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT SetSearchDirectory(REFGUID objectClass, WCHAR* path, BOOL clear) override;
    HRESULT LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                               void** object) override;

private:
    std::string searchDirectory_;  // UTF-8, empty until set
};

// The output's buffer: it stands for an open output, and nothing more.
class SoundBuffer final : public ComObject<IDirectSoundBuffer8, LIVE_SOUND_BUFFER> {
public:
    // Sharing the engine keeps the object in memory but not its output open: after Close the
    // pointer is still valid while IsOpen is false.
    explicit SoundBuffer(std::shared_ptr<AudioEngine> engine) : engine_(std::move(engine)) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;

private:
    std::shared_ptr<AudioEngine> engine_;
};

// A path can outlive its output. Once the engine is closed, GetObjectInPath returns E_FAIL, though
// the path itself stays valid until its last Release.
class AudioPath final : public ComObject<IDirectMusicAudioPath8, LIVE_AUDIO_PATH> {
public:
    explicit AudioPath(std::shared_ptr<AudioEngine> engine) : engine_(std::move(engine)) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    // Each success makes a new SoundBuffer whose only reference is the caller's, so two calls give
    // two objects, both sharing this path's engine.
    HRESULT GetObjectInPath(DWORD pChannel, DWORD stage, DWORD buffer, REFGUID objectClass,
                            DWORD index, REFGUID interfaceId, void** object) override;
    // The reference is to the path's own member; copy the shared_ptr to keep the engine beyond the
    // path's life.
    const std::shared_ptr<AudioEngine>& Engine() const { return engine_; }

private:
    std::shared_ptr<AudioEngine> engine_;
};

class Performance final : public ComObject<IDirectMusicPerformance8, LIVE_PERFORMANCE> {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT InitAudio(IDirectMusic** directMusic, IDirectSound** directSound, HWND window,
                      DWORD defaultPathType, DWORD pChannelCount, DWORD flags,
                      DMUS_AUDIOPARAMS* params) override;
    HRESULT GetDefaultAudioPath(IDirectMusicAudioPath8** audioPath) override;
    HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition, DWORD flags,
                          int64_t startTime, IDirectMusicSegmentState** segmentState,
                          IUnknown* from, IUnknown* audioPath) override;
    HRESULT StopEx(IUnknown* objectToStop, int64_t stopTime, DWORD flags) override;
    HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState8* segmentState,
                 MUSIC_TIME time, DWORD flags) override;
    HRESULT SetGlobalParam(REFGUID type, void* param, DWORD size) override;
    HRESULT CloseDown() override;

    // The open output, or null before InitAudio and after CloseDown.
    const std::shared_ptr<AudioEngine>& Engine() const { return engine_; }

protected:
    // Protected, so that outside code cannot delete a performance; it ends through the last
    // Release.
    ~Performance() override;

private:
    std::shared_ptr<AudioEngine> engine_;
    // Unlike engine_, this raw pointer counts nothing by itself: the path stays alive only through
    // the reference it was created with or an explicit AddRef, and each needs its own Release.
    AudioPath* defaultPath_ = nullptr;
    // Exists from construction on, while the engine, which has a master tempo of its own, is there
    // only between InitAudio and CloseDown.
    float masterTempo_ = 1.0f;
    // A null engine_ means either not yet opened or already closed; this flag tells the two apart.
    bool closedDown_ = false;
};

class Segment final : public ComObject<IDirectMusicSegment8, LIVE_SEGMENT> {
public:
    // The song is shared and const, the form in which AudioEngine::Play takes it, so a piece can
    // be started without copying its notes.
    Segment(std::shared_ptr<const MidiSong> song, std::string path);
    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT SetParam(REFGUID type, DWORD groupBits, DWORD index, MUSIC_TIME time,
                     void* param) override;
    HRESULT Download(IUnknown* audioPath) override;
    HRESULT Unload(IUnknown* audioPath) override;
    HRESULT SetRepeats(DWORD repeats) override;

    // The engine knows a segment by this number, not by pointer. One id can cover several
    // playbacks at once, and StopSegment ends them all, queued ones included.
    uint64_t Id() const { return id_; }
    const std::shared_ptr<const MidiSong>& Song() const { return song_; }
    DWORD Repeats() const { return repeats_; }
    const std::string& Path() const { return path_; }
    bool StandardMidi() const { return standardMidi_; }
    bool Downloaded() const { return downloaded_; }

private:
    // Has no default, unlike the repeats and flags below, so the constructor has to set it.
    uint64_t id_;
    std::shared_ptr<const MidiSong> song_;
    std::string path_;
    DWORD repeats_ = 0;
    bool standardMidi_ = false;
    bool downloaded_ = false;
};

// Stands for one playback, where a Segment's id covers all of its own. It holds just the number,
// so it keeps neither the engine nor the song alive and may outlast the sound.
class SegmentState final : public ComObject<IDirectMusicSegmentState8, LIVE_SEGMENT_STATE> {
public:
    explicit SegmentState(uint64_t playbackId) : playbackId_(playbackId) {}
    HRESULT QueryInterface(REFIID riid, void** object) override;
    uint64_t PlaybackId() const { return playbackId_; }

private:
    uint64_t playbackId_;
};

// The stand-in's own object behind an interface pointer, or null when the
// pointer is not one of its objects of that kind.
Performance* AsPerformance(IUnknown* object);
AudioPath* AsAudioPath(IUnknown* object);
// Gives access to what the COM interface lacks, such as Id and Song. Test the result for null
// before use, since callers may pass in any IUnknown.
Segment* AsSegment(IUnknown* object);
SegmentState* AsSegmentState(IUnknown* object);

}  // namespace dmusic
