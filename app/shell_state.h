// State the shell's own pieces share: the accelerator table built with the
// window and read by the frame loop, and what main needs for the exit status.
#pragma once

#include <windows.h>

extern HACCEL accelerators;  // built by CreateMainWindow

// 1 when start-up failed (no window, no graphics or no music), so that main
// can end with a failure status; WinMain's own result cannot tell a missing
// window from a second copy that stepped aside.
extern int startupFailed;
// 1 when the main window could not be created.
extern int windowCreationFailed;
