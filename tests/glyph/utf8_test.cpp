// UTF-8 <-> Johab: the bridge of the public header, the compile-time
// literal, and both against the system's iconv.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "hgl/glyph/literal.h"
#include "hgl/glyph/utf8.h"
#include "hgl/hgl.h"
#include "johabtab.h"

namespace {

using namespace hgl::literals;

std::string to_johab(const std::string &utf8, int *replaced = nullptr) {
    const size_t n = hg_utf8_to_johab(utf8.c_str(), nullptr, 0, nullptr);
    std::string out(n + 1, '\0');
    EXPECT_EQ(hg_utf8_to_johab(utf8.c_str(), out.data(), out.size(), replaced), n);
    out.resize(n);
    return out;
}

std::string to_utf8(const std::string &johab, int *replaced = nullptr) {
    const size_t n = hg_johab_to_utf8(johab.c_str(), nullptr, 0, nullptr);
    std::string out(n + 1, '\0');
    EXPECT_EQ(hg_johab_to_utf8(johab.c_str(), out.data(), out.size(), replaced), n);
    out.resize(n);
    return out;
}

std::string hex(const std::string &s) {
    std::string h;
    char b[4];
    for (unsigned char c : s) std::snprintf(b, sizeof b, "%02X ", c), h += b;
    return h;
}

// Both ways, where the two are each other's image.
TEST(Utf8Bridge, RoundTrips) {
    struct Case {
        const char *utf8, *johab;
    } cases[] = {
        {"", ""},
        {"A\\b~", "A\\b~"},  // ASCII stays, backslash too
        {"가", "\x88\x61"},
        {"한글", "\xD0\x65\x8B\x69"},
        {"힣", "\xD3\xBD"},
        {"ㄱ", "\x88\x41"},  // a consonant alone: initial
        {"ㄳ", "\x84\x44"},  // only ever final
        {"ㅏ", "\x84\x61"},
        {"一", "\xF1\x79"},
        {"\u3000☆", "\xD9\x31\xD9\x69"},
        {"\u1100\u1160\u11A8", "\x88\x42"},  // ㄱ + final ㄱ, no vowel
        {"\u115F\u1161\u11A8", "\x84\x62"},  // no initial: ㅏ + final ㄱ
        {"\u115F\u1160", "\x84\x41"},        // the empty syllable
        {"\u115F\u1160\u11A8", "\x84\x42"},  // a final ㄱ alone
        {"a\u115F\u1160b",
         "a\x84\x41"
         "b"},
    };
    for (const Case &c : cases) {
        int bad = -1;
        EXPECT_EQ(hex(to_johab(c.utf8, &bad)), hex(c.johab)) << c.utf8;
        EXPECT_EQ(bad, 0);
        EXPECT_EQ(to_utf8(c.johab, &bad), c.utf8) << hex(c.johab);
        EXPECT_EQ(bad, 0);
    }
}

// UTF-8 that has a Johab code but is not what that code reads back as.
TEST(Utf8Bridge, OneWayToJohab) {
    struct Case {
        const char *utf8, *johab;
    } cases[] = {
        {"\u1100\u1161", "\x88\x61"},        // conjoining L V is the syllable 가
        {"\u1100\u1161\u11A8", "\x88\x62"},  // 각
        {"가\u11A8", "\x88\x62"},            // a syllable takes a conjoining final
        {"각\u11A8", "\x88\x62\x84\x42"},    // ... but not a second one
        {"\u1100", "\x88\x41"},              // an initial alone is the letter
        {"\u1161", "\x84\x61"},
        {"\u11A8", "\x84\x42"},
        {"\u1160", "\x84\x41"},
        {"\u20A9", "\\"},  // the won sign, as iconv writes it
    };
    for (const Case &c : cases) EXPECT_EQ(hex(to_johab(c.utf8)), hex(c.johab)) << c.utf8;
}

TEST(Utf8Bridge, InvalidInputIsReplacedAndCounted) {
    struct Case {
        const char *in, *out;
        int replaced;
        // clang-format off
    } utf8_in[] = {
        {"a\x80z", "a?z", 1},            // a lone continuation byte
        {"\xC0\x80", "??", 2},           // overlong, byte by byte
        {"\xED\xA0\x80", "???", 3},      // a surrogate
        {"\xEA\xB0", "?", 1},            // cut short at the end
        {"\xEA\xB0" "A", "?A", 1},       // cut short before ASCII
        {"\xF4\x90\x80\x80", "????", 4}, // past U+10FFFF
        {"😀 €", "? \xD9\xE6", 1},       // a character Johab has no code for
        {"\xE1\x84\x93", "?", 1},        // an old initial, not a modern one
    }, johab_in[] = {
        {"\xB0", "\uFFFD", 1},           // a first byte before the end
        {"\xD4\x81", "\uFFFD", 1},       // our own symbol page: no Unicode
        {"\x80\x41", "\uFFFD", 1},       // initial field 0
        {"\x88\x20", "\uFFFD", 1},       // medial field 1
        {"\x88\x52", "\uFFFD", 1},       // final field 18
        {"\xD9\x80\xD9\xE9", "\uFFFD\uFFFD", 2},  // no second byte; end of a row
        {"\xDA\xA1", "\uFFFD", 1},       // where KS X 1001 keeps the letters Johab writes as syllables
    };
    // clang-format on
    for (const Case &c : utf8_in) {
        int bad = -1;
        EXPECT_EQ(hex(to_johab(c.in, &bad)), hex(c.out)) << hex(c.in);
        EXPECT_EQ(bad, c.replaced) << hex(c.in);
    }
    for (const Case &c : johab_in) {
        int bad = -1;
        EXPECT_EQ(to_utf8(c.in, &bad), c.out) << hex(c.in);
        EXPECT_EQ(bad, c.replaced) << hex(c.in);
    }
    EXPECT_EQ(hg_utf8_to_johab(nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(hg_johab_to_utf8(nullptr, nullptr, 0, nullptr), 0u);
}

// Every output size from 0 to one past the whole: nothing is written at or
// past out_size, the output is a prefix of the whole that ends between
// characters, it always ends with a zero, and the result is the length of
// the whole.
TEST(Utf8Bridge, OutputIsBoundedAndNeverSplitsACharacter) {
    const std::string utf8 = "A가\u1100\u1160\u11A8漢\xFF☆z";
    const std::string johab = to_johab(utf8);
    const std::string back = to_utf8(johab);
    struct Direction {
        const char *name;
        const std::string &in, whole;
        size_t (*convert)(const char *, char *, size_t, int *);
        std::vector<size_t> boundaries;  // where a prefix may end
    } directions[] = {
        {"to Johab", utf8, johab, hg_utf8_to_johab, {0, 1, 3, 5, 7, 8, 10, 11}},
        {"to UTF-8", johab, back, hg_johab_to_utf8, {0, 1, 4, 13, 16, 17, 20, 21}},
    };
    for (const Direction &d : directions) {
        ASSERT_EQ(d.boundaries.back(), d.whole.size()) << d.name << ": " << hex(d.whole);
        for (size_t size = 0; size <= d.whole.size() + 1; ++size) {
            char buf[64];
            std::memset(buf, 0x5A, sizeof buf);
            EXPECT_EQ(d.convert(d.in.c_str(), buf, size, nullptr), d.whole.size());
            for (size_t k = size; k < sizeof buf; ++k) ASSERT_EQ(buf[k], 0x5A) << d.name << " size " << size;
            if (size == 0) continue;
            const std::string got(buf);
            size_t fits = 0;
            for (size_t b : d.boundaries)
                if (b < size) fits = b;
            EXPECT_EQ(got, d.whole.substr(0, fits)) << d.name << " size " << size;
        }
    }
}

// Every two-byte code, against iconv: where iconv converts, the same
// character; where it does not, a replacement, or (a syllable that Unicode
// has no character for) conjoining jamo that convert back to the code.
TEST(Utf8Bridge, EveryJohabCodeAsIconvReadsIt) {
    int agreed = 0, conjoined = 0;
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        for (unsigned second = 1; second <= 0xFF; ++second) {
            const unsigned code = first << 8 | second;
            const char johab[3] = {char(first), char(second), 0};
            int bad = 0;
            const std::string got = to_utf8(johab, &bad);
            char32_t u = 0;
            if (johabtab::johab_to_unicode(code, &u)) {
                char want[8];
                // iconv's character, written as UTF-8 by hand
                size_t n = 0;
                if (u < 0x800) {
                    want[n++] = char(0xC0 | u >> 6), want[n++] = char(0x80 | (u & 0x3F));
                } else {
                    want[n++] = char(0xE0 | u >> 12), want[n++] = char(0x80 | (u >> 6 & 0x3F)),
                    want[n++] = char(0x80 | (u & 0x3F));
                }
                ASSERT_EQ(hex(got), hex(std::string(want, n))) << std::hex << code;
                ASSERT_EQ(bad, 0);
                ++agreed;
            } else if (bad == 0) {
                // Conjoining jamo: three or two characters of three bytes,
                // with a filler, and back to the same code.
                ASSERT_TRUE(got.size() == 6 || got.size() == 9) << std::hex << code << ": " << hex(got);
                ASSERT_TRUE(got.find("\u115F") == 0 || got.find("\u1160") == 3) << std::hex << code;
                ASSERT_EQ(hex(to_johab(got)), hex(johab));
                ++conjoined;
            } else {
                ASSERT_EQ(got, "\uFFFD") << std::hex << code;
            }
        }
    }
    EXPECT_EQ(agreed, 11172 + 51 + 4888 + 895 + 43);  // syllables, letters, Hanja, symbols, old letters
    EXPECT_GT(conjoined, 0);
}

// Every Unicode character of the BMP, against iconv.
TEST(Utf8Bridge, EveryCharacterAsIconvWritesIt) {
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        char utf8[4] = {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F)), 0};
        if (u < 0x800) utf8[0] = char(0xC0 | u >> 6), utf8[1] = char(0x80 | (u & 0x3F)), utf8[2] = 0;
        int bad = 0;
        const std::string got = to_johab(utf8, &bad);
        unsigned code = 0;
        if (johabtab::unicode_to_johab(u, &code)) {
            const std::string want =
                code > 0xFF ? std::string{char(code >> 8), char(code)} : std::string{char(code)};
            ASSERT_EQ(hex(got), hex(want)) << std::hex << unsigned(u);
        } else if (u >= 0x1100 && u <= 0x11FF && bad == 0) {
            ASSERT_EQ(got.size(), 2u);  // a modern conjoining jamo alone: one code
        } else {
            ASSERT_EQ(got, "?") << std::hex << unsigned(u);
            ASSERT_EQ(bad, 1);
        }
    }
}

