// Hangul composition: which partial glyphs a syllable is drawn from, read
// back from a font whose partial glyphs carry their numbers.
#include <gtest/gtest.h>

#include "../fonts/font_fixture.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"
#include "hgl/text/attributes.h"

namespace {

using fixture::Bytes;

class Compose : public ::testing::Test {
protected:
    fixture::MemoryFonts fonts;
    void SetUp() override {
        fixture::reset_store();
        fonts.install();
    }
    void TearDown() override { fixture::reset_store(); }

    static void compose(int size, unsigned code) {
        std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);  // a copy must clear it
        size == 16 ? hgl::compose_hangul16(uint8_t(code >> 8), uint8_t(code))
                   : hgl::compose_hangul24(uint8_t(code >> 8), uint8_t(code));
    }
};

// Glyph numbers within each area; -1 = not drawn.
TEST_F(Compose, WorkedExamples) {
    struct Case {
        const char *name;
        unsigned code;
        int initial, medial, final;
    } cases[] = {
        {"가", 0x8861, 1, 23, -1},    // variants 0, 1
        {"각", 0x8862, 101, 67, 1},   // 5, 3, 0
        {"감", 0x8871, 101, 45, 16},  // final ㅁ: medial variant 2, not 3
        {"왕", 0xB5D7, 152, 76, 21},  // 7, 3, 0
        {"힣", 0xD3BD, 119, 87, 55},
        {"ㄱ", 0x8841, 1, -1, -1},
        {"ㅏ", 0x8461, -1, 1, -1},  // no initial: medial variant 0
        {"empty syllable", 0x8441, -1, -1, -1},
        {"all fields 0", 0x8000, -1, -1, -1},
        {"all fields 31", 0xFFFF, -1, -1, -1},
    };
    for (const Case &c : cases) {
        for (int size : {16, 24}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", size " << size);
            compose(size, c.code);
            EXPECT_TRUE(fixture::buffer_is(fixture::syllable_glyph(size, c.initial, c.medial, c.final)));
        }
    }
}

// The variant tables as they are written in the description of the font,
// by medial index 0..21 (- ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ).
constexpr int initial_no_final[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
constexpr int initial_with_final[22] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
constexpr int final_by_vowel[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
// Field value -> jamo index.
constexpr int medial_of_field[32] = {0, 0, 0,  1,  2,  3,  4,  5,  0, 0, 6,  7,  8,  9,  10, 11,
                                     0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0,  0};
constexpr int initial_of_field(int f) { return f >= 2 && f <= 20 ? f - 1 : 0; }
constexpr int final_of_field(int f) { return f >= 2 && f <= 17 ? f - 1 : f >= 19 && f <= 29 ? f - 2 : 0; }

// Every code of 15 bits, against that description.
TEST(ComposeTables, EveryCodeTakesThePartialGlyphsOfTheTables) {
    for (unsigned code = 0x8000; code <= 0xFFFF; ++code) {
        const int i = initial_of_field(int(code >> 10 & 31));
        const int v = medial_of_field[code >> 5 & 31];
        const int t = final_of_field(int(code & 31));
        const int iv = t ? initial_with_final[v] : initial_no_final[v];
        const int mv = (i && v && t != 16 ? 1 : 0) + (t ? 2 : 0);
        const hgl::PartialGlyphs want{i ? iv * 20 + i : -1, v ? mv * 22 + v : -1,
                                      t ? final_by_vowel[v] * 28 + t : -1};
        const hgl::PartialGlyphs got = hgl::partial_glyphs(code >> 8, code & 0xFF);
        ASSERT_TRUE(got.initial == want.initial && got.medial == want.medial && got.final == want.final)
            << std::hex << "code " << code << std::dec << ": got " << got.initial << " " << got.medial << " "
            << got.final << ", want " << want.initial << " " << want.medial << " " << want.final;
    }
}

// And the glyph buffer holds exactly the OR of those glyphs, for every
// code and both sizes; bit 15 is not looked at.
TEST_F(Compose, TheBufferIsTheOrOfThePartialGlyphs) {
    for (int size : {16, 24}) {
        for (unsigned code = 0; code <= 0xFFFF; ++code) {
            const hgl::PartialGlyphs p = hgl::partial_glyphs((code >> 8) | 0x80, code & 0xFF);
            compose(size, code);
            const Bytes want = fixture::syllable_glyph(size, p.initial, p.medial, p.final);
            ASSERT_TRUE(fixture::buffer_is(want)) << "size " << size << ", code " << std::hex << code;
        }
    }
}

TEST_F(Compose, OnlyTheGlyphsBytesAreWritten) {
    std::memset(hgl::glyph_buffer, 0xA5, sizeof hgl::glyph_buffer);
    hgl::compose_hangul16(0x88, 0x61);
    for (int k = 32; k < 72; ++k) ASSERT_EQ(hgl::glyph_buffer[k], 0xA5) << k;
}

// Composing with attributes is composing, then the attribute step, in one
// pass: every combination of the six effects (and bits above them, which
// do nothing), on syllables with and without each jamo, and without a set.
TEST_F(Compose, WithAttributesIsComposeThenTheAttributeStep) {
    uint8_t want[72];
    for (bool installed : {true, false}) {
        if (!installed) fixture::reset_store();
        for (int size : {16, 24})
            for (int attr = 0; attr < 0x80; ++attr)
                for (unsigned code = 0x8000; code <= 0xFFFF; code += 97) {
                    const uint8_t first = uint8_t(code >> 8), second = uint8_t(code);
                    compose(size, code);
                    hgl::apply_attributes_to(hgl::glyph_buffer, size == 16 ? 32 : 72, 1, attr);
                    std::memcpy(want, hgl::glyph_buffer, sizeof want);
                    std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);
                    size == 16 ? hgl::compose_hangul16(first, second, attr)
                               : hgl::compose_hangul24(first, second, attr);
                    ASSERT_EQ(std::memcmp(want, hgl::glyph_buffer, sizeof want), 0)
                        << "size " << size << ", attr " << attr << ", code " << std::hex << code;
                }
    }
}

TEST_F(Compose, WithoutAHangulSetTheGlyphIsBlank) {
    fixture::reset_store();
    for (int size : {16, 24}) {
        compose(size, 0xD3BD);
        EXPECT_TRUE(fixture::buffer_is(Bytes(size == 16 ? 32 : 72, 0)));
    }
}

}  // namespace
