// Hangul syllable composition itself, inline, so that the string renderers
// keep a syllable in registers from its code to its cell (compose.h has the
// rules, compose.cpp the tables made from them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "hgl/core/fonts.h"
#include "hgl/glyph/compose.h"
#include "hgl/text/effects.h"

namespace hgl {

namespace syllables {

// The choices of a syllable's medial and final fields, the low ten bits of
// its code, for either kind of initial: the initial's variant (as the
// first glyph of that variant), the medial's and the final's glyph
// numbers, and which of the two are drawn. One load finds them all.
struct Choice {
    uint8_t initial_base;     // initial_variant * INITIAL_SLOTS
    uint8_t medial_glyph[2];  // without, with an initial consonant
    uint8_t final_glyph;
    uint8_t medial_drawn, final_drawn;
};

// By the low ten bits of a code.
struct Choices {
    Choice of[1024];
};
extern const Choices syllable_choices;

// A partial glyph of no ink, of the largest size, for a jamo that is none.
extern const uint8_t no_jamo[72];

// glyph when drawn, else no_jamo; in integer arithmetic, since a compiler
// given the choice branches on it, and the branch follows the text.
inline const uint8_t *pick(bool drawn, const uint8_t *glyph) {
    const uintptr_t g = reinterpret_cast<uintptr_t>(glyph), none = reinterpret_cast<uintptr_t>(no_jamo);
    return reinterpret_cast<const uint8_t *>(none ^ ((g ^ none) & -uintptr_t(drawn)));
}

// Composition is OR of the three partial glyphs, a jamo that is none adding
// nothing. Whether a syllable has a final (or an initial, or a vowel)
// follows the text and cannot be foreseen, so no branch chooses: each jamo
// picks its glyph's address or that of a blank one, and all three are
// read. The fixed glyph size makes the OR whole units (effects.h).
template <int N, int R>
[[gnu::always_inline]] inline void compose(const uint8_t *initial_area, const uint8_t *medial_area,
                                           const uint8_t *final_area, uint8_t first, uint8_t second, int attr,
                                           uint8_t *out) {
    constexpr size_t G = size_t(N) * R;
    static_assert(G % 8 == 0 && G <= sizeof no_jamo);
    effects::Glyph<N, R> g;
    if (!initial_area) {  // no Hangul set: every syllable is blank
        g.clear();
    } else {
        const unsigned initial = initial_index[(first >> 2) & 0x1F];
        const Choice &ch = syllable_choices.of[(first & 3u) << 8 | second];
        const uint8_t *a = pick(initial != 0, initial_area + size_t(ch.initial_base + initial) * G);
        const uint8_t *b = pick(ch.medial_drawn, medial_area + size_t(ch.medial_glyph[initial != 0]) * G);
        const uint8_t *c = pick(ch.final_drawn, final_area + size_t(ch.final_glyph) * G);
        g = effects::Glyph<N, R>(a, b, c);
    }
    // The attribute step on the glyph still in registers.
    if (attr & 0x3F) g.apply(attr);
    g.store(out);
}

}  // namespace syllables

// Compose the syllable first * 256 + second into out (32 or 72 bytes), as
// compose_hangul16 (24) composes it into the glyph buffer.
inline void compose_hangul16_into(uint8_t *out, uint8_t first, uint8_t second, int attr) {
    const FontStore &s = font_store;
    syllables::compose<2, 16>(s.hangul16_initial, s.hangul16_medial, s.hangul16_final, first, second, attr,
                              out);
}
inline void compose_hangul24_into(uint8_t *out, uint8_t first, uint8_t second, int attr) {
    const FontStore &s = font_store;
    syllables::compose<3, 24>(s.hangul24_initial, s.hangul24_medial, s.hangul24_final, first, second, attr,
                              out);
}

}  // namespace hgl
