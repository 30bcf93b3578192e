// Hangul syllable composition: three partial glyphs, each in the shape
// variant that fits the other two, OR-ed into the glyph buffer.
#pragma once

#include <cstdint>

namespace hgl {

// Johab field value -> jamo index, 0 for "none": the fill value and every
// value that is not a jamo. The indices follow the order of the modern
// jamo in Unicode (U+1100, U+1161, U+11A8 are index 1), which is also the
// order of the glyphs inside each variant of the font. Each row comment
// names the jamo of its entries, or the field values that are none.
// clang-format off
inline constexpr uint8_t initial_index[32] = {
    0, 0,                                                    // 0, fill
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,                           // ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ
    11, 12, 13, 14, 15, 16, 17, 18, 19,                      // ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                         // 21..31
};
// clang-format on
// clang-format off
inline constexpr uint8_t medial_index[32] = {
    0, 0, 0,                                                 // 0, 1, fill
    1, 2, 3, 4, 5,                                           // ㅏ ㅐ ㅑ ㅒ ㅓ
    0, 0,                                                    // 8, 9
    6, 7, 8, 9, 10, 11,                                      // ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ
    0, 0,                                                    // 16, 17
    12, 13, 14, 15, 16, 17,                                  // ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ
    0, 0,                                                    // 24, 25
    18, 19, 20, 21,                                          // ㅠ ㅡ ㅢ ㅣ
    0, 0,                                                    // 30, 31
};
// clang-format on
// clang-format off
inline constexpr uint8_t final_index[32] = {
    0, 0,                                                    // 0, fill
    1, 2, 3, 4, 5, 6, 7, 8,                                  // ㄱ ㄲ ㄳ ㄴ ㄵ ㄶ ㄷ ㄹ
    9, 10, 11, 12, 13, 14, 15, 16,                           // ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅁ
    0,                                                       // 18
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,              // ㅂ ㅄ ㅅ ㅆ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
    0, 0,                                                    // 30, 31
};
// clang-format on

// The Johab field values of "none".
constexpr int INITIAL_FILL = 1, MEDIAL_FILL = 2, FINAL_FILL = 1;

// Split a two-byte code into its three jamo indices.
struct Jamo {
    int initial, medial, final;
};

constexpr Jamo jamo_of(unsigned first, unsigned second) {
    return {initial_index[(first >> 2) & 0x1F], medial_index[((first & 3) << 3) | ((second >> 5) & 7)],
            final_index[second & 0x1F]};
}

// The partial glyph numbers of a syllable within the initial, medial and
// final areas of a Hangul set; -1 where that jamo is not drawn.
struct PartialGlyphs {
    int initial, medial, final;
};

PartialGlyphs partial_glyphs(unsigned first, unsigned second);

// Compose the syllable first * 256 + second into the first 32 (72) bytes of
// the glyph buffer. Bit 15 is not examined; fields that are not jamo add
// nothing, so any code gives some glyph, blank at worst. With attr (ATTR_
// of the public header) the attribute effects are applied too, as
// apply_attributes_to would apply them to the composed glyph, before it is
// written.
void compose_hangul16(uint8_t first, uint8_t second, int attr = 0);
void compose_hangul24(uint8_t first, uint8_t second, int attr = 0);

// The same into out (32 or 72 bytes) instead of the glyph buffer: inline,
// in syllable.h.

}  // namespace hgl
