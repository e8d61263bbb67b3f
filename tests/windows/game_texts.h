// Every text the game draws, in Shift-JIS (the sources that include this are
// built with the program's charset); those that carry a number with one.
// Both builds draw them: the Linux one writes the ink of each to a table that
// the Windows test compares its own with.
#pragma once

#include <cstddef>

extern const char* const kGameTexts[];
extern const size_t kGameTextCount;

// The font heights the game makes.
constexpr int kGameFontHeights[] = {16, 20};
