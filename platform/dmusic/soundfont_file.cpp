// Whether a SoundFont path names a file worth a load: the same on every
// platform the stand-in serves, whichever reader then loads it.
#include "soundfont_reading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dmusic {

const char* UnreadableReason(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : "cannot be read";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (access(path.c_str(), R_OK) != 0) return "cannot be read";
    return nullptr;
}

}  // namespace dmusic
