// Code page 932 in the browser. Its C library (musl) knows Shift-JIS by the
// JIS tables only, where seven characters of code page 932 decode to other
// code points (0x8160 to U+301C WAVE DASH, where Windows gives U+FF5E
// FULLWIDTH TILDE, and so on), and has no name "CP932". A converter between
// code page 932 and UTF-16LE is musl's Shift-JIS with those seven put right
// on the UTF-16 side. (The NEC and IBM rows of code page 932 stay unknown:
// no text of the program uses them.)
#include <iconv.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#undef iconv_open
#undef iconv
#undef iconv_close

namespace {

enum Direction { DECODES, ENCODES };

struct Converter {
    iconv_t musl;
    Direction direction;
};

std::set<Converter*> converters;

// Code page 932's code point beside musl's for the same bytes.
constexpr std::pair<char16_t, char16_t> kDiffering[] = {
    {0xFF3C, 0x005C}, {0xFF5E, 0x301C}, {0x2225, 0x2016}, {0xFF0D, 0x2212},
    {0xFFE0, 0x00A2}, {0xFFE1, 0x00A3}, {0xFFE2, 0x00AC},
};

char16_t ToCodePage(char16_t c) {
    for (auto [windows, jis] : kDiffering)
        if (c == jis && c != 0x005C) return windows;  // a plain backslash stays one
    return c;
}

char16_t ToJis(char16_t c) {
    for (auto [windows, jis] : kDiffering)
        if (c == windows) return jis;
    return c;
}

bool IsCodePage932(const char* name) {
    return name && (strcasecmp(name, "CP932") == 0 || strcasecmp(name, "WINDOWS-31J") == 0);
}

char16_t Unit(const char* p) {
    return static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                 static_cast<unsigned char>(p[1]) << 8);
}

void PutUnit(char* p, char16_t c) {
    p[0] = static_cast<char>(c & 0xFF);
    p[1] = static_cast<char>(c >> 8);
}

}  // namespace

extern "C" {

iconv_t PageIconvOpen(const char* to, const char* from) {
    bool decodes = IsCodePage932(from), encodes = IsCodePage932(to);
    if (!decodes && !encodes) return iconv_open(to, from);
    iconv_t musl = iconv_open(encodes ? "SHIFT_JIS" : to, decodes ? "SHIFT_JIS" : from);
    if (musl == reinterpret_cast<iconv_t>(-1)) return musl;
    bool utf16 = strcasecmp(decodes ? to : from, "UTF-16LE") == 0;
    if (!utf16) return musl;  // no other pair is asked for; musl's as it is
    Converter* c = new Converter{musl, decodes ? DECODES : ENCODES};
    converters.insert(c);
    return reinterpret_cast<iconv_t>(c);
}

size_t PageIconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
    Converter* c = reinterpret_cast<Converter*>(cd);
    if (!converters.count(c)) return iconv(cd, in, inLeft, out, outLeft);
    if (!in || !*in) return iconv(c->musl, in, inLeft, out, outLeft);
    if (c->direction == DECODES) {
        char* start = *out;
        size_t result = iconv(c->musl, in, inLeft, out, outLeft);
        for (char* p = start; p + 1 < *out; p += 2) PutUnit(p, ToCodePage(Unit(p)));
        return result;
    }
    // Encoding: the UTF-16 is put into musl's code points first, in a copy.
    std::string copy(*in, *inLeft);
    for (size_t i = 0; i + 1 < copy.size(); i += 2) PutUnit(&copy[i], ToJis(Unit(&copy[i])));
    char* from = copy.data();
    size_t left = copy.size();
    size_t result = iconv(c->musl, &from, &left, out, outLeft);
    *in += copy.size() - left;
    *inLeft = left;
    return result;
}

int PageIconvClose(iconv_t cd) {
    Converter* c = reinterpret_cast<Converter*>(cd);
    if (!converters.erase(c)) return iconv_close(cd);
    int result = iconv_close(c->musl);
    delete c;
    return result;
}

}  // extern "C"
