// WinMain's paths: a normal run, a copy that steps aside, and start-up
// failures injected into the graphics and music stand-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app_globals.h"
#include "d3d_test.h"
#include "device.h"
#include "dmusic_test.h"
#include "frame_loop.h"
#include "main_window_proc.h"
#include "shell_fixture.h"
#include "shell_state.h"
#include "texture_ids.h"
#include "texture_slots.h"
#include "win32_test.h"
#include "win_main.h"

// Handed to the holder so that it inherits XDG_RUNTIME_DIR as SetUp set it: with another lock
// folder its window would not be seen by WinMain here.
extern char** environ;

namespace {

// std::string compares bytes, so these literals must be compiled to the encoding of the captured
// texts, which shell_fixture.h gives as Shift-JIS.
const char* const GRAPHICS_FAILED = "ダイレクトグラフィックスの初期化に失敗しました";
const char* const MUSIC_FAILED = "ダイレクトオーディオの初期化に失敗しました";

// Everything start-up made is gone again.
void ExpectEverythingReleased() {
    EXPECT_EQ(GetDevice(), nullptr);
    EXPECT_EQ(textFont, nullptr);
    EXPECT_EQ(D3DTestLiveObjects(), 0);
    DmusicTestLiveObjects live = DmusicTestLive();
    EXPECT_EQ(live.loaders + live.performances + live.audioPaths + live.soundBuffers +
                  live.segments + live.segmentStates,
              0);
    EXPECT_EQ(DmusicTestComDepth(), 0);
}

// ShowCursor (TRUE) ran once at the end: the display counter went from 0 to 1.
void ExpectCursorShownOnce() {
    // ShowCursor returns the counter after its change, so hiding once from 1 gives 0; the call
    // after it puts the 1 back.
    EXPECT_EQ(ShowCursor(FALSE), 0);
    ShowCursor(TRUE);
}

// Another process with a window of the game's class, for as long as it lives.
class HolderProcess {
public:
    // Returns only when the child has reported its window or has failed, so a test that sees
    // ready() true can run WinMain at once. After a failed pipe or spawn ready_ stays false.
    HolderProcess() {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        // The child must not keep the parent's end of its own stdin: while it held that write end,
        // closing stdin_ would never give it end of file and the destructor would wait for ever.
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        char* argv[] = {const_cast<char*>(TIDEMARK_HOLDER), nullptr};
        // posix_spawn returns an error number and may leave pid_ unspecified; -1 makes the
        // constructor skip the read and the destructor skip waitpid.
        if (posix_spawn(&pid_, TIDEMARK_HOLDER, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        // Closed before the read: with this copy of the write end open, a child that exits without
        // a word would leave read blocked instead of returning 0.
        close(fromChild[1]);
        stdin_ = toChild[1];
        char line[8] = {};
        // The holder flushes "ready" and a newline together, six bytes, of which the first five
        // are compared.
        ready_ = pid_ > 0 && read(fromChild[0], line, 6) == 6 && std::string(line, 5) == "ready";
        close(fromChild[0]);
    }
    ~HolderProcess() {
        // The order matters: end of file on its stdin ends the holder's loop, and only then does
        // it destroy its window and exit for waitpid to collect.
        if (stdin_ >= 0) close(stdin_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    bool ready_ = false;
};

}  // namespace

TEST_F(ShellTest, NormalRunStartsInItsWindowAndEndsWithEscape) {
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(12345);
    int firstRandom = -1;
    scriptedScene.onFrame = [&](int frame) {
        if (frame == 1) {
            // The seed is the millisecond clock at start-up.
            firstRandom = rand();
            // The window as created, with the game's procedure installed.
            EXPECT_EQ(FindWindow("DX SAMPLE", nullptr), mainWindow);
            EXPECT_EQ(FindWindow(nullptr, "Tidemark"), mainWindow);
            EXPECT_EQ(static_cast<DWORD>(GetWindowLong(mainWindow, GWL_STYLE)), 0x10CB0000u);
            EXPECT_EQ(GetWindowLong(mainWindow, GWL_WNDPROC),
                      reinterpret_cast<LONG_PTR>(MainWindowProc));
            EXPECT_EQ(appInstance, TestInstance());
            EXPECT_EQ(GetMainWindow(), mainWindow);
            WindowPlace place = PlaceOf(mainWindow);
            EXPECT_EQ(place.clientWidth, 640);
            EXPECT_EQ(place.clientHeight, 480);
            // The assets: the four sheets, the two pieces, the game's font.
            for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) {
                // The comparison below works both ways: these four slots must hold a texture and
                // every other slot must be empty.
                bool used = slot == TEX_RIPPLE || slot == TEX_TITLE || slot == TEX_CHIPS ||
                            slot == TEX_FRAMES;
                EXPECT_EQ(textureSlots[slot].texture != nullptr, used) << "slot " << slot;
            }
            EXPECT_EQ(DmusicTestLive().segments, 2);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
            EXPECT_TRUE(D3DTestInScene(GetDevice()));
        }
        if (frame == 2) {
            // Frame 2 is still being drawn here, so only frame 1 has been presented.
            EXPECT_EQ(D3DTestPresentCount(GetDevice()), 1);
        }
        if (frame == 3) TypeKey(VK_ESCAPE);
    };

    // A failed start-up returns 1 as well, so startupFailed below is what tells the two apart; 0
    // is left for the copy that steps aside.
    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(startupFailed, 0);
    EXPECT_TRUE(ShownMessages().empty());
    // No frame is drawn while the quit messages wait in the queue.
    EXPECT_EQ(scriptedScene.frames, 3);
    EXPECT_FALSE(scriptedScene.hitFrameLimit);
    EXPECT_FALSE(IsWindow(mainWindow));
    // Repeats the run's seed, the virtual clock's 12345. The first number matches only if nothing
    // called rand between the seeding and frame 1.
    srand(12345);
    EXPECT_EQ(firstRandom, rand());
    ExpectEverythingReleased();
    ExpectCursorShownOnce();
}

TEST_F(ShellTest, SecondCopyStepsAsideWithoutWindowOrMessage) {
    HolderProcess holder;
    ASSERT_TRUE(holder.ready());

    EXPECT_EQ(RunWinMain(), 0);

    EXPECT_EQ(startupFailed, 0);
    EXPECT_EQ(windowCreationFailed, 0);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Tidemark"), nullptr);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(scriptedScene.frames, 0);
    EXPECT_TRUE(D3DTestCreateAttempts().empty());
    EXPECT_EQ(DmusicTestComDepth(), 0);
    // Nothing was started, so nothing was shut down either.
    EXPECT_EQ(ShowCursor(FALSE), -1);
}

struct GraphicsFault {
    const char* name;
    void (*inject)();
};

// Shown by name in the test list.
void PrintTo(const GraphicsFault& c, std::ostream* os) { *os << c.name; }

class GraphicsFailureTest : public ShellTest, public ::testing::WithParamInterface<GraphicsFault> {};

TEST_P(GraphicsFailureTest, ShowsItsMessageSkipsMusicAndShutsDown) {
    GetParam().inject();
    // Were music started, its own message would join the list.
    DmusicTestFail(DMUSIC_TEST_CO_INITIALIZE, true);

    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(ShownMessages(), std::vector<std::string>{GRAPHICS_FAILED});
    EXPECT_EQ(startupFailed, 1);
    EXPECT_EQ(windowCreationFailed, 0);
    EXPECT_EQ(scriptedScene.frames, 0);
    ExpectEverythingReleased();
    // A failed start still goes through the shutdown that shows the cursor, unlike the copy that
    // steps aside.
    ExpectCursorShownOnce();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GraphicsFailureTest,
    ::testing::Values(
        GraphicsFault{"NoDirect3D", [] { D3DTestFailDirect3DCreate(true); }},
        GraphicsFault{"NoDisplayMode", [] { D3DTestFailDisplayMode(true); }},
        GraphicsFault{"NoDevice",
                      [] {
                          // Hardware and software vertex processing are both refused, so that
                          // falling back from one to the other cannot rescue the start.
                          D3DTestFailCreateDevice(D3DDEVTYPE_HAL,
                                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, true);
                          D3DTestFailCreateDevice(D3DDEVTYPE_HAL,
                                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING, true);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

struct MusicFault {
    const char* name;
    DmusicTestStep step;
    const char* ownMessage;
};

// Shown by name in the test list.
void PrintTo(const MusicFault& c, std::ostream* os) { *os << c.name; }

class MusicFailureTest : public ShellTest, public ::testing::WithParamInterface<MusicFault> {};

// Graphics start before music, so the device and the font already exist when a step fails here and
// have to be released again.
TEST_P(MusicFailureTest, ShowsBothMessagesInOrderAndReleasesTheGraphics) {
    DmusicTestFail(GetParam().step, true);

    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{GetParam().ownMessage, MUSIC_FAILED}));
    EXPECT_EQ(startupFailed, 1);
    EXPECT_EQ(scriptedScene.frames, 0);
    ExpectEverythingReleased();
    ExpectCursorShownOnce();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MusicFailureTest,
    ::testing::Values(MusicFault{"Com", DMUSIC_TEST_CO_INITIALIZE, "COMの初期化に失敗"},
                      MusicFault{"Loader", DMUSIC_TEST_CREATE_LOADER, "ローダーの初期化に失敗"},
                      MusicFault{"SoundBuffer", DMUSIC_TEST_GET_OBJECT_IN_PATH,
                                 "サウンドバッファの取得に失敗"}),
    [](const auto& info) { return std::string(info.param.name); });

// Missing files do not stop the game: each piece of music names itself, the
// pictures stay away silently, and the frames run.
TEST_F(ShellTest, MissingFilesAreReportedByNameAndTheGameRunsOn) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char folder[] = "/tmp/tidemark-empty-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // This test puts no program there; the path only points the search for the game's files at the
    // empty folder.
    std::string program = std::string(folder) + "/tidemark";
    Win32TestSetModuleFileName(program.c_str());
    scriptedScene.onFrame = [](int frame) {
        if (frame == 1) {
            EXPECT_EQ(textureSlots[TEX_CHIPS].texture, nullptr);
            EXPECT_EQ(TextFontHeight(), GAME_FONT_HEIGHT);
        }
        if (frame == 2) TypeKey(VK_ESCAPE);
    };

    EXPECT_EQ(RunWinMain(), 1);

    EXPECT_EQ(ShownMessages(), (std::vector<std::string>{"[Sound/title.mid]のロードに失敗",
                                                         "[Sound/select.mid]のロードに失敗"}));
    EXPECT_EQ(startupFailed, 0);
    EXPECT_EQ(scriptedScene.frames, 2);
    rmdir(folder);
}
