// Small helpers for the tests of the placement, deployment, targeting and
// battle: seas written as pictures, cursor placement, fleet checks.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game.h"
#include "game_random.h"

// Writes the 9 x 9 playing field of a grid from nine rows of nine characters,
// row 1 first; the border ring is left as it is. Fleet pictures use 'S' for a
// ship; mark pictures '.' unknown, 'c' clear, 'n' near, 's' sunk.
inline void DrawSea(SeaGrid& grid, const char* const (&rows)[9]) {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            switch (rows[r][c]) {
                case 'S': grid[r + 1][c + 1] = 1; break;
                case 'c': grid[r + 1][c + 1] = MARK_CLEAR; break;
                case 'n': grid[r + 1][c + 1] = MARK_NEAR; break;
                case 's': grid[r + 1][c + 1] = MARK_SUNK; break;
                default: grid[r + 1][c + 1] = 0; break;
            }
        }
    }
}

// The playing field of a grid as the same kind of picture, rows separated by
// '/', so a failing comparison shows the whole sea.
inline std::string PictureOf(const SeaGrid& grid) {
    std::string out;
    for (int r = 1; r <= 9; ++r) {
        if (r > 1) out += '/';
        for (int c = 1; c <= 9; ++c) {
            switch (grid[r][c]) {
                case 0: out += '.'; break;
                case 1: out += 'S'; break;
                case MARK_CLEAR: out += 'c'; break;
                case MARK_NEAR: out += 'n'; break;
                case MARK_SUNK: out += 's'; break;
                default: out += '?'; break;
            }
        }
    }
    return out;
}

inline std::string PictureOf(const char* const (&rows)[9]) {
    SeaGrid grid = {};
    DrawSea(grid, rows);
    return PictureOf(grid);
}

inline const char* const EMPTY_SEA[9] = {".........", ".........", ".........",
                                         ".........", ".........", ".........",
                                         ".........", ".........", "........."};

// True when two ships of the grid share an edge or a corner.
inline bool TwoShipsTouch(const SeaGrid& fleet) {
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc) && fleet[r][c] == 1 && fleet[r + dr][c + dc] == 1) return true;
    return false;
}

// Cells of the whole 11 x 11 grid holding 1.
inline int CountShips(const SeaGrid& grid) {
    int n = 0;
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) n += grid[r][c] == 1;
    return n;
}

inline bool RingIsZero(const SeaGrid& grid) {
    for (int i = 0; i < 11; ++i)
        if (grid[0][i] || grid[10][i] || grid[i][0] || grid[i][10]) return false;
    return true;
}

// Puts the cursor on a cell with its four pixel fields, as the steps keep them.
inline void PutCursor(int row, int col) {
    gameState.cursorRow = row;
    gameState.cursorCol = col;
    gameState.cursorX = 40 + 32 * col;
    gameState.cursorY = 56 + 32 * row;
    gameState.radarCursorX = 403 + 16 * col;
    gameState.radarCursorY = 59 + 16 * row;
}

inline ::testing::AssertionResult CursorIsAt(int row, int col) {
    const GameState& g = gameState;
    if (g.cursorRow == row && g.cursorCol == col && g.cursorX == 40 + 32 * col &&
        g.cursorY == 56 + 32 * row && g.radarCursorX == 403 + 16 * col &&
        g.radarCursorY == 59 + 16 * row)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "cursor at (" << g.cursorRow << ", " << g.cursorCol << ") pixels ("
           << g.cursorX << ", " << g.cursorY << ") radar (" << g.radarCursorX << ", "
           << g.radarCursorY << "), expected (" << row << ", " << col << ")";
}

// How many draws the game's generator has made since it was seeded with
// `seed`, found by matching its next few draws against that seed's sequence
// (so the generator moves on); -1 if not within maxDraws.
inline int DrawsSinceSeed(unsigned seed, int maxDraws) {
    constexpr int PROBE = 4;
    int32_t probe[PROBE];
    for (int32_t& p : probe) p = NextRandom();
    std::srand(seed);
    std::vector<int32_t> sequence(maxDraws + PROBE);
    for (int32_t& v : sequence) v = NextRandom();
    for (int k = 0; k <= maxDraws; ++k)
        if (std::equal(probe, probe + PROBE, sequence.begin() + k)) return k;
    return -1;
}
