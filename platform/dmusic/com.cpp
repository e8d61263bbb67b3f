// COM start and end, and the creation of the DirectMusic objects.
#include <objbase.h>

#include "com_object.h"
#include "dmusic_objects.h"
#include "fault_injection.h"

namespace {
// One count for the whole process, not one per thread; while it is 0, CoCreateInstance creates
// nothing.
int comDepth = 0;
}

HRESULT CoInitialize(LPVOID) {
    if (dmusic::InjectedFailure(DMUSIC_TEST_CO_INITIALIZE)) return E_FAIL;
    // The depth before the call picks the result: 0 gives S_OK, 1 gives S_FALSE and leaves 2. An
    // injected failure returns earlier and leaves no call to match.
    return comDepth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // Without the check an extra call would leave -1; the next CoInitialize would then return
    // S_FALSE and bring the depth only to 0.
    if (comDepth > 0) --comDepth;
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                         LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (comDepth == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!(context & CLSCTX_INPROC)) return REGDB_E_CLASSNOTREG;
    IUnknown* made = nullptr;
    if (IsEqualGUID(classId, CLSID_DirectMusicLoader)) {
        if (dmusic::InjectedFailure(DMUSIC_TEST_CREATE_LOADER)) return E_FAIL;
        made = dmusic::NewLoader();
    } else if (IsEqualGUID(classId, CLSID_DirectMusicPerformance)) {
        if (dmusic::InjectedFailure(DMUSIC_TEST_CREATE_PERFORMANCE)) return E_FAIL;
        made = dmusic::NewPerformance();
    } else {
        return REGDB_E_CLASSNOTREG;
    }
    HRESULT hr = made->QueryInterface(interfaceId, object);
    // The object starts with one reference and QueryInterface adds the caller's, so 1 is left.
    // When the interface is refused, this drops the only reference and frees the object.
    made->Release();
    return hr;
}

int DmusicTestComDepth() { return comDepth; }

namespace dmusic {

namespace {
// Read on the output's own threads too.
std::atomic<bool> failing[DMUSIC_TEST_STEP_COUNT];
}

bool InjectedFailure(DmusicTestStep step) { return failing[step]; }

std::atomic<int>& LiveCount(LiveKind kind) {
    static std::atomic<int> counts[LIVE_KIND_COUNT];
    return counts[kind];
}

}  // namespace dmusic

void DmusicTestFail(DmusicTestStep step, bool fail) {
    if (step >= 0 && step < DMUSIC_TEST_STEP_COUNT) dmusic::failing[step] = fail;
}

void DmusicTestClearFailures() {
    for (std::atomic<bool>& f : dmusic::failing) f = false;
}

DmusicTestLiveObjects DmusicTestLive() {
    using namespace dmusic;
    // The order must match the struct's fields. Each count is read on its own, so together they
    // are no single snapshot.
    return {LiveCount(LIVE_LOADER), LiveCount(LIVE_PERFORMANCE), LiveCount(LIVE_AUDIO_PATH),
            LiveCount(LIVE_SOUND_BUFFER), LiveCount(LIVE_SEGMENT), LiveCount(LIVE_SEGMENT_STATE)};
}
