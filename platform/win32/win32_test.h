// Test hooks of the Windows stand-in. Tests and test tools only: the program
// never calls these.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct SDL_Window;

// Message boxes: while capturing, MessageBox records its text (the bytes as
// passed, Shift-JIS), MessageBoxW its text in code page 932, and each returns
// IDOK without showing anything.
void Win32TestCaptureMessageBoxes(bool capture);
const std::vector<std::string>& Win32TestMessageBoxTexts();
void Win32TestClearMessageBoxTexts();

// Message boxes on a headless video driver: while a driver is set, MessageBox
// shows its own box there too (the dummy driver draws into memory) and calls
// the driver before each wait for the box's events, with the box's window and
// its OK button (in the box's client area). Null restores the usual
// stderr-only behaviour there.
using Win32TestBoxDriver = void (*)(SDL_Window* box, const RECT& okButton);
void Win32TestDriveMessageBoxes(Win32TestBoxDriver driver);

// Millisecond clock: while virtual, timeGetTime returns the value set here
// instead of reading the monotonic clock, and QueryPerformanceCounter the same
// time in its own counts (it does not wrap at 32 bits). Sleep then returns at
// once; it moves the virtual clock on by its milliseconds only while
// SleepAdvancesClock is on (off at program start).
void Win32TestUseVirtualClock(bool on);
void Win32TestSetClock(DWORD milliseconds);
void Win32TestAdvanceClock(DWORD milliseconds);
void Win32TestSleepAdvancesClock(bool on);

// Keyboard: a key going down or up, as if typed on the keyboard; it enters the
// same queue as real key events (so GetKeyState follows it only once
// PeekMessage has taken it). altHeld makes it a WM_SYSKEY* message.
void Win32TestPushKey(int virtualKey, bool down, bool altHeld = false);

// GetModuleFileNameA returns this path instead of the executable's while set;
// null restores the real one.
void Win32TestSetModuleFileName(const char* path);

// Frame extents: while set, a window with a frame reports these extents (in
// pixels) instead of what the window manager says (the dummy video driver
// says none). Borderless and full-screen windows still have none.
void Win32TestSetFrameExtents(int top, int left, int bottom, int right);

// The lock file that stands for "a window of this class exists" across
// processes (empty when no private lock directory can be had).
std::string Win32TestLockFilePath(const char* className);

// Forgets every window, class, queued message, key state and accelerator
// table, and sets the cursor counter back to 0, as at program start (the SDL
// subsystems stay up; message-box capture, the virtual clock and the module
// file name are left as they are).
void Win32TestResetAll();
