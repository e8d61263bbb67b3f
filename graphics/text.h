// Text drawing with the current text font.
#pragma once

#include <windows.h>

// Draws the NUL-terminated Shift-JIS text with its top-left corner at (x, y)
// in the ARGB colour; returns the text height the font reports.
int DrawTextAt(const char* text, int x, int y, DWORD color);
