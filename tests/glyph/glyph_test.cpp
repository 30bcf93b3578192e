// Character classes and glyph lookup, read back through a font whose
// glyphs carry their numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../fonts/font_fixture.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"

namespace {

using fixture::Bytes;

// Checks how one- and two-byte codes are classified and which glyph they put into the shared
// hgl::glyph_buffer, at sizes 16 and 24. Most tests use the fixture, which resets the font store,
// installs in-memory fonts and fills the buffer with 0xFF. They then call a lookup and compare the
// buffer with bytes built by the fixture helpers. The code arithmetic for symbols and Hanja is
// also checked without drawing, against a table counted out here and by a round trip.
class GlyphLookup : public ::testing::Test {
protected:
    fixture::MemoryFonts fonts;
    void SetUp() override {
        fixture::reset_store();
        fonts.install();
        std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);
    }
    void TearDown() override { fixture::reset_store(); }
};

// What a two-byte code should show: a Hanja or symbol glyph number, blank,
// or the partial glyphs (initial, medial, final numbers) of a composition.
struct Expect {
    enum Kind { HANJA, SYMBOL, BLANK, HANGUL } kind;
    // For HANGUL, n is the initial's glyph number. The defaults of -1 mean not drawn, so {HANGUL,
    // -1, 1} expects a lone medial glyph 1.
    int n = -1, medial = -1, final = -1;
};

Bytes want_for(const Expect &e, int size) {
    switch (e.kind) {
    case Expect::HANJA: return fixture::set_glyph(hgl::HANJA, size, e.n);
    case Expect::SYMBOL: return fixture::set_glyph(hgl::SYMBOLS, size, e.n);
    // A square glyph takes size * size / 8 bytes: 32 at size 16, 72 at size 24.
    case Expect::BLANK: return Bytes(size == 16 ? 32 : 72, 0);
    case Expect::HANGUL: break;
    }
    return fixture::syllable_glyph(size, e.n, e.medial, e.final);
}

// The cases sit on the edges of the ranges: 0xD4 0x81 is symbol 0 and 0xD4 0xFD is 124, while
// their neighbours 0x80 and 0xFE are blank.
TEST_F(GlyphLookup, TwoByteCodesFindTheirGlyph) {
    struct Case {
        uint8_t first, second;
        Expect want;
    } cases[] = {
        {0xE0, 0x31, {Expect::HANJA, 0}},
        {0xE0, 0x91, {Expect::HANJA, 78}},
        {0xF9, 0xFE, {Expect::HANJA, 4887}},
        {0xE0, 0x7F, {Expect::HANGUL, -1, 1}},  // no Hanja: medial field 3 (ㅏ), nothing else
        {0xD9, 0x31, {Expect::BLANK}},
        {0xD9, 0x32, {Expect::SYMBOL, 125}},
        {0xD9, 0x7F, {Expect::SYMBOL, 125 + 0x6D - 0x32}},  // as 0xD9 0x6D
        {0xD9, 0xE5, {Expect::SYMBOL, 286}},
        {0xD9, 0xE6, {Expect::BLANK}},
        {0xD4, 0x80, {Expect::BLANK}},
        {0xD4, 0x81, {Expect::SYMBOL, 0}},
        {0xD4, 0xFD, {Expect::SYMBOL, 124}},
        {0xD4, 0xFE, {Expect::BLANK}},
        {0xD4, 0x7F, {Expect::HANGUL, -1, 1}},  // no symbol: composed
        {0xDA, 0x31, {Expect::SYMBOL, 287}},
        {0xDE, 0xF1, {Expect::SYMBOL, 1176}},
        {0xDE, 0xF2, {Expect::BLANK}},
        {0xDE, 0x30, {Expect::HANGUL, -1, -1, 15}},  // composed: only final field 16 (ㅀ) is a jamo
        {0x88, 0x61, {Expect::HANGUL, 1, 23}},       // 가
    };
    for (int size : {16, 24}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "size " << size << ", code " << std::hex << int(c.first) << " " << int(c.second));
            // Without the refill, a lookup that wrote nothing could pass on bytes left by the case
            // before, and a blank must really be written as zeros.
            std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);
            size == 16 ? hgl::fetch_glyph16(c.first, c.second) : hgl::fetch_glyph24(c.first, c.second);
            EXPECT_TRUE(fixture::buffer_is(want_for(c.want, size)));
        }
    }
}