TEST(JohabTable, CheckedInTableIsWhatIconvGivesNow) {
    std::ifstream f(HGL_TEST_SOURCE_DIR "/../../hgl/glyph/johab_table.inc", std::ios::binary);
    ASSERT_TRUE(f) << "hgl/glyph/johab_table.inc not found";
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_TRUE(text.str() == johabtab::table_text())
        << "hgl/glyph/johab_table.inc differs from what iconv gives: build the johab_table target";
}

// The literal is converted while compiling.
static_assert("가"_johab.size() == 2 && "가"_johab.text[0] == char(0x88) && "가"_johab.text[1] == 0x61);
static_assert(u8"A한"_johab.size() == 3);
static_assert(""_johab.size() == 0 && ""_johab.text[0] == 0);

TEST(JohabLiteral, EqualsTheRunTimeBridge) {
    EXPECT_STREQ("한글 漢字 ☆ ㄱ ASCII \\"_johab, to_johab("한글 漢字 ☆ ㄱ ASCII \\").c_str());
    EXPECT_STREQ(u8"\u1100\u1160\u11A8"_johab, "\x88\x42");
    const char *p = "힣"_johab;  // static storage: the pointer stays good
    EXPECT_EQ(std::string(p), "\xD3\xBD");
}

}  // namespace
