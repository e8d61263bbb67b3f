// The program's own file name, and the C library's path splitting.
#include "win32_test.h"

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

bool moduleOverridden = false;
std::string moduleOverride;

std::string ExecutablePath() {
    if (moduleOverridden) return moduleOverride;
    // The kernel gives the executable's real path, every symlink resolved.
    std::string path(4096, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Copies at most capacity - 1 bytes and a NUL; a null destination takes nothing.
void CopyPart(char* dest, size_t capacity, const char* from, size_t length) {
    if (!dest) return;
    size_t n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(dest, from, n);
    dest[n] = '\0';
}

}  // namespace

void Win32TestSetModuleFileName(const char* path) {
    moduleOverridden = path != nullptr;
    moduleOverride = path ? path : "";
}

DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
    if (!fileName || size == 0) return 0;
    std::string path = ExecutablePath();
    if (path.empty()) {
        fileName[0] = '\0';
        return 0;
    }
    // Cut as Windows does: size - 1 characters and a NUL, and the result is
    // the full size to tell the caller the name did not fit.
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    if (!path) path = "";
    size_t length = std::strlen(path);
    // No drive letters on this system: the drive is always empty.
    CopyPart(drive, _MAX_DRIVE, path, 0);

    size_t nameStart = 0;
    for (size_t i = 0; i < length; ++i)
        if (IsSeparator(path[i])) nameStart = i + 1;
    CopyPart(dir, _MAX_DIR, path, nameStart);

    size_t dot = length;
    for (size_t i = length; i > nameStart; --i)
        if (path[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    CopyPart(fname, _MAX_FNAME, path + nameStart, dot - nameStart);
    CopyPart(ext, _MAX_EXT, path + dot, length - dot);
}
