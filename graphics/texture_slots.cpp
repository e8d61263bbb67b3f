// The texture slot table: loading a bitmap sheet into a slot with the image
// size its header states, and the program's folder that paths are relative to.
#include "texture_slots.h"

#include "app_globals.h"
#include "device.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

TextureSlot textureSlots[TEXTURE_SLOT_COUNT];

static const int PATH_BUFFER_SIZE = 512;
static const long BMP_SIZE_OFFSET = 18;
static const long OTHER_SIZE_OFFSET = 12;

static char moduleDirectory[PATH_BUFFER_SIZE];
static bool moduleNameTooLong = false;  // the folder would be cut short

const char* GetModuleDirectory() {
    DWORD length = GetModuleFileNameA(appInstance, moduleDirectory, PATH_BUFFER_SIZE);
    moduleNameTooLong = length >= (DWORD)PATH_BUFFER_SIZE;
    if (moduleNameTooLong) length = 0;  // no folder rather than a wrong one
    moduleDirectory[length] = '\0';
    // Cut after the last separator, which stays; with none the folder is empty.
    size_t i = std::strlen(moduleDirectory);
    while (i > 0 && moduleDirectory[i - 1] != '\\' && moduleDirectory[i - 1] != '/') {
        moduleDirectory[i - 1] = '\0';
        --i;
    }
    return moduleDirectory;
}

// Four little-endian bytes; false at the end of the file.
static bool ReadWord(FILE* file, DWORD* value) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4) return false;
    *value = (DWORD)b[0] | (DWORD)b[1] << 8 | (DWORD)b[2] << 16 | (DWORD)b[3] << 24;
    return true;
}

int LoadTextureSlot(int slot, const char* relativePath, D3DCOLOR colorKey) {
    ReleaseTextureSlot(slot);

    char path[PATH_BUFFER_SIZE];
    int written = std::snprintf(path, sizeof path, "%s%s", GetModuleDirectory(), relativePath);
    // A path that would not fit is refused: the slot stays empty.
    if (moduleNameTooLong || written < 0 || written >= PATH_BUFFER_SIZE) return 0;

    // The extension is the last three characters, in lower case.
    char str[4] = "";
    size_t length = std::strlen(path);
    if (length >= 3) {
        for (int i = 0; i < 3; ++i)
            str[i] = (char)std::tolower((unsigned char)path[length - 3 + i]);
        str[3] = '\0';
    }
    bool bitmap = std::strcmp(str, "bmp") == 0;
    long offset = bitmap ? BMP_SIZE_OFFSET : OTHER_SIZE_OFFSET;

    // Only a regular file can be a picture: a pipe in its place would keep
    // the opening waiting for a writer for ever, a directory holds no bytes.
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    DWORD width = 0, height = 0;
    bool complete = std::fseek(file, offset, SEEK_SET) == 0 && ReadWord(file, &width) &&
                    ReadWord(file, &height);
    std::fclose(file);
    // A file too short for its header is no image at all.
    if (!complete) return 0;

    // A bitmap stored top-down gives its height as a negative number.
    if (bitmap && (int32_t)height < 0) height = (DWORD)(-(int64_t)(int32_t)height);
    if (std::strcmp(str, "dds") == 0) {
        DWORD swap = width;
        width = height;
        height = swap;
    }
    textureSlots[slot].width = width;
    textureSlots[slot].height = height;

    D3DXCreateTextureFromFileExA(d3dDevice, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                 D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                 colorKey, nullptr, nullptr, &textureSlots[slot].texture);
    return 1;
}

void ReleaseTextureSlot(int slot) {
    if (textureSlots[slot].texture != nullptr) {
        textureSlots[slot].texture->Release();
        textureSlots[slot].texture = nullptr;
    }
}

TextureSlot* GetTextureSlot(int slot) { return &textureSlots[slot]; }
