// FindWindow across processes through the per-user class lock.
#include "win32_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// Handed to the helper, so that it gets the same XDG_RUNTIME_DIR and looks for lock files in the
// same directory.
extern char** environ;

namespace {

class Win32FindWindowTest : public Win32Test {
protected:
    // The helper waits until it is killed, so a test that stops at a failed assertion would leave
    // it behind. KillHolder sets holder_ to -1, so a helper already reaped is not signalled again.
    void TearDown() override {
        if (holder_ > 0) {
            kill(holder_, SIGKILL);
            waitpid(holder_, nullptr, 0);
        }
        // Undoes what LockDirectoryMustBePrivate does to the variable, before the base class
        // cleans up.
        setenv("XDG_RUNTIME_DIR", PrivateRuntimeDir().c_str(), 1);
        Win32Test::TearDown();
    }

    // A class name no other test process uses.
    static std::string UniqueClass(const char* stem) {
        // The same stem gives the same name throughout one process, which lets a test name its
        // class again without keeping the string.
        return std::string(stem) + " " + std::to_string(getpid());
    }

    // Starts the helper process holding a window of the class; returns what
    // it said ("ready" once the window exists).
    std::string StartHolder(const std::string& className) {
        int out[2];
        if (pipe(out) != 0) return "no pipe";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper's stdout becomes the write end of the pipe; the read end is of no use to it
        // and is closed there.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string helper = WIN32_TEST_HELPER;
        char* argv[] = {helper.data(), const_cast<char*>("hold"), const_cast<char*>(className.c_str()),
                        nullptr};
        int rc = posix_spawn(&holder_, helper.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // This process must give up its own write end. Otherwise the read loop would never see the
        // end of the pipe if the helper died without printing a line.
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            return "no spawn";
        }
        std::string said;
        // Reading stops at the newline or at the end of the pipe, so a helper that fails returns
        // its own word, or nothing, instead of blocking the test.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') said.push_back(c);
        close(out[0]);
        return said;
    }

    void KillHolder() {
        ASSERT_EQ(kill(holder_, SIGKILL), 0);
        int status = 0;
        // Waiting matters as much as the signal: once the helper is reaped its descriptors are
        // closed, so the FindWindow that follows can't still see its lock.
        ASSERT_EQ(waitpid(holder_, &status, 0), holder_);
        EXPECT_TRUE(WIFSIGNALED(status));
        holder_ = -1;
    }

