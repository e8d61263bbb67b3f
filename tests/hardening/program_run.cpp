#include "program_run.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app_globals.h"
#include "d3d_test.h"
#include "dmusic_test.h"
#include "game.h"
#include "graphics_state.h"
#include "texture_slots.h"
#include "win32_test.h"
#include "win_main.h"
#include "../support/private_folder.h"

ProgramRun programRun;

// The frame loop's call of RunScene comes here (linked with
// --wrap=_Z8RunScenev); the game's own RunScene is the "real" one.
extern "C" void __real__Z8RunScenev();

extern "C" void __wrap__Z8RunScenev() {
    ProgramRun& run = programRun;
    ++run.frames;
    // With the default limit, frames 1 to 20000 run and frame 20001 posts the one WM_CLOSE. From
    // then on neither the scene, the hooks nor the clock advance, but frames still counts up until
    // the loop ends.
    if (run.frames > run.frameLimit) {
        if (!run.hitFrameLimit) PostMessage(mainWindow, WM_CLOSE, 0, 0);
        run.hitFrameLimit = true;
        return;
    }
    static Scene lastScene = -1;
    // The static outlives a run. Without this reset, a second run starting in the scene where the
    // first ended would not count that entry.
    if (run.frames == 1) lastScene = -1;
    if (gameState.scene != lastScene && gameState.scene >= 0 && gameState.scene <= 6)
        ++run.sceneVisits[gameState.scene];
    // Taken before the scene runs, so a change made during this frame is counted at the start of
    // the next one.
    lastScene = gameState.scene;

    if (run.beforeFrame) run.beforeFrame(run.frames);
    __real__Z8RunScenev();
    if (run.afterFrame) run.afterFrame(run.frames);
    // The clock moves last: both hooks and the scene see the same time unless a hook moves it.
    Win32TestAdvanceClock(run.frameMilliseconds);
}

namespace {

// A window of the game's class in another process (a game being played, a
// test running beside this one) would make WinMain step aside: this process
// keeps its locks in a folder of its own.
void UsePrivateLockFolder() {
    const std::string& folder = PrivateTestFolder("/tmp/tidemark-hardening-locks-XXXXXX");
    ASSERT_FALSE(folder.empty());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace

std::filesystem::path BuiltProgramFolder() { return TIDEMARK_APP_DIR; }

void ProgramTest::SetUp() {
    UsePrivateLockFolder();
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/tidemark-hardening-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder = made;
    for (const char* sub : {"Images", "Sound"})
        std::filesystem::copy(BuiltProgramFolder() / sub, folder / sub,
                              std::filesystem::copy_options::recursive);

    Win32TestResetAll();
    Win32TestCaptureMessageBoxes(true);
    Win32TestClearMessageBoxTexts();
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(100000);
    Win32TestSetModuleFileName((folder / "tidemark").c_str());
    D3DTestResetAll();
    DmusicTestClearFailures();
    DmusicTestUseDefaultSoundFontPaths();
    // Also drops the hooks of the test before, which may hold references to locals that are gone.
    programRun = ProgramRun{};
    // As at program start: every run of WinMain in this process begins from
    // zeroed static state.
    std::memset(&gameState, 0, sizeof gameState);
    std::memset(textureSlots, 0, sizeof textureSlots);
    mainWindow = nullptr;
    appInstance = nullptr;
    isFullscreen = 0;
}

void ProgramTest::TearDown() {
    Win32TestSetModuleFileName(nullptr);
    Win32TestUseVirtualClock(false);
    D3DTestResetAll();
    DmusicTestClearFailures();
    DmusicTestUseDefaultSoundFontPaths();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

int ProgramTest::RunProgram() {
    // Only its address matters: a distinct, non-null instance handle.
    static char instanceTag;
    return WinMain(reinterpret_cast<HINSTANCE>(&instanceTag), nullptr, nullptr, SW_SHOWDEFAULT);
}

std::vector<std::string> ShownMessages() { return Win32TestMessageBoxTexts(); }

// ---- The touring player --------------------------------------------------------

namespace {

// The first of the computer's ships in reading order, or false.
bool FirstEnemyShip(int* row, int* col) {
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            if (gameState.enemyFleet[r][c] == 1) {
                *row = r;
                *col = c;
                return true;
            }
    return false;
}

// Rows are settled before columns. From (5,5) to (3,7) the answer is Up until the row is 3, then
// Right until the column is 7, then 0 for "already there", which BattleKey turns into the shot.
int KeyTowards(int row, int col) {
    const GameState& g = gameState;
    if (g.cursorRow < row) return VK_DOWN;
    if (g.cursorRow > row) return VK_UP;
    if (g.cursorCol < col) return VK_RIGHT;
    if (g.cursorCol > col) return VK_LEFT;
    return 0;
}

// Returns 0, no key, while a splash, a landed shot or a result is pending, or when it is not the
// player's turn.
int BattleKey() {
    const GameState& g = gameState;
    const bool playersMove = g.turn == TURN_PLAYER && g.splashActive == 0 && g.shotLanded == 0 &&
                             g.shotResult == SHOT_NONE;
    if (!playersMove) return 0;
    if (g.seaView == 0) return VK_SPACE;
    int row, col;
    if (!FirstEnemyShip(&row, &col)) return 0;
    const int move = KeyTowards(row, col);
    return move ? move : 'X';
}

}  // namespace

void TourPlayer::AfterFrame() {
    // A press is let go one call later, so the key stays down for exactly one RunScene and a new
    // press comes at most every second frame.
    if (heldKey != 0) {
        Win32TestPushKey(heldKey, false);
        heldKey = 0;
        return;
    }
    const GameState& g = gameState;
    int key = 0;
    switch (g.scene) {
        case SCENE_TITLE:
            // The title is met twice: before the result it starts the game, afterwards it ends the
            // program.
            if (seenResult) backAtTitle = true;
            key = backAtTitle ? VK_ESCAPE : VK_SPACE;
            break;
        case SCENE_FLEET_SIZE: key = g.fleetSize == 2 ? 'Y' : '2'; break;
        case SCENE_PLACEMENT:
            // V until the cell under the cursor holds a ship, then Right to leave it for the next
            // placement.
            key = g.playerFleet[g.cursorRow][g.cursorCol] == 1 ? VK_RIGHT : 'V';
            break;
        case SCENE_BATTLE: key = BattleKey(); break;
        case SCENE_RESULT:
            seenResult = true;
            key = 'Q';
            break;
        default: break;
    }
    if (key == 0) return;
    Win32TestPushKey(key, true);
    heldKey = key;
}
