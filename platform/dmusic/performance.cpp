// The performance: opens the output, plays, stops and closes down.
#include <cstring>

#include "dmusic_objects.h"
#include "fault_injection.h"

namespace dmusic {

IUnknown* NewPerformance() { return new Performance(); }

// Closing twice does no harm, so this also covers a performance that was closed explicitly.
Performance::~Performance() { CloseDown(); }

HRESULT Performance::QueryInterface(REFIID riid, void** object) {
    return Hand(riid, object, {&IID_IDirectMusicPerformance8});
}

HRESULT Performance::InitAudio(IDirectMusic** directMusic, IDirectSound** directSound, HWND,
                               DWORD defaultPathType, DWORD pChannelCount, DWORD,
                               DMUS_AUDIOPARAMS*) {
    if (InjectedFailure(DMUSIC_TEST_INIT_AUDIO)) return E_FAIL;
    // Neither DirectMusic nor DirectSound objects are handed out here.
    if (directMusic || directSound) return E_INVALIDARG;
    // A performance opens its output once: after an open one has been closed, this fails for good.
    if (engine_ || closedDown_) return E_FAIL;
    if (defaultPathType != DMUS_APATH_SHARED_STEREOPLUSREVERB || pChannelCount == 0)
        return E_INVALIDARG;
    std::shared_ptr<AudioEngine> engine = AudioEngine::Open();
    if (!engine) return E_FAIL;
    engine_ = engine;
    // The tempo may have been set before there was an engine; it was kept in masterTempo_ and is
    // applied now.
    engine_->SetMasterTempo(masterTempo_);
    return S_OK;
}

HRESULT Performance::GetDefaultAudioPath(IDirectMusicAudioPath8** audioPath) {
    if (!audioPath) return E_POINTER;
    *audioPath = nullptr;
    if (InjectedFailure(DMUSIC_TEST_GET_DEFAULT_AUDIO_PATH)) return E_FAIL;
    if (!engine_) return E_FAIL;
    // Made when first asked for; the performance keeps one reference.
    if (!defaultPath_) defaultPath_ = new AudioPath(engine_);
    // This reference is the caller's to release; the performance's own goes in CloseDown.
    defaultPath_->AddRef();
    *audioPath = defaultPath_;
    return S_OK;
}

HRESULT Performance::PlaySegmentEx(IUnknown* source, WCHAR*, IUnknown*, DWORD flags, int64_t,
                                   IDirectMusicSegmentState** segmentState, IUnknown*,
                                   IUnknown* audioPath) {
    if (segmentState) *segmentState = nullptr;
    if (InjectedFailure(DMUSIC_TEST_PLAY_SEGMENT)) return E_FAIL;
    Segment* segment = AsSegment(source);
    if (!segment) return E_INVALIDARG;
    if (!engine_) return E_FAIL;
    // A null path is accepted, but a given one must belong to this performance's engine.
    if (audioPath && (!AsAudioPath(audioPath) || AsAudioPath(audioPath)->Engine() != engine_))
        return E_INVALIDARG;
    // Secondary wins when both flags are set; with neither, the piece starts as the primary one at
    // once.
    PlayMode mode = (flags & DMUS_SEGF_SECONDARY) ? PLAY_SECONDARY
                    : (flags & DMUS_SEGF_QUEUE)   ? PLAY_PRIMARY_QUEUED
                                                  : PLAY_PRIMARY_NOW;
    // An id of 0 means that the play was refused.
    uint64_t id = engine_->Play(segment->Song(), segment->Id(), segment->Repeats(), mode);
    if (!id) return E_FAIL;
    // The state holds just the id, so a caller who passes no pointer loses only the handle for
    // stopping this one play.
    if (segmentState) *segmentState = new SegmentState(id);
    return S_OK;
}

HRESULT Performance::StopEx(IUnknown* objectToStop, int64_t, DWORD) {
    if (!engine_) return E_FAIL;
    if (!objectToStop) {
        engine_->StopAll();
    } else if (Segment* segment = AsSegment(objectToStop)) {
        engine_->StopSegment(segment->Id());
    } else if (SegmentState* state = AsSegmentState(objectToStop)) {
        engine_->StopPlayback(state->PlaybackId());
    } else if (AsAudioPath(objectToStop) && AsAudioPath(objectToStop) == defaultPath_) {
        // The null test before the comparison matters: while no default path exists, an object of
        // a foreign type would otherwise compare equal to it, null to null, and stop everything.
        engine_->StopAll();  // everything plays on the one path
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT Performance::Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState8* segmentState,
                          MUSIC_TIME, DWORD) {
    if (!engine_) return E_FAIL;
    if (!segment && !segmentState) engine_->StopAll();
    // A null argument casts to null and is passed over; when both are given, the segment's plays
    // and the single play are both stopped.
    if (Segment* s = AsSegment(segment)) engine_->StopSegment(s->Id());
    if (SegmentState* s = AsSegmentState(segmentState)) engine_->StopPlayback(s->PlaybackId());
    return S_OK;
}

HRESULT Performance::SetGlobalParam(REFGUID type, void* param, DWORD size) {
    if (!IsEqualGUID(type, GUID_PerfMasterTempo)) return E_INVALIDARG;
    if (!param || size != sizeof(float)) return E_INVALIDARG;
    float tempo;
    std::memcpy(&tempo, param, sizeof tempo);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(tempo >= DMUS_MASTERTEMPO_MIN && tempo <= DMUS_MASTERTEMPO_MAX)) return E_INVALIDARG;
    masterTempo_ = tempo;
    if (engine_) engine_->SetMasterTempo(tempo);
    return S_OK;
}

HRESULT Performance::CloseDown() {
    if (defaultPath_) defaultPath_->Release();
    defaultPath_ = nullptr;
    if (engine_) {
        engine_->Close();
        // Set only when an engine was open, so a CloseDown before InitAudio does not prevent
        // opening later.
        closedDown_ = true;
    }
    engine_ = nullptr;
    return S_OK;
}

}  // namespace dmusic
