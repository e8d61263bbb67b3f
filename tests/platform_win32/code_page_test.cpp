// MultiByteToWideChar with the system code page (932): the game's own texts,
// and malformed or cut-off input, which must never read or write past the
// buffers given.
#include "win32_fixture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Decodes with an ample buffer; a return of 0 gives an empty string.
std::u16string Decode(const char* bytes, int count, DWORD flags = 0) {
    // 512 units are far more than the texts here need, so an empty result means refused input, not
    // a short buffer.
    WCHAR out[512];
    int n = MultiByteToWideChar(CP_ACP, flags, bytes, count, out, 512);
    // Built from a pointer range, so converted NUL units stay in the string and its size equals
    // the returned count.
    return std::u16string(out, out + (n > 0 ? n : 0));
}

// One NUL-ended source text and its UTF-16 form. The expected text leaves out the NUL; the test
// adds it where a count of -1 converts it.
struct TextCase {
    const char* name;
    const char* shiftJis;
    const char16_t* expected;
};

// The bytes are what the compiler stores for the game's texts.
const TextCase kGameTexts[] = {
    {"fleet-size prompt",
     "\x90\xED\x8A\xCD\x94\x7A\x92\x75\x90\x94\x82\xF0\x82\x50\x81\x60\x82\x58\x82\xDC\x82\xC5"
     "\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x20\x81\x46\x20",
     u"戦艦配置数を１～９までで入力してください ： "},
    {"half-width and full-width katakana",
     "\xBD\xCD\xDF\xB0\xBD\x83\x4C\x81\x5B\x20\x81\x45\x81\x45\x81\x45\x20\x8A\x43\x88\xE6\x90"
     "\xD8\x82\xE8\x91\xD6\x82\xA6",
     u"ｽﾍﾟｰｽキー ・・・ 海域切り替え"},
    {"font face name", "\x95\x57\x8F\x80\x96\xBE\x92\xA9", u"標準明朝"},
    {"load failure with a Windows path", "[Sound\\select.mid]\x82\xCC\x83\x8D\x81\x5B\x83\x68\x82\xC9"
                                         "\x8E\xB8\x94\x73",
     u"[Sound\\select.mid]のロードに失敗"},
    {"ASCII tilde and backslash stay ASCII", "~\\", u"~\\"},
};

TEST(Win32CodePageTest, GameTextsDecodeExactly) {
    for (const TextCase& c : kGameTexts) {
        SCOPED_TRACE(c.name);
        std::u16string expected = c.expected;
        // Without the NUL, by explicit count.
        EXPECT_EQ(Decode(c.shiftJis, static_cast<int>(std::strlen(c.shiftJis))), expected);
        // With the NUL, by -1: the NUL is converted and counted.
        EXPECT_EQ(Decode(c.shiftJis, -1), expected + u'\0');
        // A null buffer of size 0 asks only for the units needed, which must match the real
        // conversion: the two-character ASCII case needs 3 with its NUL.
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.shiftJis, -1, nullptr, 0),
                  static_cast<int>(expected.size() + 1));
    }
}

// Each case is converted, measured without a buffer, and converted again in strict mode. In 82 A0
// 82 with count 3, 82 A0 is one character and the last 82 lacks its trail byte, so two units come
// out. With -1 the NUL after that 82 must not be swallowed as its trail byte, so three come out.
TEST(Win32CodePageTest, MalformedAndCutOffSequencesBecomeReplacementCharacters) {
    const struct {
        const char* name;
        const char* bytes;
        int count;
        // A std::u16string and not a pointer, because two of the cases hold a NUL unit that a
        // pointer comparison would stop at.
        std::u16string expected;
    } cases[] = {
        {"lone lead byte at the end", "\x82\xA0\x82", 3, u"あ\uFFFD"},
        {"lone lead byte before the NUL", "\x82\xA0\x82", -1, std::u16string(u"あ\uFFFD") + u'\0'},
        {"plain byte after a lead byte is kept", "\x82\x20" "A", 3, u"\uFFFD A"},
        {"invalid trail byte", "\x81\x7F" "b", 3, u"\uFFFD\x7F" u"b"},
        {"count cuts a character in two", "\x82\xA0\x82\xA2", 3, u"あ\uFFFD"},
        {"count stops before the rest", "\x82\xA0\x82\xA2", 2, u"あ"},
        {"byte with no character", "a\xFF" "c", 3, u"a\uFFFD" u"c"},
        {"embedded NUL by count", "a\0b", 3, std::u16string(u"a") + u'\0' + u"b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes, c.count), c.expected);
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, c.bytes, c.count, nullptr, 0),
                  static_cast<int>(c.expected.size()));
        // Decode gives an empty string for a refused call. That is a clear sign here because no
        // case expects an empty text.
        EXPECT_EQ(Decode(c.bytes, c.count, MB_ERR_INVALID_CHARS).empty(),
                  c.expected.find(u'\uFFFD') != std::u16string::npos)
            << "MB_ERR_INVALID_CHARS refuses exactly the malformed input";
    }
}

