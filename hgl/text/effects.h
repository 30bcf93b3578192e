// The attribute effects on a glyph held as 64-bit words, for the attribute
// step (attributes.cpp) and for composition, which applies them to a
// syllable before it ever leaves its registers (compose.cpp).
//
// Words, little-endian, so byte i of the glyph is bits 8i to 8i + 7 of the
// run of words:
//   - a word's bytes are independent lanes for a one-pixel shift, once what
//     crossed a byte boundary is masked off, so a pixel still never moves
//     into the neighbouring byte;
//   - one row down is n bytes further, a shift of the whole run by 8n bits.
// Each glyph kind is its own instance, so that every loop has a fixed length.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "hgl/hgl.h"

namespace hgl::effects {

constexpr uint64_t NOT_BIT7 = 0x7F7F7F7F7F7F7F7Full, NOT_BIT0 = 0xFEFEFEFEFEFEFEFEull;
static_assert(std::endian::native == std::endian::little, "the row shifts assume little-endian words");

// Each pixel moved one to the right (toward bit 0), or one to the left.
inline uint64_t right1(uint64_t w) { return (w >> 1) & NOT_BIT7; }
inline uint64_t left1(uint64_t w) { return (w << 1) & NOT_BIT0; }

// R rows of N bytes.
template <int N, int R>
struct Glyph {
    static constexpr int WORDS = N * R / 8, ROW_BITS = 8 * N;
    uint64_t w[WORDS];

    Glyph() = default;
    // A word at a time, like every access below.
    explicit Glyph(const uint8_t *g) {
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) std::memcpy(&w[k], g + 8 * k, 8);
    }
    void store(uint8_t *g) const {
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) std::memcpy(g + 8 * k, &w[k], 8);
    }

    // Word k of the glyph moved one row down (the first row becomes clear)
    // or one row up (the last row becomes clear).
    [[gnu::always_inline]] uint64_t down(int k) const {
        return w[k] << ROW_BITS | (k > 0 ? w[k - 1] >> (64 - ROW_BITS) : 0);
    }
    [[gnu::always_inline]] uint64_t up(int k) const {
        return w[k] >> ROW_BITS | (k + 1 < WORDS ? w[k + 1] << (64 - ROW_BITS) : 0);
    }

    // The glyph ORed with itself one row down, then that ORed with itself
    // one pixel right: down, right, and both. From the end, so that down()
    // reads w[k - 1] unchanged.
    [[gnu::always_inline]] void bold() {
#pragma GCC unroll 9
        for (int k = WORDS - 1; k >= 0; --k) w[k] |= down(k);
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) w[k] |= right1(w[k]);
    }

    // The pixels that touch the glyph horizontally or vertically, without
    // the glyph itself: T holds G and its four neighbours, G ^ T leaves the
    // ring.
    [[gnu::always_inline]] void outline() {
        uint64_t t[WORDS];
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) t[k] = w[k] | down(k) | up(k) | left1(w[k]) | right1(w[k]);
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) w[k] ^= t[k];
    }

    // Only the lower-right edge: pixels just below or just right of the glyph.
    [[gnu::always_inline]] void relief() {
        uint64_t t[WORDS];
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) t[k] = w[k] | down(k) | right1(w[k]);
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) w[k] ^= t[k];
    }

    // The checkerboard: even rows take columns 0, 2, 4, ..., odd rows 1, 3,
    // 5, ... As whole words, like every other effect, so that no word is
    // written in parts.
    struct Masks {
        uint64_t shade[WORDS];
        constexpr Masks() : shade{} {
            for (int i = 0; i < 8 * WORDS; ++i)
                shade[i / 8] |= uint64_t((i / N) % 2 ? 0x55 : 0xAA) << (8 * (i % 8));
        }
    };
    static constexpr Masks masks{};

    // The last row ends the glyph, inside its last word.
    [[gnu::always_inline]] void underline() { w[WORDS - 1] |= ~uint64_t(0) << (64 - ROW_BITS); }
    [[gnu::always_inline]] void shade() {
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) w[k] |= masks.shade[k];
    }

    [[gnu::always_inline]] void reverse() {
#pragma GCC unroll 9
        for (int k = 0; k < WORDS; ++k) w[k] = ~w[k];
    }

    // Every set bit of attr (ATTR_ of the public header), in the order
    // bold, outline, relief, underline, shade, reverse.
    [[gnu::always_inline]] void apply(int attr) {
        if (attr & ATTR_BOLD) bold();
        if (attr & ATTR_OUTLINE) outline();
        if (attr & ATTR_RELIEF) relief();
        if (attr & ATTR_UNDERLINE) underline();
        if (attr & ATTR_SHADE) shade();
        if (attr & ATTR_REVERSE) reverse();
    }
};

// The glyph at from, changed, into to (which may be from itself).
template <int N, int R>
inline void apply_effects(const uint8_t *from, uint8_t *to, int attr) {
    Glyph<N, R> g(from);
    g.apply(attr);
    g.store(to);
}

template <int N, int R>
inline void apply_effects(uint8_t *glyph, int attr) {
    apply_effects<N, R>(glyph, glyph, attr);
}

}  // namespace hgl::effects
