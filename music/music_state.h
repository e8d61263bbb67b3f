// The music player's objects, for the player's own files and its tests.
#pragma once

#include <dmusici.h>

#include "music_player.h"

extern IDirectMusicLoader8* musicLoader;
extern IDirectMusicPerformance8* musicPerformance;
extern IDirectMusicAudioPath8* defaultAudioPath;
extern IDirectSoundBuffer8* soundBuffer;
extern IDirectMusicSegment8* musicSegments[MUSIC_SLOT_COUNT];
extern IDirectMusicSegmentState8* musicSegmentStates[MUSIC_SLOT_COUNT];