// The symbol order from the groups' lists of second bytes with glyphs,
// counted out one by one; 0x7F..0x90 repeat columns 60..77 of their group.
TEST_F(GlyphLookup, SymbolOrderMatchesTheGroupLists) {
    struct Range {
        int first, lo, hi;
    };
    const std::vector<Range> with_glyphs = {
        {0xD4, 0x81, 0xFD}, {0xD9, 0x32, 0x7E}, {0xD9, 0x91, 0xE5}, {0xDA, 0x31, 0x7E}, {0xDA, 0x91, 0xFE},
        {0xDB, 0x31, 0x7E}, {0xDB, 0x91, 0xE4}, {0xDC, 0x31, 0x7E}, {0xDC, 0x91, 0xFE}, {0xDD, 0x31, 0x7E},
        {0xDD, 0x91, 0xF3}, {0xDE, 0x31, 0x7E}, {0xDE, 0x91, 0xF1},
    };
    // Expected symbol number by first and second byte; -1 means no glyph.
    int model[256][256];
    for (auto &row : model)
        for (int &v : row) v = -1;
    int next = 0;
    // Numbers run on from range to range, so the order of the list matters: 0xD4 takes 0 to 124,
    // then 0xD9 0x32 gets 125 and 0xD9 0x91 gets 202.
    for (const Range &r : with_glyphs)
        for (int s = r.lo; s <= r.hi; ++s) model[r.first][s] = next++;
    ASSERT_EQ(next, 1177);
    // Done after the numbering, so that the repeats use up no numbers and their sources are filled
    // in. 0xD9 0x7F copies 0xD9 0x6D, which is 184. 0xD4 is left out: its 0x7F is no symbol.
    for (int f = 0xD9; f <= 0xDE; ++f)
        for (int s = 0x7F; s <= 0x90; ++s) model[f][s] = model[f][s - 0x7F + 0x6D];

    for (int f : {0xD4, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE}) {
        for (int s = 0; s < 256; ++s) {
            if (!hgl::is_symbol_code(f, s)) {
                // A code outside the symbol class must have no number in the model, so no listed
                // glyph is unreachable. Inside the class -1 is still possible, as for 0xD9 0x31,
                // and symbol_index must return it.
                EXPECT_EQ(model[f][s], -1) << std::hex << f << " " << s;
                continue;
            }
            EXPECT_EQ(hgl::symbol_index(f, s), model[f][s]) << std::hex << f << " " << s;
        }
    }
}

TEST(JohabClasses, HanjaCodesAndNumbersAreInverse) {
    EXPECT_EQ(hgl::hanja_code_of(0), 0xE031);
    EXPECT_EQ(hgl::hanja_code_of(78), 0xE091);
    EXPECT_EQ(hgl::hanja_code_of(4887), 0xF9FE);
    int hanja_codes = 0;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        if (!hgl::is_hanja_code(code)) continue;
        ++hanja_codes;
        const int n = hgl::hanja_index(int(code >> 8), int(code & 0xFF));
        ASSERT_TRUE(n >= 0 && n < hgl::HANJA_COUNT) << std::hex << code;
        ASSERT_EQ(unsigned(hgl::hanja_code_of(n)), code);
    }
    // The round trip gives each code a different number below HANJA_COUNT, so an equal count means
    // every number is used.
    EXPECT_EQ(hanja_codes, hgl::HANJA_COUNT);
    // Symbol before Hanja before Hangul: no code is both.
    for (int f = 0x80; f < 256; ++f)
        for (int s = 0; s < 256; ++s)
            ASSERT_FALSE(hgl::is_symbol_code(f, s) && hgl::is_hanja_code(f << 8 | s));
}

TEST_F(GlyphLookup, LatinGlyphsAreTheirByte) {
    for (int b : {0x00, 0x41, 0x7F, 0x80, 0xFF}) {
        hgl::latin_glyph16(uint8_t(b));
        EXPECT_TRUE(fixture::buffer_is(fixture::set_glyph(hgl::LATIN, 16, b)));
        hgl::latin_glyph24(uint8_t(b));
        EXPECT_TRUE(fixture::buffer_is(fixture::set_glyph(hgl::LATIN, 24, b)));
    }
}

TEST_F(GlyphLookup, ALookupWritesOnlyItsGlyphsBytes) {
    hgl::hanja_glyph24(0xE0, 0x31);
    const Bytes before(hgl::glyph_buffer, hgl::glyph_buffer + 72);
    hgl::symbol_glyph16(0xDA, 0x31);
    EXPECT_TRUE(fixture::buffer_is(fixture::set_glyph(hgl::SYMBOLS, 16, 287)));
    // Bytes 32 to 71 must still be those of the 24-size Hanja drawn first.
    EXPECT_TRUE(std::equal(before.begin() + 32, before.end(), hgl::glyph_buffer + 32));
    hgl::latin_glyph16('A');
    EXPECT_TRUE(std::equal(before.begin() + 32, before.end(), hgl::glyph_buffer + 32));
    // Byte 16 is the first past the Latin glyph, so it still belongs to the symbol.
    EXPECT_EQ(hgl::glyph_buffer[16], fixture::set_glyph(hgl::SYMBOLS, 16, 287)[16]);
}

TEST_F(GlyphLookup, SetsNotInstalledDrawBlank) {
    fixture::reset_store();
    for (int size : {16, 24}) {
        const Bytes blank(size == 16 ? 32 : 72, 0);
        // One code for each way of drawing: composed, Hanja, symbol. The first element names
        // std::pair, which sets the type for the others.
        for (auto [f, s] : {std::pair{0x88, 0x61}, {0xE0, 0x31}, {0xDA, 0x31}}) {
            std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);
            size == 16 ? hgl::fetch_glyph16(uint8_t(f), uint8_t(s))
                       : hgl::fetch_glyph24(uint8_t(f), uint8_t(s));
            EXPECT_TRUE(fixture::buffer_is(blank));
        }
    }
}

TEST_F(GlyphLookup, HanjaCallOnAnotherClassReadsNothingOutsideTheSet) {
    // Not through the fetch, which tests first: the call alone, with a code
    // past the last Hanja, gives blank instead of reading past the set.
    hgl::hanja_glyph16(0xFF, 0xFE);
    EXPECT_TRUE(fixture::buffer_is(Bytes(32, 0)));
    // This code lies before the first Hanja, 0xE031, the other side of the range. Bytes from 32 on
    // still hold the 0xFF of SetUp, so the blank must cover all 72.
    hgl::hanja_glyph24(0x80, 0x31);
    EXPECT_TRUE(fixture::buffer_is(Bytes(72, 0)));
}

}  // namespace
