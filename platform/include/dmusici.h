// Tidemark platform layer: the DirectMusic 8 loader, performance, audio path,
// segments and segment states that the program calls, with the DirectMusic
// names and values, carried out on FluidSynth and SDL2 audio (see
// platform/dmusic/). Only what the program uses is here.
#pragma once

#include <dsound.h>
#include <objbase.h>
#include <windows.h>

#include <cstdint>

typedef LONG MUSIC_TIME;
typedef int64_t REFERENCE_TIME;

struct IDirectMusic;
struct DMUS_AUDIOPARAMS;

// ---- Identifiers -------------------------------------------------------------
extern const CLSID CLSID_DirectMusicLoader;
extern const CLSID CLSID_DirectMusicPerformance;
extern const CLSID CLSID_DirectMusicSegment;

extern const IID IID_IDirectMusicLoader8;
extern const IID IID_IDirectMusicPerformance8;
extern const IID IID_IDirectMusicAudioPath8;
extern const IID IID_IDirectMusicSegment8;
extern const IID IID_IDirectMusicSegmentState;
extern const IID IID_IDirectMusicSegmentState8;

extern const GUID GUID_DirectMusicAllTypes;
extern const GUID GUID_StandardMIDIFile;
extern const GUID GUID_PerfMasterTempo;

// ---- Values --------------------------------------------------------------------
#define DMUS_APATH_SHARED_STEREOPLUSREVERB 1
#define DMUS_AUDIOF_ALL 0x3F
#define DMUS_PCHANNEL_ALL 0xFFFFFFFB
#define DMUS_PATH_BUFFER 0x6000
#define DMUS_SEGF_SECONDARY 0x80
#define DMUS_SEGF_QUEUE 0x100
#define DMUS_SEG_REPEAT_INFINITE 0xFFFFFFFF

// The master tempo factor the performance accepts.
#define DMUS_MASTERTEMPO_MIN 0.01f
#define DMUS_MASTERTEMPO_MAX 100.0f

// ---- Interfaces ----------------------------------------------------------------
struct IDirectMusicSegmentState : IUnknown {};
struct IDirectMusicSegmentState8 : IDirectMusicSegmentState {};

struct IDirectMusicSegment8 : IUnknown {
    // GUID_StandardMIDIFile (no data) marks the segment as a standard MIDI
    // file.
    virtual HRESULT SetParam(REFGUID type, DWORD groupBits, DWORD index, MUSIC_TIME time,
                             void* param) = 0;
    // Readies the instruments on the performance (or audio path) given.
    virtual HRESULT Download(IUnknown* audioPath) = 0;
    // Takes the instruments back; the segment stops playing there.
    virtual HRESULT Unload(IUnknown* audioPath) = 0;
    // Plays repeats + 1 times; DMUS_SEG_REPEAT_INFINITE without end.
    virtual HRESULT SetRepeats(DWORD repeats) = 0;
};

struct IDirectMusicAudioPath8 : IUnknown {
    virtual HRESULT GetObjectInPath(DWORD pChannel, DWORD stage, DWORD buffer, REFGUID objectClass,
                                    DWORD index, REFGUID interfaceId, void** object) = 0;
};

struct IDirectMusicLoader8 : IUnknown {
    virtual HRESULT SetSearchDirectory(REFGUID objectClass, WCHAR* path, BOOL clear) = 0;
    virtual HRESULT LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                                       void** object) = 0;
};

struct IDirectMusicPerformance8 : IUnknown {
    virtual HRESULT InitAudio(IDirectMusic** directMusic, IDirectSound** directSound, HWND window,
                              DWORD defaultPathType, DWORD pChannelCount, DWORD flags,
                              DMUS_AUDIOPARAMS* params) = 0;
    virtual HRESULT GetDefaultAudioPath(IDirectMusicAudioPath8** audioPath) = 0;
    virtual HRESULT PlaySegmentEx(IUnknown* source, WCHAR* segmentName, IUnknown* transition,
                                  DWORD flags, int64_t startTime,
                                  IDirectMusicSegmentState** segmentState, IUnknown* from,
                                  IUnknown* audioPath) = 0;
    // Stops a segment, a segment state, or (null) everything.
    virtual HRESULT StopEx(IUnknown* objectToStop, int64_t stopTime, DWORD flags) = 0;
    virtual HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState8* segmentState,
                         MUSIC_TIME time, DWORD flags) = 0;
    // GUID_PerfMasterTempo with a float: the factor on every tempo.
    virtual HRESULT SetGlobalParam(REFGUID type, void* param, DWORD size) = 0;
    virtual HRESULT CloseDown() = 0;
};
