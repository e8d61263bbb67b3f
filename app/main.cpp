// The Linux entry: hands WinMain an instance and the default show command, and
// turns what happened into the exit status a shell expects.
#include <cstdio>

#include "shell_state.h"
#include "win_main.h"

// Any distinct non-null value serves as the program's instance handle.
static char instanceTag;

int main(int, char**) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceTag);
    WinMain(instance, nullptr, nullptr, SW_SHOWDEFAULT);

    if (windowCreationFailed)
        fprintf(stderr, "tidemark: the game window could not be opened (is a display available?)\n");
    return startupFailed ? 1 : 0;
}
