// Loading, playing, stopping and freeing the pieces in the music slots.
#include <cstdio>
#include <cstring>

#include "music_state.h"
#include "show_error.h"

// Keeps a segment and the state of its latest playback for each slot. LoadMusic fills a slot,
// PlayMusic starts it and FreeMusic empties it; all rely on the loader and performance that
// InitMusic creates.
static int IsSlot(int slot) { return slot >= 0 && slot < MUSIC_SLOT_COUNT; }

// Returns -1 for a slot out of range, 0 on failure and 1 on success. The slot's former piece is
// freed even if the new one fails to load.
int LoadMusic(int slot, const char* fileName) {
    if (!IsSlot(slot)) return -1;
    FreeMusic(slot);

    WCHAR wfn[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, fileName, -1, wfn, MAX_PATH);
    if (FAILED(musicLoader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8,
                                               wfn, (void**)&musicSegments[slot]))) {
        // Bounded: a name too long for the text is cut short.
        char text[256];
        snprintf(text, sizeof text, "[%s]のロードに失敗", fileName);
        ShowError(text);
        return 0;
    }
    if (strstr(fileName, ".mid")) {
        // Marks the segment as a standard MIDI file before Download, so that its instruments are
        // chosen accordingly.
        if (FAILED(musicSegments[slot]->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, NULL)))
            return 0;
    }
    if (FAILED(musicSegments[slot]->Download(musicPerformance))) return 0;
    return 1;
}

void FreeMusic(int slot) {
    if (!IsSlot(slot) || !musicSegments[slot]) return;
    // Instruments are unloaded while the segment still exists.
    musicSegments[slot]->Unload(musicPerformance);
    if (musicSegmentStates[slot]) {
        musicSegmentStates[slot]->Release();
        musicSegmentStates[slot] = NULL;
    }
    musicSegments[slot]->Release();
    musicSegments[slot] = NULL;
}

void PlayMusic(int slot, int looped, int secondary) {
    if (!IsSlot(slot)) return;
    StopMusic(slot);
    // A secondary segment plays alongside the primary one; a queued one waits for the current
    // primary to end.
    DWORD flags = secondary ? DMUS_SEGF_SECONDARY : DMUS_SEGF_QUEUE;
    if (!musicSegments[slot]) return;
    musicSegments[slot]->SetRepeats(looped ? DMUS_SEG_REPEAT_INFINITE : 0);
    IDirectMusicSegmentState* pss = NULL;
    if (FAILED(musicPerformance->PlaySegmentEx(musicSegments[slot], NULL, NULL, flags, 0, &pss,
                                               NULL, NULL)))
        return;
    if (musicSegmentStates[slot]) {
        musicSegmentStates[slot]->Release();
        musicSegmentStates[slot] = NULL;
    }
    // PlaySegmentEx hands back the base interface. The slot keeps its own reference to the newer
    // one, so the temporary reference is released.
    pss->QueryInterface(IID_IDirectMusicSegmentState8, (void**)&musicSegmentStates[slot]);
    pss->Release();
}

void StopMusic(int slot) {
    if (!IsSlot(slot) || !musicSegments[slot]) return;
    musicPerformance->StopEx(musicSegments[slot], 0, 0);
}
