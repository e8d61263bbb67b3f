// Internal state shared by the pieces of the Windows stand-in. Not for the
// program, nor for the other parts of the platform layer.
#pragma once

#include <windows.h>

#include <SDL.h>

#include <string>

namespace win32 {

struct WindowRecord {
    HWND handle = nullptr;
    std::string className;  // as registered (Shift-JIS bytes)
    std::string title;      // as given (Shift-JIS bytes)
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    SDL_Window* sdl = nullptr;
    bool destroying = false;
};

// Windows of this process.
WindowRecord* LookUpWindow(HWND window);                   // null unless alive
WindowRecord* WindowOfSdlId(Uint32 sdlWindowId);           // null when none
HWND MainWindowHandle();                                   // first alive top-level window
bool ClassHasWindows(const std::string& className);
HWND FindOwnWindow(LPCSTR className, LPCSTR windowName);  // null when none

// The frame extents the window manager reports (0 where it reports none).
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};
Borders BordersOf(const WindowRecord& rec);

// The X desktop: whether the window is on X, and whether a window manager
// runs there (false off X).
bool IsX11Window(SDL_Window* sdl);
bool WindowManagerRuns(SDL_Window* sdl);
bool ServerRendersDirectly();

// Waits briefly for the frame a window manager puts round a newly shown
// window; returns at once where none runs.
void AwaitFrame(SDL_Window* sdl);

// Message queue.
void TranslatePendingSdlEvents();
// A quit request (terminating signal, session end): WM_CLOSE to the main
// window, and no message box waits any more. QuitPending is also true while a
// WM_QUIT waits in the queue.
void RequestQuit();
bool QuitPending();
void DropMessagesFor(HWND window);
bool AltHeldAsTaken();

// The tests' virtual clock, under timeGetTime and the performance counter
// while it is on; only the tests and (if they ask) Sleep move it on.
bool ClockIsVirtual();
uint64_t VirtualMilliseconds();
void SleepOnVirtualClock(DWORD milliseconds);

// Code page 932 (and the other supported code pages) to UTF-8 for SDL.
std::string AnsiToUtf8(const char* text);
std::string AnsiToUtf8(const char* text, size_t length);
// UTF-16 to UTF-8 (an unpaired surrogate becomes U+FFFD), and to code page 932
// (a character it lacks becomes '?').
std::string WideToUtf8(const std::u16string& wide);
std::string WideToAnsi(const std::u16string& wide);

// Message boxes: the box itself, for MessageBox and MessageBoxW, with the
// texts in UTF-8; and the test capture, which records the Shift-JIS bytes
// (true when it took the text, so that no box is to be shown).
int ShowMessageBoxUtf8(HWND owner, const std::string& text, const std::string& caption, UINT type);
bool CaptureMessageBoxText(const std::string& shiftJisText);

// Per-user lock standing for "this process has a window of the class".
void HoldClassLock(const std::string& className);
void ReleaseClassLock(const std::string& className);
bool ClassLockHeldElsewhere(const std::string& className);
void ReleaseAllClassLocks();

// Shows or hides the SDL cursor as the ShowCursor counter says.
void ApplyCursor();

// Icons: the picture behind a handle from LoadIcon (null when none).
SDL_Surface* LoadIconSurface(HICON icon);

// Resets of each piece, as at program start.
void ResetWindows();
void ResetQueue();
void ResetCursor();
void ResetIcons();

// Lower-case ASCII copy, for the case-insensitive class names of Windows.
std::string FoldCase(const std::string& text);

}  // namespace win32
