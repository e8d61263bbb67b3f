// The whole program in this process, played from the keyboard by a script:
// the title, a display switch there and back, two games (one won in a shot,
// one with misses on both sides), each back to the title, then Escape. Meant
// to run under valgrind; exits 0 when the script ran to its end.
//
// The script reads the game's state once a frame: the frame loop's call of
// RunScene is wrapped at link time (-Wl,--wrap), and the keys it presses
// enter the window's queue like typed ones.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "app_globals.h"
#include "game_state.h"
#include "shell_state.h"
#include "win32_test.h"
#include "win_main.h"

extern "C" void __real__Z8RunScenev();

namespace {

// Each frame lasts this long on the virtual clock: the animations move on
// quickly, and a key held for one frame never repeats.
constexpr DWORD FRAME_MILLISECONDS = 50;
constexpr int FRAME_LIMIT = 20000;  // a script that lost its way stops here

struct Script {
    int frames = 0;
    int pendingUp = 0;   // the key to let go at the next frame
    int idle = 0;        // frames to wait before the next key
    int displaySwitches = 0;
    int gamesFinished = 0;
    int resultFrames = 0;
    int misses = 0;      // shots at empty water in this game
    int playerShots = 0;
    int computerShots = 0;
    int32_t lastTurn = TURN_PLAYER;
    bool quitting = false;
    bool lost = false;   // the frame limit was reached
};

Script script;

// The fleet of each game and the cells its ships go to.
constexpr int FLEET_SIZES[2] = {1, 2};
constexpr std::pair<int, int> PLACES[2] = {{5, 5}, {2, 8}};
constexpr int MISSES_WANTED[2] = {0, 3};

void Press(int vk) {
    Win32TestPushKey(vk, true);
    script.pendingUp = vk;
}

// A key towards the cell, or 0 when the cursor is on it.
int StepTowards(int row, int col) {
    const GameState& g = gameState;
    if (g.cursorRow < row) return VK_DOWN;
    if (g.cursorRow > row) return VK_UP;
    if (g.cursorCol < col) return VK_RIGHT;
    if (g.cursorCol > col) return VK_LEFT;
    return 0;
}

// The cell to fire at: empty water while misses are wanted, else a ship.
std::pair<int, int> Target() {
    const GameState& g = gameState;
    const bool wantMiss = script.misses < MISSES_WANTED[script.gamesFinished];
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            if ((g.enemyFleet[r][c] == 1) != wantMiss && g.playerMarks[r][c] == MARK_UNKNOWN)
                return {r, c};
    return {1, 1};
}

int NextKey() {
    const GameState& g = gameState;
    switch (g.scene) {
    case SCENE_TITLE:
        if (script.displaySwitches < 2) {
            ++script.displaySwitches;
            script.idle = 5;
            return VK_F4;
        }
        if (script.gamesFinished < 2) return VK_SPACE;
        script.quitting = true;
        return VK_ESCAPE;
    case SCENE_FLEET_SIZE: {
        const int size = FLEET_SIZES[script.gamesFinished];
        return g.fleetSize == size ? 'Y' : '0' + size;
    }
    case SCENE_PLACEMENT: {
        const auto [row, col] = PLACES[g.playerShipCount];
        const int step = StepTowards(row, col);
        return step ? step : 'V';
    }
    case SCENE_BATTLE: {
        const bool playersMove = g.turn == TURN_PLAYER && g.splashActive == 0 &&
                                 g.shotLanded == 0 && g.shotResult == SHOT_NONE;
        if (!playersMove) return 0;
        if (g.seaView == 0) return VK_SPACE;
        const auto [row, col] = Target();
        const int step = StepTowards(row, col);
        if (step) return step;
        if (g.enemyFleet[row][col] != 1) ++script.misses;
        ++script.playerShots;
        return 'X';
    }
    case SCENE_RESULT:
        // The result stays up a while before Q.
        if (++script.resultFrames < 40) return 0;
        script.resultFrames = 0;
        script.misses = 0;
        ++script.gamesFinished;
        return 'Q';
    default:
        return 0;
    }
}

}  // namespace

extern "C" void __wrap__Z8RunScenev() {
    __real__Z8RunScenev();
    Win32TestAdvanceClock(FRAME_MILLISECONDS);
    if (gameState.turn == TURN_ENEMY_FIRED && script.lastTurn != TURN_ENEMY_FIRED)
        ++script.computerShots;
    script.lastTurn = gameState.turn;
    if (++script.frames > FRAME_LIMIT) {
        if (!script.lost) PostMessage(mainWindow, WM_CLOSE, 0, 0);
        script.lost = true;
        return;
    }
    if (script.pendingUp) {
        Win32TestPushKey(script.pendingUp, false);
        script.pendingUp = 0;
        script.idle = script.idle > 1 ? script.idle : 1;
        return;
    }
    if (script.idle > 0) {
        --script.idle;
        return;
    }
    if (script.quitting) return;
    if (int vk = NextKey()) Press(vk);
}

int main(int argc, char** argv) {
    // The game's files sit beside the built program.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Windows of the game's class elsewhere on this machine must not make it
    // step aside: a lock folder of this run only.
    char lockFolder[] = "/tmp/tidemark-scripted-game-XXXXXX";
    if (!mkdtemp(lockFolder)) return 2;
    setenv("XDG_RUNTIME_DIR", lockFolder, 1);
    const std::string module = std::string(argv[1]) + "/tidemark";
    Win32TestSetModuleFileName(module.c_str());
    Win32TestUseVirtualClock(true);
    Win32TestSetClock(1000);

    static char instanceTag;
    const int result = WinMain(reinterpret_cast<HINSTANCE>(&instanceTag), nullptr, nullptr,
                               SW_SHOWDEFAULT);
    Win32TestSetModuleFileName(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(lockFolder, ignored);

    std::printf("frames %d, display switches %d, games finished %d, shots %d by the player and "
                "%d by the computer%s\n",
                script.frames, script.displaySwitches, script.gamesFinished, script.playerShots,
                script.computerShots, script.lost ? ", frame limit hit" : "");
    // The first game is won with one shot; the second has the computer fire too.
    const bool complete = result == 1 && !startupFailed && script.quitting && !script.lost &&
                          script.gamesFinished == 2 && script.playerShots >= 5 &&
                          script.computerShots >= 1;
    return complete ? 0 : 1;
}
