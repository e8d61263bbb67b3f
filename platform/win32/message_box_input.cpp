// Enter, Space and Escape press OK, as a click on it does (down and up on the
// button); the window manager's close button counts as OK too.
#include "message_box_input.h"

namespace win32 {
namespace {

bool IsOkKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

bool OnButton(const BoxInput& input, int x, int y) {
    SDL_Point point{x, y};
    return SDL_PointInRect(&point, &input.button);
}

BoxReaction ReactToWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: return BoxReaction::Ok;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: return BoxReaction::Redraw;
    default: return BoxReaction::None;
    }
}

}  // namespace

BoxReaction ReactToEvent(BoxInput& input, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return BoxReaction::Quit;
    case SDL_WINDOWEVENT:
        return event.window.windowID == input.windowId ? ReactToWindowEvent(event.window)
                                                       : BoxReaction::None;
    case SDL_KEYDOWN:
        // A key held from before the box repeats: only a fresh press counts.
        if (event.key.windowID != input.windowId || event.key.repeat) return BoxReaction::None;
        return IsOkKey(event.key.keysym.sym) ? BoxReaction::Ok : BoxReaction::None;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID != input.windowId || event.button.button != SDL_BUTTON_LEFT ||
            !OnButton(input, event.button.x, event.button.y))
            return BoxReaction::None;
        input.pressing = true;
        return BoxReaction::Redraw;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !input.pressing) return BoxReaction::None;
        input.pressing = false;
        if (event.button.windowID == input.windowId && OnButton(input, event.button.x, event.button.y))
            return BoxReaction::Ok;
        return BoxReaction::Redraw;
    default: return BoxReaction::None;
    }
}

}  // namespace win32
