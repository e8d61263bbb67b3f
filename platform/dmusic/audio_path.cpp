// The performance's default audio path and the buffer at its end.
#include "dmusic_objects.h"
#include "fault_injection.h"

namespace dmusic {

HRESULT SoundBuffer::QueryInterface(REFIID riid, void** object) {
    return Hand(riid, object, {&IID_IDirectSoundBuffer8});
}

HRESULT AudioPath::QueryInterface(REFIID riid, void** object) {
    return Hand(riid, object, {&IID_IDirectMusicAudioPath8});
}

// The path has one stage with an object in it: its output buffer, number 0.
HRESULT AudioPath::GetObjectInPath(DWORD pChannel, DWORD stage, DWORD buffer, REFGUID objectClass,
                                   DWORD index, REFGUID interfaceId, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (InjectedFailure(DMUSIC_TEST_GET_OBJECT_IN_PATH)) return E_FAIL;
    if (!engine_->IsOpen()) return E_FAIL;
    if (pChannel != DMUS_PCHANNEL_ALL || stage != DMUS_PATH_BUFFER || buffer != 0 || index != 0)
        return E_INVALIDARG;
    if (!IsEqualGUID(objectClass, GUID_NULL) && !IsEqualGUID(objectClass, IID_IDirectSoundBuffer8))
        return E_INVALIDARG;
    SoundBuffer* made = new SoundBuffer(engine_);
    HRESULT hr = made->QueryInterface(interfaceId, object);
    made->Release();
    return hr;
}

}  // namespace dmusic
