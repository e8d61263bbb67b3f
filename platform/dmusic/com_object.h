// Reference counting shared by the stand-in's COM objects, and the counts of
// live objects that the test hooks read.
#pragma once

#include <windows.h>

#include <atomic>
#include <initializer_list>

namespace dmusic {

enum LiveKind {
    LIVE_LOADER,
    LIVE_PERFORMANCE,
    LIVE_AUDIO_PATH,
    LIVE_SOUND_BUFFER,
    LIVE_SEGMENT,
    LIVE_SEGMENT_STATE,
    LIVE_KIND_COUNT
};

std::atomic<int>& LiveCount(LiveKind kind);

// An object behind the interface I, alive while it has references; the last
// Release frees it.
template <class I, LiveKind K>
class ComObject : public I {
public:
    ComObject() { ++LiveCount(K); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~ComObject() override { --LiveCount(K); }

    // Hands out this object as the interface asked for, when it is one of the
    // given ones (or IUnknown).
    HRESULT Hand(REFIID asked, void** object, std::initializer_list<const IID*> offered) {
        if (!object) return E_POINTER;
        *object = nullptr;
        bool known = IsEqualGUID(asked, IID_IUnknown);
        for (const IID* id : offered) known = known || IsEqualGUID(asked, *id);
        if (!known) return E_NOINTERFACE;
        AddRef();
        *object = static_cast<I*>(this);
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace dmusic
