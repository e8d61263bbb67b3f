/*
 * Checks how the COM-style music objects are created, counted and freed, and how a single
 * performance at a time holds the audio output. A test starts COM itself, creates a performance,
 * initializes it and goes through its default audio path to a sound buffer; each step needs the
 * one before it. The fixture compares the live-object counts with zero before and after every
 * test, so a reference left unreleased fails the test that leaked it and then stops the next one
 * in SetUp.
 */
#include <dmusic_test.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Takes one snapshot and compares its counts with zero, so a single leaked reference of these
// kinds is enough to make it false.
bool NoObjectsLive() {
    DmusicTestLiveObjects l = DmusicTestLive();
    return l.loaders == 0 && l.performances == 0 && l.audioPaths == 0 && l.soundBuffers == 0 &&
           l.segments == 0 && l.segmentStates == 0;
}

// The caller owns the one reference returned. Fatal assertions need a void function, so a failed
// creation is only recorded here and the test goes on with a null pointer. COM must be started
// first.
IDirectMusicPerformance8* NewPerformance() {
    IDirectMusicPerformance8* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicPerformance8, (void**)&p),
              S_OK);
    return p;
}

// Hands back the raw result because several tests expect this same call to fail: on a second call,
// after CloseDown, or while another performance has the output.
HRESULT Init(IDirectMusicPerformance8* p) {
    return p->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_SHARED_STEREOPLUSREVERB, 64,
                        DMUS_AUDIOF_ALL, nullptr);
}

// Leaves starting COM to each test, since one of them checks what happens before it is started.
// TearDown undoes however many starts are still counted, so tests need no CoUninitialize of their
// own.
class ComObjects : public ::testing::Test {
protected:
    void SetUp() override {
        DmusicTestClearFailures();
        DmusicTestSetManualRender(true);
        // Fatal, because counts left over from an earlier test would make every later count in
        // this one wrong.
        ASSERT_TRUE(NoObjectsLive());
    }
    void TearDown() override {
        while (DmusicTestComDepth() > 0) CoUninitialize();
        DmusicTestSetManualRender(false);
        EXPECT_TRUE(NoObjectsLive());
        EXPECT_FALSE(DmusicTestOutputOpen());
    }
};

}  // namespace

TEST_F(ComObjects, CreationNeedsComAndAKnownClassAndInterface) {
    // A non-null start value shows that the failing call itself clears the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicLoader8, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // already started: counted once more
    EXPECT_EQ(DmusicTestComDepth(), 2);

    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicSegment, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicSegment8, &object),
              REGDB_E_CLASSNOTREG);
    // Any non-null outer object will do, as the call is expected to refuse aggregation.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&object);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, outer, CLSCTX_INPROC,
                               IID_IDirectMusicLoader8, &object),
              CLASS_E_NOAGGREGATION);
    // Asking a class for an interface it lacks makes nothing that stays alive.
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicPerformance8, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(NoObjectsLive());

    CoUninitialize();
    CoUninitialize();
    // Two starts were counted, the S_FALSE one included, so two stops are needed to get back to 0.
    EXPECT_EQ(DmusicTestComDepth(), 0);
}

TEST_F(ComObjects, ReferencesCountAndTheLastReleaseFrees) {
    ASSERT_GE(CoInitialize(nullptr), 0);
    IDirectMusicLoader8* loader = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicLoader8, (void**)&loader),
              S_OK);
    IUnknown* same = nullptr;
    ASSERT_EQ(loader->QueryInterface(IID_IUnknown, (void**)&same), S_OK);
    // COM identity: asking for IUnknown gives the same object, not a second one, and adds a
    // reference that must be released.
    EXPECT_EQ(static_cast<IUnknown*>(loader), same);
    void* none = nullptr;
    EXPECT_EQ(loader->QueryInterface(IID_IDirectMusicSegment8, &none), E_NOINTERFACE);
    // Creation gave 1, the IUnknown query made it 2 and AddRef makes it 3. The refused segment
    // query in between added nothing.
    EXPECT_EQ(loader->AddRef(), 3u);
    EXPECT_EQ(loader->Release(), 2u);
    EXPECT_EQ(same->Release(), 1u);
    // One reference is left, so the loader still counts as live; the release below takes it to 0
    // and frees it.
    EXPECT_EQ(DmusicTestLive().loaders, 1);
    EXPECT_EQ(loader->Release(), 0u);
    EXPECT_EQ(DmusicTestLive().loaders, 0);
}

