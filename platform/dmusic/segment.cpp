// Segments (a loaded piece) and segment states (one play of a piece).
#include <atomic>

#include "dmusic_objects.h"
#include "fault_injection.h"

namespace dmusic {

namespace {
std::atomic<uint64_t> nextSegmentId{1};

// The output a Download or Unload names: a performance or an audio path.
std::shared_ptr<AudioEngine> TargetEngine(IUnknown* target) {
    if (Performance* p = AsPerformance(target)) return p->Engine();
    if (AudioPath* a = AsAudioPath(target)) return a->Engine();
    return nullptr;
}
}  // namespace

Segment::Segment(std::shared_ptr<const MidiSong> song, std::string path)
    : id_(nextSegmentId++), song_(std::move(song)), path_(std::move(path)) {}

HRESULT Segment::QueryInterface(REFIID riid, void** object) {
    return Hand(riid, object, {&IID_IDirectMusicSegment8});
}

HRESULT Segment::SetParam(REFGUID type, DWORD, DWORD, MUSIC_TIME, void*) {
    if (InjectedFailure(DMUSIC_TEST_SET_PARAM)) return E_FAIL;
    if (!IsEqualGUID(type, GUID_StandardMIDIFile)) return E_INVALIDARG;
    standardMidi_ = true;
    return S_OK;
}

HRESULT Segment::Download(IUnknown* audioPath) {
    if (InjectedFailure(DMUSIC_TEST_DOWNLOAD)) return E_FAIL;
    std::shared_ptr<AudioEngine> engine = TargetEngine(audioPath);
    if (!engine || !engine->IsOpen()) return E_FAIL;
    // The instruments are the SoundFont's; without one there is nothing to
    // play the piece with. It loads off the caller's thread: a piece played
    // before it is there starts once it is.
    if (!engine->RequestSoundFont()) return E_FAIL;
    downloaded_ = true;
    return S_OK;
}

HRESULT Segment::Unload(IUnknown* audioPath) {
    std::shared_ptr<AudioEngine> engine = TargetEngine(audioPath);
    if (!engine || !engine->IsOpen()) return E_FAIL;
    // Without its instruments the piece cannot go on: its plays end here.
    engine->StopSegment(id_);
    if (!downloaded_) return E_FAIL;
    downloaded_ = false;
    return S_OK;
}

HRESULT Segment::SetRepeats(DWORD repeats) {
    repeats_ = repeats;
    return S_OK;
}

HRESULT SegmentState::QueryInterface(REFIID riid, void** object) {
    return Hand(riid, object, {&IID_IDirectMusicSegmentState, &IID_IDirectMusicSegmentState8});
}

Performance* AsPerformance(IUnknown* object) { return dynamic_cast<Performance*>(object); }
AudioPath* AsAudioPath(IUnknown* object) { return dynamic_cast<AudioPath*>(object); }
Segment* AsSegment(IUnknown* object) { return dynamic_cast<Segment*>(object); }
SegmentState* AsSegmentState(IUnknown* object) { return dynamic_cast<SegmentState*>(object); }

}  // namespace dmusic

DmusicTestSegmentInfo DmusicTestSegment(IDirectMusicSegment8* segment) {
    DmusicTestSegmentInfo info{};
    dmusic::Segment* s = dmusic::AsSegment(segment);
    if (!s) return info;
    info.path = s->Path();
    info.standardMidi = s->StandardMidi();
    info.downloaded = s->Downloaded();
    info.repeats = s->Repeats();
    if (std::shared_ptr<dmusic::AudioEngine> e = dmusic::AudioEngine::Current()) {
        dmusic::PlaybackCounts c = e->Counts(s->Id());
        info.playingPrimary = c.primary;
        info.playingSecondary = c.secondary;
        info.queued = c.queued;
    }
    return info;
}