TEST(Win32CodePageTest, TooSmallOutputFailsAndWritesNothing) {
    const char* text = "\x95\x57\x8F\x80\x96\xBE\x92\xA9";  // four characters
    // Filled with a marker, so that even a partial write before the failure would show.
    WCHAR out[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, out, 4), 0) << "the NUL needs a fifth unit";
    EXPECT_EQ(std::u16string(out, out + 4), u"xxxx");
    // The same eight bytes by count make exactly four units. No NUL is added, so the full buffer
    // is enough.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 8, out, 4), 4);
    EXPECT_EQ(std::u16string(out, out + 4), u"標準明朝");
}

// Each call spoils one argument: a null input, a count of 0, a count below -1, a negative output
// size, a null output with a size other than 0, and an unknown code page.
TEST(Win32CodePageTest, InvalidArgumentsGiveZero) {
    WCHAR out[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, out, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 0, out, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", -2, out, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 1, out, -1), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, out, 8), 0) << "unknown code page";
}

TEST(Win32CodePageTest, ExplicitCodePagesDecodeToo) {
    WCHAR out[8];
    // Asserted, because out is not initialised and out[0] means something only after a successful
    // conversion.
    ASSERT_EQ(MultiByteToWideChar(932, 0, "\xB1", 1, out, 8), 1);
    EXPECT_EQ(out[0], u'ｱ');
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE6\xB5\xB7", 3, out, 8), 1);
    EXPECT_EQ(out[0], u'海');
}

// Input that ends exactly at an unreadable page, and output that ends exactly
// at an unwritable one: a single byte too far crashes the test.
class Win32GuardedBuffers : public ::testing::Test {
protected:
    // Maps two pages for each area and closes the second, so that the first ends right at a page
    // that faults on access.
    void SetUp() override {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        for (char*& area : areas_) {
            void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            // Checked before the address is stored: after a failed mapping the entry stays null
            // and TearDown skips it.
            ASSERT_NE(p, MAP_FAILED);
            area = static_cast<char*>(p);
            ASSERT_EQ(mprotect(area + page_, page_, PROT_NONE), 0);
        }
    }
    void TearDown() override {
        for (char* area : areas_)
            if (area) munmap(area, 2 * page_);
    }
    // Copies the bytes so that the last one is the last readable byte. No NUL can follow, so the
    // caller must pass an explicit count; n must not exceed one page.
    const char* InputAtEnd(const char* bytes, size_t n) {
        char* at = areas_[0] + page_ - n;
        std::memcpy(at, bytes, n);
        return at;
    }
    // Room for exactly this many units before the closed page. With a page of 4096 bytes, 2 units
    // start at offset 4092.
    WCHAR* OutputAtEnd(size_t units) {
        return reinterpret_cast<WCHAR*>(areas_[1] + page_ - units * sizeof(WCHAR));
    }

    size_t page_ = 0;
    char* areas_[2] = {nullptr, nullptr};
};

TEST_F(Win32GuardedBuffers, NeverReadsOrWritesPastEitherBuffer) {
    const struct {
        const char* bytes;
        size_t n;
        std::u16string expected;
    } cases[] = {
        {"\x82\xA0\x82", 3, u"あ\uFFFD"},
        {"\x82", 1, u"\uFFFD"},
        {"\x95\x57\x8F\x80\x96\xBE\x92\xA9", 8, u"標準明朝"},
        {"\xBD\xCD\xDF", 3, u"ｽﾍﾟ"},
    };
    for (const auto& c : cases) {
        const char* in = InputAtEnd(c.bytes, c.n);
        // Sized to the expected result, so one unit more would fault.
        WCHAR* out = OutputAtEnd(c.expected.size());
        int n = MultiByteToWideChar(CP_ACP, 0, in, static_cast<int>(c.n), out,
                                    static_cast<int>(c.expected.size()));
        // Asserted, since the next line reads n units and a larger n would run into the closed
        // page.
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::u16string(out, out + n), c.expected);
    }
}

}  // namespace
