// Virtual-key codes of SDL key events, and back (for the test keyboard).
#pragma once

#include <SDL.h>

namespace win32 {

// The virtual key of a key event; 0 for keys the program has no code for.
int VirtualKeyOf(const SDL_Keysym& key);

// The scancode and keycode a key of the given virtual key sends (US layout);
// false for a virtual key with no key here.
bool KeyOfVirtualKey(int virtualKey, SDL_Scancode& scancode, SDL_Keycode& keycode);

}  // namespace win32
