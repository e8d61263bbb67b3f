// Wrapping and placing a message box, apart from any window so that the
// shape can be checked headless.
#include "message_box_layout.h"

#include <algorithm>
#include <cstdint>

namespace win32 {
namespace {

constexpr int kMargin = 20;          // round the text
constexpr int kMaxTextWidth = 480;   // wider texts wrap
constexpr int kMinBoxWidth = 240;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kStripPadding = 12;    // above and below the button

// Closing punctuation, small kana and the prolonged sound mark never start a
// line; opening brackets never end one.
const char32_t kNoBreakBefore[] =
    U"、。，．・：；？！ー）」』】〕〉》］｝…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
const char32_t kNoBreakAfter[] = U"（「『【〔〈《［｛";

// The set ends at its NUL, so a zero character never matches.
bool In(const char32_t* set, char32_t c) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// Characters from the CJK radicals on (kana, kanji, full-width forms) may be
// broken between; runs of the others are words.
bool IsWide(char32_t c) { return c >= 0x2E80; }

struct CodePoint {
    char32_t value;
    std::string bytes;
};

// The lead byte alone decides the length; continuation bytes are not checked. Each entry keeps its
// original bytes, so joining them gives the text back unchanged. For E3 81 82 the lead leaves 3,
// then 0xC1, then 0x3042.
std::vector<CodePoint> Decode(const std::string& text) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = (unsigned char)text[i];
        // A stray continuation byte counts as one character, so the loop moves on with every pass.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text takes only the bytes that remain.
        length = std::min(length, text.size() - i);
        char32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k) value = (value << 6) | ((unsigned char)text[i + k] & 0x3F);
        out.push_back({value, text.substr(i, length)});
        i += length;
    }
    return out;
}

// A piece no line break may fall inside, with the spaces that came before it.
struct Segment {
    std::string spacesBefore;
    std::vector<CodePoint> chars;
    std::string Text() const {
        std::string text;
        for (const CodePoint& c : chars) text += c.bytes;
        return text;
    }
};

// Splits a paragraph at spaces and at the permitted breaks beside wide characters: "ab 漢字。" gives
// "ab", "漢" with one space before it, and "字。". Spaces at the paragraph's end belong to no segment
// and are dropped.
std::vector<Segment> Segments(const std::vector<CodePoint>& paragraph) {
    std::vector<Segment> segments;
    std::string spaces;
    bool open = false;  // the last segment may still grow (no space since)
    for (const CodePoint& c : paragraph) {
        if (c.value == ' ' || c.value == '\t') {
            // A tab counts as a single space.
            spaces += ' ';
            open = false;
            continue;
        }
        if (open) {
            char32_t previous = segments.back().chars.back().value;
            bool mayBreak = (IsWide(previous) || IsWide(c.value)) && !In(kNoBreakBefore, c.value) &&
                            !In(kNoBreakAfter, previous);
            if (!mayBreak) {
                segments.back().chars.push_back(c);
                continue;
            }
        }
        segments.push_back({spaces, {c}});
        spaces.clear();
        open = true;
    }
    return segments;
}

// Fills lines greedily, measuring the whole joined line each time instead of adding up widths. An
// empty paragraph still yields one empty line, which keeps blank lines in the text.
void WrapParagraph(const std::vector<CodePoint>& paragraph, int maxWidth, const MeasureText& measure,
                   std::vector<std::string>* lines) {
    std::string line;
    bool lineStarted = false;  // the paragraph's leading spaces are kept
    for (const Segment& segment : Segments(paragraph)) {
        std::string piece = segment.Text();
        std::string joined = line + segment.spacesBefore + piece;
        if (measure(joined) <= maxWidth) {
            line = joined;
            lineStarted = true;
            continue;
        }
        // The spaces before a piece that moves to a new line are dropped with the break.
        if (lineStarted && measure(piece) <= maxWidth) {
            lines->push_back(line);
            line = piece;
            continue;
        }
        // Too wide even alone: cut it where each line is full.
        if (lineStarted) lines->push_back(line);
        line = lineStarted ? std::string() : segment.spacesBefore;
        lineStarted = true;
        for (const CodePoint& c : segment.chars) {
            // An empty line takes its character whatever the width, so a very narrow limit cannot
            // produce endless empty lines.
            if (!line.empty() && measure(line + c.bytes) > maxWidth) {
                lines->push_back(line);
                line.clear();
            }
            line += c.bytes;
        }
    }
    lines->push_back(line);
}

}  // namespace

