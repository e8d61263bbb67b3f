// Text of any bytes through MultiByteToWideChar, with any input count and
// output size, and through the UTF-8 conversion that captions and message
// boxes use.
//
// Input layout: byte 0 picks the code page, byte 1 bit 0 sets
// MB_ERR_INVALID_CHARS, bytes 2-3 the input count (0xFFFF: -1, the text with
// a NUL; 0xFFFE: -2; else modulo the text's length + 1), bytes 4-5 the output
// size (0: the size query; 0xFFFF: the size the query gave; else modulo that
// size + 8). The rest is the text.
#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_entries.h"
#include "win32_state.h"

namespace {

constexpr UINT CODE_PAGES[] = {CP_ACP, 932, CP_UTF8, 1, 1252};

// False when the bytes are not well-formed UTF-8 of scalar values.
bool IsUtf8(const std::string& s) {
    static const char32_t least[] = {0, 0x80, 0x800, 0x10000};  // no overlong forms
    for (size_t i = 0; i < s.size();) {
        unsigned char b = (unsigned char)s[i];
        int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0 || s.size() - i <= (size_t)n) return false;
        char32_t c = n == 0 ? b : b & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            unsigned char t = (unsigned char)s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
        i += (size_t)n + 1;
    }
    return true;
}

}  // namespace

std::string FuzzShiftJis(const uint8_t* data, size_t size) {
    std::ostringstream faults;
    uint8_t head[6] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    size_t headSize = size < sizeof head ? size : sizeof head;
    std::memcpy(head, data, headSize);
    const UINT codePage = CODE_PAGES[head[0] % (sizeof CODE_PAGES / sizeof CODE_PAGES[0])];
    const DWORD flags = (head[1] & 1) ? MB_ERR_INVALID_CHARS : 0;
    const unsigned countPick = head[2] | head[3] << 8;
    const unsigned outPick = head[4] | head[5] << 8;
    const size_t textSize = size - headSize;

    // The text in a buffer of its own size, so that a read past it is caught;
    // the NUL-terminated form gets its NUL and nothing after it.
    int count;
    std::vector<char> text(data + headSize, data + size);
    if (countPick == 0xFFFF) {
        count = -1;
        text.push_back('\0');
    } else if (countPick == 0xFFFE) {
        count = -2;
    } else {
        count = (int)(countPick % (textSize + 1));
    }
    const char* input = text.empty() ? "" : text.data();

    const int needed = MultiByteToWideChar(codePage, flags, input, count, nullptr, 0);
    if (count == 0 || count < -1) {
        if (needed != 0) faults << "count " << count << " gave " << needed << "; ";
        return faults.str();
    }
    if (needed < 0) faults << "a negative size " << needed << "; ";

    const int outSize = outPick == 0 ? 0 : outPick == 0xFFFF ? needed : (int)(outPick % (needed + 8));
    std::vector<WCHAR> out((size_t)outSize);
    const int written =
        MultiByteToWideChar(codePage, flags, input, count, outSize ? out.data() : nullptr, outSize);
    if (outSize == 0) {
        if (written != needed) faults << "two size queries disagree; ";
    } else if (needed > 0 && outSize >= needed) {
        if (written != needed) faults << "wrote " << written << " of " << needed << "; ";
    } else if (written != 0) {
        faults << "wrote " << written << " into " << outSize << " for " << needed << "; ";
    }

    if (outSize > 0 && written > 0) {
        if (count == -1 && out[(size_t)written - 1] != 0) faults << "the NUL was not written; ";
        // Plain ASCII reads as itself in every code page we know.
        bool ascii = true;
        size_t length = count == -1 ? std::strlen(input) : (size_t)count;
        for (size_t i = 0; i < length; ++i) ascii = ascii && (unsigned char)input[i] < 0x80;
        if (ascii && codePage != 1252 && (size_t)written >= length) {
            for (size_t i = 0; i < length; ++i)
                if (out[i] != (WCHAR)input[i]) {
                    faults << "ASCII byte " << i << " changed; ";
                    break;
                }
        }
    }

    // Captions and message boxes: whatever the bytes, well-formed UTF-8.
    const std::string utf8 = win32::AnsiToUtf8(input, textSize);
    if (!IsUtf8(utf8)) faults << "AnsiToUtf8 gave malformed UTF-8; ";
    return faults.str();
}
