// GetModuleFileNameA and _splitpath.
#include "win32_fixture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

// Checks how the program's own path is reported and how _splitpath takes a path apart, including
// what happens when a buffer is too small. The real path is compared with /proc/self/exe, and
// symlinks are tested by starting a helper program through a link and reading its output from a
// pipe. Truncation is tested with a path set by the test, which the fixture clears afterwards.
extern char** environ;

namespace {

class Win32ModuleFileTest : public ::testing::Test {
protected:
    // Drops the path a test has set, so that the next one gets the executable's real path again.
    void TearDown() override { Win32TestSetModuleFileName(nullptr); }
};

TEST_F(Win32ModuleFileTest, GivesTheExecutablesRealPath) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, std::strlen(path));
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical("/proc/self/exe"));
}

// Runs the helper through a symlink; returns what it printed.
std::string RunHelperThrough(const std::string& link) {
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe; its copy of the read end is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = link;
    char* argv[] = {program.data(), const_cast<char*>("module"), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading. While it is open, read would block
    // instead of reporting the end if the helper exits without a newline.
    close(out[1]);
    std::string said;
    char c;
    if (rc == 0)
        while (read(out[0], &c, 1) == 1 && c != '\n') said.push_back(c);
    close(out[0]);
    // pid is set only when the spawn succeeded; waiting then keeps the finished child from staying
    // a zombie.
    if (rc == 0) waitpid(pid, nullptr, 0);
    return said;
}

TEST_F(Win32ModuleFileTest, ResolvesSymlinksToTheExecutable) {
    char pattern[] = "/tmp/tidemark-module-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the directory's real name from
    // here on.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string link = std::string(pattern) + "/linked-game";
    ASSERT_EQ(symlink(WIN32_TEST_HELPER, link.c_str()), 0);
    std::string said = RunHelperThrough(link);
    std::filesystem::remove_all(pattern);
    std::string real = std::filesystem::canonical(WIN32_TEST_HELPER).string();
    // The helper prints the returned length, a space and the path, which must be the target's and
    // not the link's.
    EXPECT_EQ(said, std::to_string(real.size()) + " " + real);
}

TEST_F(Win32ModuleFileTest, CutsToTheBufferAsWindowsDoes) {
    Win32TestSetModuleFileName("/opt/tidemark/tidemark");  // 22 characters
    const struct {
        DWORD size;
        DWORD result;
        const char* text;
    } cases[] = {
        {64, 22, "/opt/tidemark/tidemark"},
        {23, 22, "/opt/tidemark/tidemark"},  // just fits with its NUL
        {22, 22, "/opt/tidemark/tidemar"},   // cut: size - 1 characters, result = size
        {10, 10, "/opt/tide"},
        {1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.result);
        EXPECT_STREQ(buffer, c.text);
        // The buffer has 80 bytes and the largest size is 64, so this index stays inside it.
        EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer";
    }
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}

// The directory keeps its last separator, and the extension starts at the last dot after it: the
// dot in "a.b" is ignored, and "title.tar.mid" gives ".mid".
TEST(Win32SplitPathTest, SplitsAtEitherSeparator) {
    const struct {
        const char* path;
        const char* dir;
        const char* fname;
        const char* ext;
    } cases[] = {
        {"/opt/tidemark/tidemark", "/opt/tidemark/", "tidemark", ""},
        {"C:\\Games\\Tidemark\\Tidemark.exe", "C:\\Games\\Tidemark\\", "Tidemark", ".exe"},
        {"/home/a.b/Sound\\title.mid", "/home/a.b/Sound\\", "title", ".mid"},
        {"title.tar.mid", "", "title.tar", ".mid"},
        {"/dir/", "/dir/", "", ""},
        {"", "", "", ""},
        {".hidden", "", "", ".hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        // The drive stays empty even for "C:\\Games", where "C:" is left in the directory.
        EXPECT_STREQ(drive, "");
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(fname, c.fname);
        EXPECT_STREQ(ext, c.ext);
        // Any part may be left out.
        char onlyDir[_MAX_DIR];
        _splitpath(c.path, nullptr, onlyDir, nullptr, nullptr);
        EXPECT_STREQ(onlyDir, c.dir);
    }
}

TEST(Win32SplitPathTest, LongPartsAreCutToTheirBuffers) {
    std::string path = "/" + std::string(400, 'd') + "/" + std::string(300, 'f') + ".mid";
    // Eight spare bytes behind each limit make a write past it visible.
    char dir[_MAX_DIR + 8], fname[_MAX_FNAME + 8];
    std::memset(dir, '#', sizeof dir);
    std::memset(fname, '#', sizeof fname);
    _splitpath(path.c_str(), nullptr, dir, fname, nullptr);
    // The directory part is 402 characters long, both slashes included; the cut leaves room for
    // the NUL.
    EXPECT_EQ(std::strlen(dir), static_cast<size_t>(_MAX_DIR - 1));
    EXPECT_EQ(std::strlen(fname), static_cast<size_t>(_MAX_FNAME - 1));
    EXPECT_EQ(dir[_MAX_DIR], '#');
    EXPECT_EQ(fname[_MAX_FNAME], '#');
}

}  // namespace
