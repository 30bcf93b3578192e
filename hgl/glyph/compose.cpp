// Hangul syllable composition.
//
// A syllable is drawn from three partial glyphs of the Hangul set: its
// initial consonant in one of 8 variants, its vowel in one of 4, its final
// consonant in one of 4. Which variant each takes depends on its partners,
// chiefly on the shape of the vowel: a vertical vowel (ㅏ) leaves the
// consonant room at its left, a horizontal one (ㅗ) pushes it up, a
// compound one (ㅘ) does both, and a final consonant squeezes everything
// above it.
#include "hgl/glyph/compose.h"

#include <cstdint>
#include <cstring>

#include "hgl/core/fonts.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/syllable.h"

namespace hgl {

namespace {

// Variant tables, indexed by medial index (0 = no vowel). One row per
// letter group.
//
// clang-format off
//                                  medial index   vowels
constexpr uint8_t initial_variant_no_final[22] = {
    0,                           //  0             none
    0, 0, 0, 0, 0, 0, 0, 0,      //  1..8          ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ
    1, 3, 3, 3, 1,               //  9..13         ㅗ ㅘ ㅙ ㅚ ㅛ
    2, 4, 4, 4, 2,               // 14..18         ㅜ ㅝ ㅞ ㅟ ㅠ
    1, 3,                        // 19..20         ㅡ ㅢ
    0,                           // 21             ㅣ
};
// clang-format on
// clang-format off
constexpr uint8_t initial_variant_with_final[22] = {
    0,                           //  0             none
    5, 5, 5, 5, 5, 5, 5, 5,      //  1..8          ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ
    6, 7, 7, 7, 6,               //  9..13         ㅗ ㅘ ㅙ ㅚ ㅛ
    6, 7, 7, 7, 6,               // 14..18         ㅜ ㅝ ㅞ ㅟ ㅠ
    6, 7,                        // 19..20         ㅡ ㅢ
    5,                           // 21             ㅣ
};
// clang-format on
// clang-format off
constexpr uint8_t final_variant_by_vowel[22] = {
    0,                           //  0             none
    0, 2, 0, 2, 1, 2, 1, 2,      //  1..8          ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ
    3, 0, 2, 1, 3,               //  9..13         ㅗ ㅘ ㅙ ㅚ ㅛ
    3, 1, 2, 1, 3,               // 14..18         ㅜ ㅝ ㅞ ㅟ ㅠ
    3, 1,                        // 19..20         ㅡ ㅢ
    1,                           // 21             ㅣ
};
// clang-format on

constexpr int FINAL_MIEUM = 16;  // ㅁ: flat enough to leave the vowel its full height

// Initial consonant variant.
//
//   Variant  Occurrence
//   0        beside a vertical vowel (ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅣ), or no vowel; no final
//   1        over ㅗ ㅛ ㅡ; no final
//   2        over ㅜ ㅠ; no final
//   3        with ㅘ ㅙ ㅚ ㅢ; no final
//   4        with ㅝ ㅞ ㅟ; no final
//   5        beside a vertical vowel, with a final
//   6        over a horizontal vowel (ㅗ ㅛ ㅜ ㅠ ㅡ), with a final
//   7        with a compound vowel, with a final
constexpr const uint8_t *initial_variants[2] = {initial_variant_no_final, initial_variant_with_final};
constexpr int initial_variant(int medial, int final) { return initial_variants[final != 0][medial]; }

// Medial vowel variant.
//
//   Variant  Occurrence
//   0        no final; no initial consonant before it
//   1        no final; after an initial consonant
//   2        with a final; no initial, or the final is ㅁ
//   3        with a final other than ㅁ; after an initial consonant
constexpr int medial_variant(int initial, int medial, int final) {
    return int((initial != 0) & (medial != 0) & (final != FINAL_MIEUM)) + 2 * int(final != 0);
}

// Final consonant variant.
//
//   Variant  Occurrence
//   0        under ㅏ ㅑ ㅘ (or no vowel)
//   1        under ㅓ ㅕ ㅚ ㅝ ㅟ ㅢ ㅣ
//   2        under ㅐ ㅒ ㅔ ㅖ ㅙ ㅞ
//   3        under ㅗ ㅛ ㅜ ㅠ ㅡ
constexpr int final_variant(int medial) { return final_variant_by_vowel[medial]; }

// The partial glyph numbers of a syllable; partial_glyphs for the other
// users, inline here so that the three numbers stay in registers.
constexpr PartialGlyphs partials_of(unsigned first, unsigned second) {
    const Jamo j = jamo_of(first, second);
    return {j.initial ? initial_variant(j.medial, j.final) * INITIAL_SLOTS + j.initial : -1,
            j.medial ? medial_variant(j.initial, j.medial, j.final) * MEDIAL_SLOTS + j.medial : -1,
            j.final ? final_variant(j.medial) * FINAL_SLOTS + j.final : -1};
}

constexpr syllables::Choices make_choices() {
    syllables::Choices t{};
    for (unsigned low = 0; low < 1024; ++low) {
        const Jamo j = jamo_of(low >> 8, low & 0xFF);
        syllables::Choice &c = t.of[low];
        c.initial_base = uint8_t(initial_variant(j.medial, j.final) * INITIAL_SLOTS);
        for (int with = 0; with < 2; ++with)
            c.medial_glyph[with] = uint8_t(medial_variant(with, j.medial, j.final) * MEDIAL_SLOTS + j.medial);
        c.final_glyph = uint8_t(final_variant(j.medial) * FINAL_SLOTS + j.final);
        c.medial_drawn = j.medial != 0, c.final_drawn = j.final != 0;
    }
    return t;
}

}  // namespace

namespace syllables {
constinit const Choices syllable_choices = make_choices();
alignas(16) constinit const uint8_t no_jamo[72] = {};
}  // namespace syllables

PartialGlyphs partial_glyphs(unsigned first, unsigned second) { return partials_of(first, second); }

void compose_hangul16(uint8_t first, uint8_t second, int attr) {
    compose_hangul16_into(glyph_buffer, first, second, attr);
}

void compose_hangul24(uint8_t first, uint8_t second, int attr) {
    compose_hangul24_into(glyph_buffer, first, second, attr);
}

}  // namespace hgl
