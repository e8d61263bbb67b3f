// The message box's own window: the text in the game's Mincho face, an OK
// button, and the modal wait until it is closed.
#pragma once

#include <windows.h>

#include <SDL.h>

#include <string>

namespace win32 {

// Called before each wait for the box's events, with the box and its OK
// button (tests feed it events so).
using BoxDriver = void (*)(SDL_Window* box, const RECT& okButton);

// Shows the box over the owner (when it is shown) or the display and returns
// once it is closed. A quit request closes it and is passed on (RequestQuit).
// False, with nothing shown, when no face or window can be had.
bool RunOwnMessageBox(HWND owner, const std::string& caption, const std::string& text,
                      BoxDriver driver);

}  // namespace win32
