// Tidemark platform layer: the DirectSound buffer that a DirectMusic audio
// path hands out (see platform/dmusic/). The program only holds it.
#pragma once

#include <windows.h>

struct IDirectSound;

extern const IID IID_IDirectSoundBuffer8;

// The output buffer of an audio path; the program keeps it to know that the
// path reaches an output, and calls nothing on it.
struct IDirectSoundBuffer8 : IUnknown {};

typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;