TEST_F(ComObjects, InitAudioOpensTheOneOutputAndItsPathEndsInABuffer) {
    ASSERT_GE(CoInitialize(nullptr), 0);
    IDirectMusicPerformance8* p = NewPerformance();
    IDirectMusicAudioPath8* path = nullptr;
    EXPECT_TRUE(FAILED(p->GetDefaultAudioPath(&path)));  // no output yet
    // A refused path type must leave the performance usable: the Init that follows still has to
    // succeed.
    EXPECT_EQ(p->InitAudio(nullptr, nullptr, nullptr, 7, 64, DMUS_AUDIOF_ALL, nullptr),
              E_INVALIDARG);
    ASSERT_EQ(Init(p), S_OK);
    EXPECT_TRUE(DmusicTestOutputOpen());
    EXPECT_TRUE(FAILED(Init(p)));

    // A second performance finds the output taken.
    IDirectMusicPerformance8* other = NewPerformance();
    EXPECT_TRUE(FAILED(Init(other)));
    other->Release();

    ASSERT_EQ(p->GetDefaultAudioPath(&path), S_OK);
    IDirectSoundBuffer8* buffer = nullptr;
    // These two calls each get one argument wrong, first the stage and then the buffer index (1,
    // where only 0 exists), and neither may write to the pointer.
    EXPECT_TRUE(FAILED(path->GetObjectInPath(DMUS_PCHANNEL_ALL, 0x1000, 0, GUID_NULL, 0,
                                             IID_IDirectSoundBuffer8, (void**)&buffer)));
    EXPECT_TRUE(FAILED(path->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 1, GUID_NULL, 0,
                                             IID_IDirectSoundBuffer8, (void**)&buffer)));
    EXPECT_EQ(buffer, nullptr);
    ASSERT_EQ(path->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                    IID_IDirectSoundBuffer8, (void**)&buffer),
              S_OK);
    // Exactly one buffer is live, so the two refused lookups left none behind.
    EXPECT_EQ(DmusicTestLive().soundBuffers, 1);

    // After CloseDown the output is gone, and so is the path's buffer.
    EXPECT_EQ(p->CloseDown(), S_OK);
    // The path and buffer references are still held here: CloseDown closes the output without
    // waiting for them, yet they must still be released below or TearDown finds them live.
    EXPECT_FALSE(DmusicTestOutputOpen());
    IDirectSoundBuffer8* late = nullptr;
    EXPECT_TRUE(FAILED(path->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                             IID_IDirectSoundBuffer8, (void**)&late)));
    EXPECT_TRUE(FAILED(Init(p)));  // closed down for good
    buffer->Release();
    path->Release();
    p->Release();
}

TEST_F(ComObjects, ReleasingAPerformanceClosesItsOutput) {
    ASSERT_GE(CoInitialize(nullptr), 0);
    IDirectMusicPerformance8* p = NewPerformance();
    ASSERT_EQ(Init(p), S_OK);
    // No CloseDown comes first: the last release has to close the output by itself.
    p->Release();
    EXPECT_FALSE(DmusicTestOutputOpen());
    // The output can be opened again.
    p = NewPerformance();
    EXPECT_EQ(Init(p), S_OK);
    p->Release();
}

