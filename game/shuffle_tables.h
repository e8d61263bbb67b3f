// The row and column orders (0-based) that the computer's deployment pass and
// its targeting walk the sea in.
#pragma once

#include <cstdint>

extern const int32_t tateNum[9];  // rows
extern const int32_t yokoNum[9];  // columns
