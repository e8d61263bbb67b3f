// The table of texture slots: each holds one bitmap sheet and the pixel size
// of its image as the file's header states it.
#pragma once

#include <d3dx8.h>

struct TextureSlot {
    IDirect3DTexture8* texture;  // owning; null when the slot is empty
    DWORD width;                 // image width in pixels
    DWORD height;                // image height in pixels
};

enum { TEXTURE_SLOT_COUNT = 100 };

extern TextureSlot textureSlots[TEXTURE_SLOT_COUNT];

// Loads the file at the path relative to the program's folder into the slot;
// 0 when the file cannot be opened (or the full path does not fit), else 1.
int LoadTextureSlot(int slot, const char* relativePath, D3DCOLOR colorKey);
// Releases the slot's texture; the sizes stay.
void ReleaseTextureSlot(int slot);
TextureSlot* GetTextureSlot(int slot);
// The program's folder with its trailing separator, in a static 512-byte
// buffer that the next call overwrites; empty when the module path has none.
const char* GetModuleDirectory();