TEST_F(ComObjects, InitAudioFailsWithoutAnAudioOutput) {
    ASSERT_GE(CoInitialize(nullptr), 0);
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the setenv below may invalidate the string that getenv pointed to.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    IDirectMusicPerformance8* p = NewPerformance();
    EXPECT_TRUE(FAILED(Init(p)));
    // Put back before the remaining checks, since the environment belongs to the whole process and
    // later tests need an output that opens. A variable that was unset is removed, not set to an
    // empty string.
    if (was)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(DmusicTestOutputOpen());
    IDirectMusicAudioPath8* path = nullptr;
    EXPECT_TRUE(FAILED(p->GetDefaultAudioPath(&path)));
    p->Release();
}

TEST_F(ComObjects, MasterTempoTakesOneFloatInItsRange) {
    ASSERT_GE(CoInitialize(nullptr), 0);
    IDirectMusicPerformance8* p = NewPerformance();
    ASSERT_EQ(Init(p), S_OK);
    float tempo = 1.0f;
    EXPECT_EQ(p->SetGlobalParam(GUID_PerfMasterTempo, &tempo, sizeof tempo), S_OK);
    // The value is valid but its size is that of a double, so the size check alone must refuse it.
    double wide = 1.0;
    EXPECT_TRUE(FAILED(p->SetGlobalParam(GUID_PerfMasterTempo, &wide, sizeof wide)));
    for (float bad : {0.0f, -1.0f, 1000.0f}) {
        tempo = bad;
        EXPECT_TRUE(FAILED(p->SetGlobalParam(GUID_PerfMasterTempo, &tempo, sizeof tempo))) << bad;
    }
    EXPECT_TRUE(FAILED(p->SetGlobalParam(GUID_StandardMIDIFile, &tempo, sizeof tempo)));
    p->Release();
}

TEST_F(ComObjects, EachInjectedFailureFailsItsCall) {
    ASSERT_GE(CoInitialize(nullptr), 0);
    DmusicTestFail(DMUSIC_TEST_CO_INITIALIZE, true);
    EXPECT_EQ(CoInitialize(nullptr), E_FAIL);
    // The failed start is not counted: the depth is still the 1 from the start above.
    EXPECT_EQ(DmusicTestComDepth(), 1);
    void* object = nullptr;
    DmusicTestFail(DMUSIC_TEST_CREATE_LOADER, true);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicLoader8, &object),
              E_FAIL);
    DmusicTestFail(DMUSIC_TEST_CREATE_PERFORMANCE, true);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                               IID_IDirectMusicPerformance8, &object),
              E_FAIL);
    EXPECT_TRUE(NoObjectsLive());
    DmusicTestClearFailures();

    IDirectMusicPerformance8* p = NewPerformance();
    DmusicTestFail(DMUSIC_TEST_INIT_AUDIO, true);
    // An injected failure does not close the performance for good, as CloseDown does: once it is
    // switched off, the same object initializes.
    EXPECT_EQ(Init(p), E_FAIL);
    EXPECT_FALSE(DmusicTestOutputOpen());
    DmusicTestFail(DMUSIC_TEST_INIT_AUDIO, false);
    ASSERT_EQ(Init(p), S_OK);
    IDirectMusicAudioPath8* path = nullptr;
    DmusicTestFail(DMUSIC_TEST_GET_DEFAULT_AUDIO_PATH, true);
    EXPECT_EQ(p->GetDefaultAudioPath(&path), E_FAIL);
    DmusicTestFail(DMUSIC_TEST_GET_DEFAULT_AUDIO_PATH, false);
    ASSERT_EQ(p->GetDefaultAudioPath(&path), S_OK);
    DmusicTestFail(DMUSIC_TEST_GET_OBJECT_IN_PATH, true);
    EXPECT_EQ(path->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL, 0,
                                    IID_IDirectSoundBuffer8, &object),
              E_FAIL);
    // The failed lookup must not leave a buffer behind that nobody holds a pointer to.
    EXPECT_EQ(DmusicTestLive().soundBuffers, 0);
    DmusicTestClearFailures();
    path->Release();
    p->Release();
}
