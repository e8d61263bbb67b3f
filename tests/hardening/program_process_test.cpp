// The built program as a process of its own, on a copy of its folder, where
// only a fresh process can show the fault: the environment decides which
// display, audio output and fonts it finds. It either runs (and then ends
// cleanly on SIGTERM) or ends by itself with a failure status, and stderr
// carries exactly the texts it should; never a crash, never a hang.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

enum class Outcome {
    RUNS,   // still running after a while; SIGTERM ends it with status 0
    FAILS,  // ends by itself, soon, with a non-zero status
};

struct ProcessCase {
    const char* name;
    std::vector<std::string> environment;  // "@" stands for the program's folder
    bool withoutFiles;                     // no Images/ and Sound/ beside it
    Outcome outcome;
    const char* stderrText;                // exactly this, or with FAILS a part of it
    bool stderrExact;
};

const char* const EMPTY_FONT_CONFIG =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";

const ProcessCase CASES[] = {
    // The audio device cannot be opened: the performance's audio fails, the
    // program says so twice and ends.
    {"NoAudioOutput", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=nosuchdriver"}, false,
     Outcome::FAILS, "パフォーマンスの初期化に失敗\nダイレクトオーディオの初期化に失敗しました\n", true},
    // No display and no video driver named: the program must not run on
    // unseen.
    {"NoDisplayAndNoDriverNamed", {"SDL_AUDIODRIVER=dummy"}, false, Outcome::FAILS, "window",
     false},
    // Fontconfig knows no font at all: the game runs without its texts.
    {"NoFontAtAll",
     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "FONTCONFIG_FILE=@/empty.conf"}, false,
     Outcome::RUNS, "", true},
    // Nothing beside the program: the pictures are missing silently, each
    // piece of music says so once.
    {"NoFilesBesideIt", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, true, Outcome::RUNS,
     "[Sound/title.mid]のロードに失敗\n[Sound/select.mid]のロードに失敗\n", true},
};

// What the environment says about the display, audio and fonts is the
// case's alone.
const char* const CLEARED[] = {"DISPLAY=",        "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                               "SDL_AUDIODRIVER=", "FONTCONFIG_FILE=", "FONTCONFIG_PATH=",
                               "XDG_RUNTIME_DIR="};

std::vector<std::string> EnvironmentFor(const ProcessCase& c, const fs::path& folder,
                                        const fs::path& locks) {
    std::vector<std::string> env;
    // Under the leak checker the child must not add its list of suppressions
    // to the stderr being compared.
    std::string leakOptions = "LSAN_OPTIONS=print_suppressions=0";
    for (char** e = environ; *e; ++e) {
        bool cleared = false;
        for (const char* name : CLEARED) cleared |= std::strncmp(*e, name, std::strlen(name)) == 0;
        if (std::strncmp(*e, "LSAN_OPTIONS=", 13) == 0) {
            leakOptions = std::string(*e) + ":print_suppressions=0";
            cleared = true;
        }
        if (!cleared) env.push_back(*e);
    }
    env.push_back(leakOptions);
    for (std::string v : c.environment) {
        size_t at = v.find('@');
        if (at != std::string::npos) v.replace(at, 1, folder.string());
        env.push_back(v);
    }
    // A lock folder of its own: a game running elsewhere must not make this
    // copy step aside.
    env.push_back("XDG_RUNTIME_DIR=" + locks.string());
    return env;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits up to the given time for the process; true with its status when it ended.
bool WaitFor(pid_t pid, int milliseconds, int* status) {
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        usleep(20000);
    }
    return false;
}

class ProgramProcessTest : public ::testing::TestWithParam<ProcessCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tidemark-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Private (0700), or the lock code passes it over for the shared one.
        ASSERT_EQ(mkdir((folder / "locks").c_str(), 0700), 0);
        fs::copy_file(TIDEMARK_EXE, folder / "tidemark");
        if (!GetParam().withoutFiles) {
            for (const char* sub : {"Images", "Sound"})
                fs::copy(fs::path(TIDEMARK_APP_DIR) / sub, folder / sub, fs::copy_options::recursive);
        }
        std::ofstream(folder / "empty.conf") << EMPTY_FONT_CONFIG;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

TEST_P(ProgramProcessTest, EndsAsItShould) {
    const ProcessCase& c = GetParam();
    std::vector<std::string> env = EnvironmentFor(c, folder, folder / "locks");
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    const std::string program = (folder / "tidemark").string();
    const std::string errFile = (folder / "stderr.txt").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);

    int status = 0;
    bool ended = WaitFor(pid, c.outcome == Outcome::RUNS ? 3000 : 20000, &status);
    if (c.outcome == Outcome::RUNS) {
        EXPECT_FALSE(ended) << "ended by itself with status " << status << "; stderr: "
                            << ReadText(errFile);
        if (!ended) {
            kill(pid, SIGTERM);
            ended = WaitFor(pid, 20000, &status);
        }
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "still running; stderr: " << ReadText(errFile);
    }

    const std::string err = ReadText(errFile);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; stderr: " << err;
    if (c.outcome == Outcome::RUNS) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        EXPECT_NE(WEXITSTATUS(status), 0);
    }
    if (c.stderrExact) {
        EXPECT_EQ(err, c.stderrText);
    } else {
        EXPECT_NE(err.find(c.stderrText), std::string::npos) << "stderr: " << err;
    }
}

INSTANTIATE_TEST_SUITE_P(Environment, ProgramProcessTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
