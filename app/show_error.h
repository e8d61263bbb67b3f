#pragma once

#include <windows.h>

// Shows the text in a modal message box owned by the main window, with an
// empty caption; returns what MessageBox returns.
int ShowError(const char* text);
