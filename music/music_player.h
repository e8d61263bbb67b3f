// MIDI music in numbered slots.
#pragma once

#include "music_ids.h"

// Numbered music slots, 0 to 49, used between a successful InitMusic and ShutdownMusic.
enum { MUSIC_SLOT_COUNT = 50 };

int InitMusic();
void ShutdownMusic();
int LoadMusic(int slot, const char* fileName);
void FreeMusic(int slot);
void PlayMusic(int slot, int looped, int secondary);
void StopMusic(int slot);
