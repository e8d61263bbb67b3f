// Sleep in the browser: the program gives way to the page for that long
// (Asyncify unwinds and resumes it), since a wait on the page's one thread
// would hold up its drawing, its input and its sound.
#include "win32_state.h"

#include <emscripten.h>

VOID Sleep(DWORD milliseconds) { emscripten_sleep(milliseconds); }
