// Linked into a copy of the game for the start-up benchmark, with PresentFrame
// wrapped at link time: at the first presented frame it writes one byte to
// file descriptor 3 (the benchmark's pipe) and closes the window, so the game
// ends through its usual shut-down.
#include <windows.h>

#include <unistd.h>

#include "app_globals.h"

extern "C" HRESULT __real__Z12PresentFramev();

extern "C" HRESULT __wrap__Z12PresentFramev() {
    static bool signalled = false;
    HRESULT result = __real__Z12PresentFramev();
    if (!signalled) {
        signalled = true;
        char presented = 'P';
        ssize_t written = write(3, &presented, 1);
        (void)written;  // without a pipe there is no one to tell
        close(3);
        PostMessage(mainWindow, WM_CLOSE, 0, 0);
    }
    return result;
}
