// Start and end of COM and DirectMusic.
#include <cstdio>

#include "music_state.h"
#include "show_error.h"

// Brings up COM and the DirectMusic objects that the slot functions share through these globals,
// and takes them down again. InitMusic works in order of dependence: COM, loader, performance,
// audio path, sound buffer, search folder. ShutdownMusic stops playback, empties the slots,
// releases the objects and leaves COM last.
IDirectMusicLoader8* musicLoader;
IDirectMusicPerformance8* musicPerformance;
IDirectMusicAudioPath8* defaultAudioPath;
IDirectSoundBuffer8* soundBuffer;
IDirectMusicSegment8* musicSegments[MUSIC_SLOT_COUNT];
IDirectMusicSegmentState8* musicSegmentStates[MUSIC_SLOT_COUNT];

// What InitAudio asks for.
static const DWORD PERFORMANCE_CHANNELS = 64;

// Returns 1 on success. The first failure shows a message and returns 0, leaving the objects made
// so far in their globals for ShutdownMusic, which tests each for null.
int InitMusic() {
    if (FAILED(CoInitialize(NULL))) {
        ShowError("COMの初期化に失敗");
        return 0;
    }
    if (FAILED(CoCreateInstance(CLSID_DirectMusicLoader, NULL, CLSCTX_INPROC,
                                IID_IDirectMusicLoader8, (void**)&musicLoader))) {
        ShowError("ローダーの初期化に失敗");
        return 0;
    }
    if (FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, NULL, CLSCTX_INPROC,
                                IID_IDirectMusicPerformance8, (void**)&musicPerformance))) {
        ShowError("パフォーマンスの初期化に失敗");
        return 0;
    }
    // This call also creates the default audio path that GetDefaultAudioPath fetches next.
    if (FAILED(musicPerformance->InitAudio(NULL, NULL, NULL, DMUS_APATH_SHARED_STEREOPLUSREVERB,
                                           PERFORMANCE_CHANNELS, DMUS_AUDIOF_ALL, NULL))) {
        ShowError("パフォーマンスの初期化に失敗");
        return 0;
    }
    if (FAILED(musicPerformance->GetDefaultAudioPath(&defaultAudioPath))) {
        ShowError("デフォルト・オーディオパスの取得に失敗");
        return 0;
    }
    if (FAILED(defaultAudioPath->GetObjectInPath(DMUS_PCHANNEL_ALL, DMUS_PATH_BUFFER, 0, GUID_NULL,
                                                 0, IID_IDirectSoundBuffer8,
                                                 (void**)&soundBuffer))) {
        ShowError("サウンドバッファの取得に失敗");
        return 0;
    }

    // The loader looks for relative names in the program's own folder.
    char modulePath[MAX_PATH];
    char drive[_MAX_DRIVE];
    char dir[_MAX_DIR];
    char fname[_MAX_FNAME];
    char ext[_MAX_EXT];
    char folder[MAX_PATH];
    WCHAR wstrSearchPath[MAX_PATH];
    GetModuleFileName(NULL, modulePath, MAX_PATH);
    _splitpath(modulePath, drive, dir, fname, ext);
    // Drive and directory are joined without the file name: "C:" and "\Game\" give "C:\Game\".
    snprintf(folder, sizeof folder, "%s%s", drive, dir);
    MultiByteToWideChar(CP_ACP, 0, folder, -1, wstrSearchPath, MAX_PATH);
    if (FAILED(musicLoader->SetSearchDirectory(GUID_DirectMusicAllTypes, wstrSearchPath, FALSE))) {
        ShowError("検索パスの設定に失敗");
        return 0;
    }

    // Null marks an empty slot. LoadMusic frees its slot first, so a stray pointer here would be
    // released.
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
        musicSegments[slot] = NULL;
        musicSegmentStates[slot] = NULL;
    }
    // A master tempo of 1.0 plays pieces at their written speed.
    float masterTempo = 1.0f;
    musicPerformance->SetGlobalParam(GUID_PerfMasterTempo, &masterTempo, sizeof masterTempo);
    return 1;
}

void ShutdownMusic() {
    if (musicPerformance) {
        musicPerformance->Stop(NULL, NULL, 0, 0);
        musicPerformance->CloseDown();
    }
    // FreeMusic passes musicPerformance to Unload, so the slots are emptied before the performance
    // is released.
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) FreeMusic(slot);
    if (soundBuffer) {
        soundBuffer->Release();
        soundBuffer = NULL;
    }
    if (defaultAudioPath) {
        defaultAudioPath->Release();
        defaultAudioPath = NULL;
    }
    if (musicLoader) {
        musicLoader->Release();
        musicLoader = NULL;
    }
    if (musicPerformance) {
        musicPerformance->Release();
        musicPerformance = NULL;
    }
    // COM stays up until the last interface above has been released.
    CoUninitialize();
}
