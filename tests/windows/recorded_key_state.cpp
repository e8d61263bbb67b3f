// The game's tests on Windows: the key tracker reads the keyboard through
// <windows.h>, whose GetKeyState is dllimport, so its calls go through
// user32's import pointer, not to a function of that name, and the
// recorder's GetKeyState alone would never be called. Defining the import
// pointer here, aimed at the recorder's GetKeyState, satisfies both names the
// import library would supply, so the static link takes ours and pulls in no
// user32 stub. The names are the i686 ones (stdcall decoration, underscore
// prefix), given as assembler names so that no decoration rule is guessed.
#include <windows.h>

extern "C" {
SHORT WINAPI RecordedGetKeyState(int virtualKey) __asm__("_GetKeyState@4");
SHORT(WINAPI* recordedGetKeyStateImport)(int) __asm__("__imp__GetKeyState@4") = RecordedGetKeyState;
}
