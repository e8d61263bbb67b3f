// Draws as readable lines, so that a failing comparison of whole frames shows
// which draw differs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "recorder.h"

inline std::string SpriteLine(int x, int y, int slot, int srcX, int srcY, int srcW, int srcH) {
    char line[96];
    std::snprintf(line, sizeof line, "sprite %d,%d slot %d src %d,%d %dx%d", x, y, slot, srcX, srcY,
                  srcW, srcH);
    return line;
}

inline std::string TextLine(const std::string& text, int x, int y, uint32_t color) {
    char head[64];
    std::snprintf(head, sizeof head, "text %d,%d %08X ", x, y, (unsigned)color);
    return head + text;
}

inline std::vector<std::string> DrawLines() {
    std::vector<std::string> lines;
    for (const DrawCall& d : recorder.draws) {
        if (d.isText)
            lines.push_back(TextLine(d.text.text, d.text.x, d.text.y, d.text.color));
        else
            lines.push_back(SpriteLine(d.sprite.x, d.sprite.y, d.sprite.slot, d.sprite.srcX,
                                       d.sprite.srcY, d.sprite.srcW, d.sprite.srcH));
    }
    return lines;
}

// Equal line lists, or the first line where they part, which a failure of a
// whole-frame comparison is otherwise too long to show.
inline ::testing::AssertionResult SameLines(const std::vector<std::string>& actual,
                                            const std::vector<std::string>& expected) {
    const std::size_t n = actual.size() < expected.size() ? actual.size() : expected.size();
    for (std::size_t i = 0; i < n; ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure() << "draw " << i << " is \"" << actual[i]
                                                 << "\", expected \"" << expected[i] << "\"";
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " draws, expected " << expected.size()
                                             << (actual.size() > n ? "; first extra: " + actual[n]
                                                                   : "; first missing: " + expected[n]);
    return ::testing::AssertionSuccess();
}
