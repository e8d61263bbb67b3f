// MultiByteToWideChar: the system code page here is 932 (Shift-JIS as
// Windows has it), decoded through iconv. A byte sequence that is malformed
// or cut off becomes U+FFFD; nothing is read or written past either buffer.
#include "win32_state.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace win32 {
namespace {

constexpr UINT kCodePageShiftJis = 932;
constexpr UINT kCodePageUtf8 = 65001;
constexpr UINT kCodePageOem = 1;
constexpr UINT kCodePageThreadAnsi = 3;
constexpr char16_t kReplacement = 0xFFFD;

// One converter per code page and thread, opened on first use.
class Decoder {
public:
    explicit Decoder(const char* from) : cd_(iconv_open("UTF-16LE", from)) {}
    ~Decoder() {
        if (ok()) iconv_close(cd_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Appends the UTF-16 of the bytes to out; returns false when some bytes
    // were malformed (each such spot gives one U+FFFD).
    bool Decode(const char* bytes, size_t length, std::u16string& out) {
        bool clean = true;
        char* in = const_cast<char*>(bytes);
        size_t inLeft = length;
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            Append(buffer, static_cast<size_t>(outPtr - buffer), out);
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            clean = false;
            out.push_back(kReplacement);
            if (errno == EILSEQ) {
                // Skip only the bad byte: a plain byte after a broken lead
                // byte still decodes as itself.
                ++in;
                --inLeft;
            } else {
                inLeft = 0;  // EINVAL: the text ends inside a character
            }
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return clean;
    }

private:
    static void Append(const char* utf16le, size_t bytes, std::u16string& out) {
        for (size_t i = 0; i + 1 < bytes; i += 2)
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                                static_cast<unsigned char>(utf16le[i + 1]) << 8));
    }

    iconv_t cd_;
};

Decoder* DecoderFor(UINT codePage) {
    thread_local Decoder shiftJis("CP932");
    thread_local Decoder utf8("UTF-8");
    switch (codePage) {
    case CP_ACP:
    case kCodePageOem:
    case kCodePageThreadAnsi:
    case kCodePageShiftJis: return shiftJis.ok() ? &shiftJis : nullptr;
    case kCodePageUtf8: return utf8.ok() ? &utf8 : nullptr;
    default: return nullptr;
    }
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string AnsiToUtf8(const char* text, size_t length) {
    std::u16string wide;
    if (Decoder* decoder = DecoderFor(CP_ACP)) decoder->Decode(text, length, wide);
    return WideToUtf8(wide);
}

std::string AnsiToUtf8(const char* text) {
    return text ? AnsiToUtf8(text, std::strlen(text)) : std::string();
}

std::string WideToUtf8(const std::u16string& wide) {
    std::string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;
        }
        AppendUtf8(c, out);
    }
    return out;
}

std::string WideToAnsi(const std::u16string& wide) {
    std::string out;
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::string utf16le;
    for (char16_t c : wide) {
        utf16le.push_back(static_cast<char>(c & 0xFF));
        utf16le.push_back(static_cast<char>(c >> 8));
    }
    char* in = utf16le.data();
    size_t inLeft = utf16le.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A character the code page lacks becomes '?', as Windows writes it.
        out.push_back('?');
        size_t skip = inLeft >= 2 ? 2 : inLeft;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

}  // namespace win32

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                        LPWSTR wideChar, int wideCharCount) {
    if (!multiByte || multiByteCount == 0 || multiByteCount < -1 || wideCharCount < 0) return 0;
    if (wideCharCount > 0 && !wideChar) return 0;
    win32::Decoder* decoder = win32::DecoderFor(codePage);
    if (!decoder) return 0;

    // A count of -1 takes the whole string with its NUL.
    size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1
                                         : static_cast<size_t>(multiByteCount);
    std::u16string wide;
    bool clean = decoder->Decode(multiByte, length, wide);
    if (!clean && (flags & MB_ERR_INVALID_CHARS)) return 0;
    if (wide.size() > 0x7FFFFFFF) return 0;
    int needed = static_cast<int>(wide.size());
    if (wideCharCount == 0) return needed;  // only the size asked for
    if (needed > wideCharCount) return 0;   // does not fit: nothing written
    std::memcpy(wideChar, wide.data(), wide.size() * sizeof(WCHAR));
    return needed;
}