// Dropping every carriage return makes CR LF one break, while a lone CR vanishes without breaking.
// A text ending in a newline gets a final empty line.
std::vector<std::string> WrapLines(const std::string& utf8, int maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::vector<CodePoint> paragraph;
    for (const CodePoint& c : Decode(utf8)) {
        if (c.value == '\r') continue;
        if (c.value == '\n') {
            WrapParagraph(paragraph, maxWidth, measure, &lines);
            paragraph.clear();
            continue;
        }
        paragraph.push_back(c);
    }
    WrapParagraph(paragraph, maxWidth, measure, &lines);
    return lines;
}

std::string ReplaceMissing(const std::string& utf8, const std::function<bool(char32_t)>& provided) {
    const char* standIn = provided(U'□') ? "□" : "?";
    std::string out;
    for (const CodePoint& c : Decode(utf8)) {
        // Control characters pass through, since WrapLines still needs the newlines.
        bool control = c.value < 0x20 || c.value == 0x7F;
        out += control || provided(c.value) ? c.bytes : standIn;
    }
    return out;
}

// Leaves room for four margins: a display 400 wide gives 320, one 800 wide is capped at 480, and
// one 150 wide is raised to the button's 88.
int MaxTextWidth(int displayWidth) {
    return std::clamp(displayWidth - 4 * kMargin, kButtonWidth, kMaxTextWidth);
}

// Stacks margin, text, margin and button strip. Two lines of height 20, the widest 100, give a box
// 240 by 130 with the strip at 80 and the button at 76, 92.
BoxLayout LayOutBox(const std::string& utf8, int lineHeight, int maxTextWidth,
                    const MeasureText& measure) {
    BoxLayout box;
    box.lines = WrapLines(utf8, maxTextWidth, measure);
    box.lineHeight = lineHeight;
    int textWidth = 0;
    for (const std::string& line : box.lines) textWidth = std::max(textWidth, measure(line));
    box.width = std::max(textWidth + 2 * kMargin, kMinBoxWidth);
    box.text = SDL_Rect{kMargin, kMargin, textWidth, (int)box.lines.size() * lineHeight};
    int stripTop = box.text.y + box.text.h + kMargin;
    box.strip = SDL_Rect{0, stripTop, box.width, kButtonHeight + 2 * kStripPadding};
    box.button = SDL_Rect{(box.width - kButtonWidth) / 2, stripTop + kStripPadding, kButtonWidth,
                          kButtonHeight};
    box.height = box.strip.y + box.strip.h;
    return box;
}

// Centres the box on the owner, or on the display without one, then pulls it inside the display.
// The upper bound is applied first, so a box larger than the display keeps its top left corner
// visible.
SDL_Point PlaceBox(int width, int height, const SDL_Rect* owner, const SDL_Rect& display) {
    const SDL_Rect& area = owner ? *owner : display;
    int x = area.x + (area.w - width) / 2;
    int y = area.y + (area.h - height) / 2;
    x = std::max(display.x, std::min(x, display.x + display.w - width));
    y = std::max(display.y, std::min(y, display.y + display.h - height));
    return SDL_Point{x, y};
}

std::string StderrLine(const std::string& caption, const std::string& text) {
    std::string line = caption.empty() ? text : caption + ": " + text;
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // The CR of a CR LF pair is skipped, so the pair becomes one space and not two.
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;
        out += line[i] == '\n' || line[i] == '\r' ? ' ' : line[i];
    }
    return out;
}

}  // namespace win32