    // True when some descriptor holds the lock file of the class.
    static bool LockHeld(const std::string& className) {
        // Tries to take the lock without waiting; a refusal means it is held. flock locks belong
        // to the open file, not to the process, so this separate open also conflicts with a lock
        // of this very process. If the lock was free, close gives it back.
        std::string path = Win32TestLockFilePath(className.c_str());
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    // The helper's process id, or -1 while there is none to clean up.
    pid_t holder_ = -1;
};

TEST_F(Win32FindWindowTest, SeesAWindowOfAnotherProcessUntilThatProcessIsKilled) {
    std::string cls = UniqueClass("HOLDER CLASS");
    // Checked first, so that the later find can only come from the helper.
    EXPECT_EQ(FindWindow(cls.c_str(), nullptr), nullptr);
    ASSERT_EQ(StartHolder(cls), "ready");

    HWND found = FindWindow(cls.c_str(), nullptr);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(PlatformSdlWindow(found), nullptr) << "it is not a window of this process";
    EXPECT_EQ(FindWindow(UniqueClass("OTHER CLASS").c_str(), nullptr), nullptr);

    KillHolder();  // no clean-up of its own: the kernel drops the lock
    EXPECT_EQ(FindWindow(cls.c_str(), nullptr), nullptr);
}

// The lock must outlast the first of two windows and go with the second. A reset must drop it too,
// with the window still open.
TEST_F(Win32FindWindowTest, TheLockLastsAsLongAsAWindowOfTheClass) {
    std::string cls = UniqueClass("TWO WINDOWS");
    HWND first = MakeWindow(kGameStyle, RecordingProc, cls.c_str());
    HWND second = CreateWindowEx(0, cls.c_str(), "second", kGameStyle, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(LockHeld(cls));
    DestroyWindow(first);
    EXPECT_TRUE(LockHeld(cls));
    DestroyWindow(second);
    EXPECT_FALSE(LockHeld(cls));

    MakeWindow(kGameStyle, RecordingProc, UniqueClass("RESET").c_str());
    EXPECT_TRUE(LockHeld(UniqueClass("RESET")));
    Win32TestResetAll();
    EXPECT_FALSE(LockHeld(UniqueClass("RESET")));
}

TEST_F(Win32FindWindowTest, APlantedSymlinkIsNeverFollowedAndCountsAsNoOtherWindow) {
    std::string cls = UniqueClass("PLANTED");
    std::string lockPath = Win32TestLockFilePath(cls.c_str());
    ASSERT_FALSE(lockPath.empty());
    std::string victim = PrivateRuntimeDir() + "/victim";
    { std::ofstream(victim) << "keep me"; }
    // A fixed mode, whatever the umask, so that the check at the end can tell whether anyone
    // changed it.
    chmod(victim.c_str(), 0644);
    ASSERT_EQ(symlink(victim.c_str(), lockPath.c_str()), 0);

    // Another process cannot announce its window through the symlink ...
    ASSERT_EQ(StartHolder(cls), "ready") << "a lock that cannot be set up never stops a window";
    // The helper has its window but could not take the lock through the link, so from here no such
    // window exists.
    EXPECT_EQ(FindWindow(cls.c_str(), nullptr), nullptr);
    KillHolder();

    // ... and this process neither, while its own window is still found.
    HWND window = MakeWindow(kGameStyle, RecordingProc, cls.c_str());
    ASSERT_NE(window, nullptr);
    // A window of this process is found although no lock could be taken for it.
    EXPECT_EQ(FindWindow(cls.c_str(), nullptr), window);

    // Content and mode must both be as before: following the link could have emptied the file,
    // written to it or changed its permissions.
    std::ifstream in(victim);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "keep me");
    struct stat st;
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Win32FindWindowTest, LockDirectoryMustBePrivate) {
    std::string fallback = "/tmp/tidemark-" + std::to_string(getuid()) + "/";
    // Keeps the trailing slash: "/a/b" gives "/a/".
    auto dirOf = [](const std::string& path) { return path.substr(0, path.rfind('/') + 1); };

    EXPECT_EQ(dirOf(Win32TestLockFilePath("X")), PrivateRuntimeDir() + "/");

    std::string open = PrivateRuntimeDir() + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // mkdir's mode is cut by the umask, so the open permissions are set separately.
    chmod(open.c_str(), 0777);
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    EXPECT_EQ(dirOf(Win32TestLockFilePath("X")), fallback) << "others can write there";

    std::string link = PrivateRuntimeDir() + "/link";
    // The link leads to the very directory accepted above, so being a link is the only ground for
    // refusing it.
    ASSERT_EQ(symlink(PrivateRuntimeDir().c_str(), link.c_str()), 0);
    setenv("XDG_RUNTIME_DIR", link.c_str(), 1);
    EXPECT_EQ(dirOf(Win32TestLockFilePath("X")), fallback) << "a symlink is not followed";

    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(dirOf(Win32TestLockFilePath("X")), fallback);
    struct stat st;
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, getuid());
    // No permission bit for group or others: 0700 passes, 0750 would leave 050.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(Win32FindWindowTest, ClassNamesBecomeDistinctFileNamesInsideTheDirectory) {
    const std::string prefix = PrivateRuntimeDir() + "/";
    // Longer than the 255 bytes that common file systems allow for one name, so it can't be used
    // as it is.
    const std::string longName(400, 'z');
    // The first three would collide if a space simply became an underscore, or if a percent sign
    // were left unescaped. The others try path separators, bytes outside ASCII, a name that means
    // the directory itself, and excess length.
    const char* names[] = {"DX SAMPLE", "DX_SAMPLE", "DX%20SAMPLE", "../../etc/passwd", "a\\b",
                           "\x95\x57\x8F\x80", ".", longName.c_str()};
    std::vector<std::string> paths;
    for (const char* name : names) {
        std::string path = Win32TestLockFilePath(name);
        SCOPED_TRACE(path);
        ASSERT_EQ(path.compare(0, prefix.size(), prefix), 0);
        std::string file = path.substr(prefix.size());
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_LT(file.size(), 255u);
        // Compared with each earlier path, so that every pair is covered once.
        for (const std::string& other : paths) EXPECT_NE(path, other);
        paths.push_back(path);
    }
    EXPECT_EQ(Win32TestLockFilePath("dx sample"), Win32TestLockFilePath("DX SAMPLE"))
        << "class names ignore case";
}

}  // namespace
