// The shape of a message box: its text wrapped into lines, the client area,
// where the text and the OK button go, and where the box opens.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace win32 {

// The width in pixels of a UTF-8 text as drawn.
using MeasureText = std::function<int(const std::string& utf8)>;

// The text cut into lines no wider than maxWidth where it can be: at line
// breaks, at spaces, between Japanese characters (never before closing
// punctuation nor after opening), and inside a word only when the word alone
// is too wide.
std::vector<std::string> WrapLines(const std::string& utf8, int maxWidth, const MeasureText& measure);

// The text with each character the face cannot draw replaced by a white
// square, or by "?" where the face has no square either, so that a face
// without Japanese still shows that there is a text and how long it is.
std::string ReplaceMissing(const std::string& utf8, const std::function<bool(char32_t)>& provided);

struct BoxLayout {
    int width = 0, height = 0;  // client area
    std::vector<std::string> lines;
    int lineHeight = 0;
    SDL_Rect text{};    // the lines, top to bottom from its top left
    SDL_Rect strip{};   // the band along the bottom that holds the button
    SDL_Rect button{};
};

// The widest text line allowed on a display of the given width.
int MaxTextWidth(int displayWidth);

BoxLayout LayOutBox(const std::string& utf8, int lineHeight, int maxTextWidth,
                    const MeasureText& measure);

// The top left of a box of the size: centred over the owner's area when
// there is one, else over the display, and kept inside the display.
SDL_Point PlaceBox(int width, int height, const SDL_Rect* owner, const SDL_Rect& display);

// What goes to stderr for a box: one line, the caption first when it has one.
std::string StderrLine(const std::string& caption, const std::string& text);

}  // namespace win32
