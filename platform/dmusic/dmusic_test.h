// Test hooks of the COM and DirectMusic stand-in. Tests, benchmarks and test
// tools only: the program never calls these.
#pragma once

#include <dmusici.h>

#include <string>
#include <vector>

// Calls that can be made to fail, one switch each; a failing call returns
// E_FAIL and changes nothing.
enum DmusicTestStep {
    DMUSIC_TEST_CO_INITIALIZE,
    DMUSIC_TEST_CREATE_LOADER,       // CoCreateInstance of CLSID_DirectMusicLoader
    DMUSIC_TEST_CREATE_PERFORMANCE,  // CoCreateInstance of CLSID_DirectMusicPerformance
    DMUSIC_TEST_INIT_AUDIO,
    DMUSIC_TEST_GET_DEFAULT_AUDIO_PATH,
    DMUSIC_TEST_GET_OBJECT_IN_PATH,
    DMUSIC_TEST_SET_SEARCH_DIRECTORY,
    DMUSIC_TEST_LOAD_OBJECT_FROM_FILE,
    DMUSIC_TEST_SET_PARAM,
    DMUSIC_TEST_DOWNLOAD,
    DMUSIC_TEST_PLAY_SEGMENT,
    DMUSIC_TEST_REOPEN_DEVICE,       // the audio device opened again after a long silence
    DMUSIC_TEST_STEP_COUNT
};
void DmusicTestFail(DmusicTestStep step, bool fail);
void DmusicTestClearFailures();

// Objects alive now, of each kind.
struct DmusicTestLiveObjects {
    int loaders;
    int performances;
    int audioPaths;
    int soundBuffers;
    int segments;
    int segmentStates;
};
DmusicTestLiveObjects DmusicTestLive();
// CoInitialize calls not yet matched by CoUninitialize.
int DmusicTestComDepth();

// The places a SoundFont is looked for, in order (the first that loads is
// used): those named in SDL_SOUNDFONTS as it is now, then the installed ones.
std::vector<std::string> DmusicTestDefaultSoundFontPaths();
// Outputs look in these places alone, and read no environment, until the
// default places are wanted again. An empty list means there is none.
void DmusicTestSetSoundFontPaths(const std::vector<std::string>& paths);
// Each output looks in the default places again, as they are when it asks
// for its instruments.
void DmusicTestUseDefaultSoundFontPaths();
// The SoundFont the open output has loaded, empty when none yet.
std::string DmusicTestLoadedSoundFont();
// The first Download starts loading the SoundFont on a thread of its own.
// Waits up to the seconds given for that load to end; true when the open
// output has its instruments.
bool DmusicTestWaitForSoundFont(double seconds);
// While held, a SoundFont load waits before each read of its file (an output
// that closes still ends it at once).
void DmusicTestHoldSoundFontReading(bool hold);

// While manual, the audio device plays silence and the music does not move
// on by itself: only DmusicTestRender advances it.
void DmusicTestSetManualRender(bool manual);
// Pulls the next frames of the open output (44.1 kHz, stereo, interleaved
// floats) through the same mixing path the audio device's callback runs
// (silence while the output is paused). Empty when no output is open.
std::vector<float> DmusicTestRender(int frames);
// The output's frames a second, and the frames the device asks for at a time.
int DmusicTestOutputRate();
int DmusicTestDeviceFrames();
bool DmusicTestOutputOpen();
// The output renders nothing: nothing plays and the synthesizer's sound,
// reverb included, has died away, so the device is paused (or closed) and
// asks for none; the next piece resumes it.
bool DmusicTestOutputPaused();
// What the open output's audio device is doing now, as SDL tells it.
enum DmusicTestDevice { DMUSIC_TEST_DEVICE_CLOSED, DMUSIC_TEST_DEVICE_PAUSED,
                        DMUSIC_TEST_DEVICE_PLAYING };
DmusicTestDevice DmusicTestDeviceState();
// While on, the output's keeper, which pauses, closes and reopens the audio
// device, goes by a clock that only DmusicTestAdvanceClock moves.
void DmusicTestSetVirtualClock(bool on);
// Moves that clock on and waits until the keeper has done what is due by
// then (0 seconds: what is due now, such as the device opened for a piece).
void DmusicTestAdvanceClock(double seconds);
// Voices the synthesizer is sounding now.
int DmusicTestActiveVoices();
// Released voices that have faded far below hearing are ended early; off,
// they ring on to the synthesizer's own end (for comparing the two).
void DmusicTestSetTailCut(bool on);

// What the stand-in knows of a segment.
struct DmusicTestSegmentInfo {
    std::string path;     // the file it was loaded from, as opened
    bool standardMidi;    // marked with GUID_StandardMIDIFile
    bool downloaded;
    DWORD repeats;
    int playingPrimary;   // plays in the open output as the primary segment
    int playingSecondary; // plays as a secondary segment
    int queued;           // waits behind the primary segment
};
DmusicTestSegmentInfo DmusicTestSegment(IDirectMusicSegment8* segment);
