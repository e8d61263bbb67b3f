#include "key_codes.h"

#include <windows.h>

namespace win32 {
namespace {

struct KeyPair {
    SDL_Scancode scancode;
    int virtualKey;
};

// Keys named by their place on the keyboard, whatever the layout and lock
// keys say: the keypad digits stay digits also with Num Lock off.
const KeyPair kPositionalKeys[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0}, {SDL_SCANCODE_KP_1, VK_NUMPAD1}, {SDL_SCANCODE_KP_2, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3}, {SDL_SCANCODE_KP_4, VK_NUMPAD4}, {SDL_SCANCODE_KP_5, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6}, {SDL_SCANCODE_KP_7, VK_NUMPAD7}, {SDL_SCANCODE_KP_8, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9}, {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_1, '1'},
    {SDL_SCANCODE_2, '2'},           {SDL_SCANCODE_3, '3'},          {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},           {SDL_SCANCODE_6, '6'},          {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'},           {SDL_SCANCODE_9, '9'},          {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_DOWN, VK_DOWN},    {SDL_SCANCODE_LEFT, VK_LEFT},   {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_SPACE, VK_SPACE},  {SDL_SCANCODE_ESCAPE, VK_ESCAPE}, {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN}, {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_BACKSPACE, VK_BACK}, {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT}, {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL}, {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_F1, VK_F1},        {SDL_SCANCODE_F2, VK_F2},       {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},        {SDL_SCANCODE_F5, VK_F5},       {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},        {SDL_SCANCODE_F8, VK_F8},       {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},      {SDL_SCANCODE_F11, VK_F11},     {SDL_SCANCODE_F12, VK_F12},
};

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
    // Letters follow the layout, as Windows letter keys do, and are the
    // upper-case ASCII codes whatever Shift and Caps Lock say.
    if (key.sym >= 'a' && key.sym <= 'z') return static_cast<int>(key.sym - 'a' + 'A');
    for (const KeyPair& pair : kPositionalKeys)
        if (pair.scancode == key.scancode) return pair.virtualKey;
    // A layout with no Latin letter on the key: the letter of its place.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return 'A' + (key.scancode - SDL_SCANCODE_A);
    return 0;
}

bool KeyOfVirtualKey(int virtualKey, SDL_Scancode& scancode, SDL_Keycode& keycode) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtualKey - 'A'));
        keycode = 'a' + (virtualKey - 'A');
        return true;
    }
    for (const KeyPair& pair : kPositionalKeys) {
        if (pair.virtualKey != virtualKey) continue;
        scancode = pair.scancode;
        // Digits, Space, Escape, Tab, Return and Backspace send their ASCII
        // code, which is also their virtual key.
        bool ascii = (virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE ||
                     virtualKey == VK_ESCAPE || virtualKey == VK_TAB || virtualKey == VK_RETURN ||
                     virtualKey == VK_BACK;
        keycode = ascii ? virtualKey : SDL_SCANCODE_TO_KEYCODE(pair.scancode);
        return true;
    }
    return false;
}

}  // namespace win32
