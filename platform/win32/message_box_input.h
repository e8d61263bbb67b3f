// What the events that reach a message box do to it. Input meant for any
// other window is dropped: the owner takes none while the box is up.
#pragma once

#include <SDL.h>

namespace win32 {

enum class BoxReaction {
    None,    // nothing for the box (or dropped)
    Redraw,  // the box needs drawing again
    Ok,      // OK is pressed: the box closes
    Quit,    // a quit request: the box closes and the program leaves
};

struct BoxInput {
    Uint32 windowId = 0;  // the box's SDL window
    SDL_Rect button{};    // OK, in the box's client area
    bool pressing = false;  // the left button went down on OK and is still down
};

BoxReaction ReactToEvent(BoxInput& input, const SDL_Event& event);

}  // namespace win32
