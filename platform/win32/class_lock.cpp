// FindWindow across processes: a process that has a window of a class holds
// an exclusive flock on a per-user file named after the class. The kernel
// drops the lock when the process ends in any way (also a crash or kill -9),
// so a stale file never counts. Any failure here counts as "no other window":
// it must never keep the game from starting.
#include "win32_state.h"
#include "win32_test.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace win32 {
namespace {

std::map<std::string, int> heldLocks;  // folded class name -> descriptor

// A directory only this user can write in, reached without a symlink.
bool IsPrivateDirectory(const std::string& path, bool fixMode) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 077) == 0) return true;
    return fixMode && chmod(path.c_str(), 0700) == 0;
}

std::string LockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateDirectory(runtime, false)) return runtime;
    std::string fallback = "/tmp/tidemark-" + std::to_string(getuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    // Our own directory may be mended; anything else (another owner, a
    // symlink, not a directory) is refused.
    return IsPrivateDirectory(fallback, true) ? fallback : std::string();
}

// Every byte outside [A-Za-z0-9._-] is written as %XX, so that two class
// names never share a file and no name leaves the directory.
std::string SanitizedName(const std::string& className) {
    std::string folded = FoldCase(className);
    std::string name;
    for (unsigned char c : folded) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
            name.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            name += hex;
        }
    }
    if (name.size() > 160) {
        // Keep file names short; the hash keeps long names apart.
        uint64_t hash = 1469598103934665603ull;
        for (unsigned char c : folded) hash = (hash ^ c) * 1099511628211ull;
        char tail[24];
        std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
        name = name.substr(0, 160) + tail;
    }
    return name;
}

int OpenLockFile(const std::string& className) {
    std::string path = Win32TestLockFilePath(className.c_str());
    if (path.empty()) return -1;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void HoldClassLock(const std::string& className) {
    std::string key = FoldCase(className);
    if (heldLocks.count(key)) return;
    int fd = OpenLockFile(className);
    if (fd < 0) return;
    // A process that is only looking holds the lock for an instant; try
    // again briefly before deciding another process owns the class.
    bool locked = false;
    for (int attempt = 0; attempt < 5 && !locked; ++attempt) {
        locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked) usleep(2000);
    }
    if (!locked) {
        close(fd);  // another process has one: ours is not announced
        return;
    }
    heldLocks.emplace(key, fd);
}

void ReleaseClassLock(const std::string& className) {
    auto it = heldLocks.find(FoldCase(className));
    if (it == heldLocks.end()) return;
    close(it->second);  // closing the last descriptor drops the lock
    heldLocks.erase(it);
}

void ReleaseAllClassLocks() {
    for (auto& [key, fd] : heldLocks) close(fd);
    heldLocks.clear();
}

bool ClassLockHeldElsewhere(const std::string& className) {
    if (heldLocks.count(FoldCase(className))) return false;
    int fd = OpenLockFile(className);
    if (fd < 0) return false;
    bool held = false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        flock(fd, LOCK_UN);
    else
        held = errno == EWOULDBLOCK;
    close(fd);
    return held;
}

}  // namespace win32

std::string Win32TestLockFilePath(const char* className) {
    if (!className) return std::string();
    std::string dir = win32::LockDirectory();
    if (dir.empty()) return std::string();
    return dir + "/tidemark-class-" + win32::SanitizedName(className) + ".lock";
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    if (HWND own = win32::FindOwnWindow(className, windowName)) return own;
    if (className && win32::ClassLockHeldElsewhere(className))
        return reinterpret_cast<HWND>(uintptr_t{0xFFE0});  // stands for the other process's window
    return nullptr;
}
