// The attribute effects on a glyph held in registers, for the attribute step
// (attributes.cpp) and for composition, which applies them to a syllable
// before it ever leaves its registers (compose.cpp).
//
// The glyph is held in units of U bytes, byte i of the glyph being byte
// i % U of unit i / U: 16-byte vectors where SSE2 exists, 64-bit words
// elsewhere. The effects are the same two moves on either:
//   - a unit's bytes are independent lanes for a one-pixel shift, once what
//     crossed a byte boundary is masked off, so a pixel still never moves
//     into the neighbouring byte;
//   - one row down is n bytes further, a byte shift of the whole run of
//     units.
// Each glyph kind is its own instance, so that every loop has a fixed length.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hgl/hgl.h"

namespace hgl::effects {

static_assert(std::endian::native == std::endian::little, "the row shifts assume little-endian units");

#if defined(__SSE2__)
struct Unit {
    using T = __m128i;
    static constexpr int U = 16;
    // n is 16, or 8 for the last unit of a 72-byte glyph.
    static T load(const uint8_t *p, int n) {
        return n == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(p))
                       : _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    }
    static void store(uint8_t *p, T v, int n) {
        if (n == 16)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
        else
            _mm_storel_epi64(reinterpret_cast<__m128i *>(p), v);
    }
    // Every byte B places toward the end of the unit, or toward its start.
    template <int B>
    static T later(T v) {
        return _mm_slli_si128(v, B);
    }
    template <int B>
    static T earlier(T v) {
        return _mm_srli_si128(v, B);
    }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    static T xor_(T a, T b) { return _mm_xor_si128(a, b); }
    static T ones() { return _mm_set1_epi8(-1); }
    static T zero() { return _mm_setzero_si128(); }
    // Each pixel moved one to the right (toward bit 0), or one to the left.
    static T right1(T v) { return _mm_and_si128(_mm_srli_epi64(v, 1), _mm_set1_epi8(0x7F)); }
    static T left1(T v) { return _mm_and_si128(_mm_slli_epi64(v, 1), _mm_set1_epi8(-2)); }
};
#else
struct Unit {
    using T = uint64_t;
    static constexpr int U = 8;
    static T load(const uint8_t *p, int) {
        T v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static void store(uint8_t *p, T v, int) { std::memcpy(p, &v, 8); }
    template <int B>
    static T later(T v) {
        return B ? v << (8 * B) : v;
    }
    template <int B>
    static T earlier(T v) {
        return B ? v >> (8 * B) : v;
    }
    static T or_(T a, T b) { return a | b; }
    static T xor_(T a, T b) { return a ^ b; }
    static T ones() { return ~T(0); }
    static T zero() { return 0; }
    static T right1(T v) { return (v >> 1) & 0x7F7F7F7F7F7F7F7Full; }
    static T left1(T v) { return (v << 1) & 0xFEFEFEFEFEFEFEFEull; }
};
#endif

// R rows of N bytes.
template <int N, int R>
struct Glyph {
    using T = Unit::T;
    static constexpr int U = Unit::U, BYTES = N * R, UNITS = (BYTES + U - 1) / U;
    // The glyph's bytes in its last unit; the rest of that unit is not the
    // glyph's and is never stored.
    static constexpr int LAST = BYTES - (UNITS - 1) * U;
    static_assert(BYTES % 8 == 0 && N < LAST);
    T v[UNITS];

    static constexpr int bytes_of(int k) { return k == UNITS - 1 ? LAST : U; }

    Glyph() = default;
    // The OR of glyphs a, b and c.
    Glyph(const uint8_t *a, const uint8_t *b, const uint8_t *c) {
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k)
            v[k] =
                Unit::or_(Unit::or_(Unit::load(a + U * k, bytes_of(k)), Unit::load(b + U * k, bytes_of(k))),
                          Unit::load(c + U * k, bytes_of(k)));
    }
    explicit Glyph(const uint8_t *g) {
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) v[k] = Unit::load(g + U * k, bytes_of(k));
    }
    void clear() {
        for (T &u : v) u = Unit::zero();
    }
    void store(uint8_t *g) const {
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) Unit::store(g + U * k, v[k], bytes_of(k));
    }

    // Unit k of the glyph moved one row down (the first row becomes clear)
    // or one row up (the last row becomes clear). What lies past the glyph
    // in its last unit is cleared before it could move up into it.
    [[gnu::always_inline]] T down(int k) const {
        const T d = Unit::later<N>(v[k]);
        return k > 0 ? Unit::or_(d, Unit::earlier<U - N>(v[k - 1])) : d;
    }
    [[gnu::always_inline]] T up(int k) const {
        const T own = k == UNITS - 1 ? Unit::earlier<U - LAST>(Unit::later<U - LAST>(v[k])) : v[k];
        const T d = Unit::earlier<N>(own);
        return k + 1 < UNITS ? Unit::or_(d, Unit::later<U - N>(v[k + 1])) : d;
    }

    // The glyph ORed with itself one row down, then that ORed with itself
    // one pixel right: down, right, and both. From the end, so that down()
    // reads v[k - 1] unchanged.
    [[gnu::always_inline]] void bold() {
#pragma GCC unroll 9
        for (int k = UNITS - 1; k >= 0; --k) v[k] = Unit::or_(v[k], down(k));
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) v[k] = Unit::or_(v[k], Unit::right1(v[k]));
    }

    // The pixels that touch the glyph horizontally or vertically, without
    // the glyph itself: T holds G and its four neighbours, G ^ T leaves the
    // ring.
    [[gnu::always_inline]] void outline() {
        T t[UNITS];
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k)
            t[k] = Unit::or_(Unit::or_(Unit::or_(v[k], down(k)), Unit::or_(up(k), Unit::left1(v[k]))),
                             Unit::right1(v[k]));
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) v[k] = Unit::xor_(v[k], t[k]);
    }

    // Only the lower-right edge: pixels just below or just right of the glyph.
    [[gnu::always_inline]] void relief() {
        T t[UNITS];
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) t[k] = Unit::or_(Unit::or_(v[k], down(k)), Unit::right1(v[k]));
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) v[k] = Unit::xor_(v[k], t[k]);
    }

    // The checkerboard: even rows take columns 0, 2, 4, ..., odd rows 1, 3,
    // 5, ... As whole units, like every other effect, so that no unit is
    // written in parts.
    struct Masks {
        uint8_t shade[UNITS * U];
        constexpr Masks() : shade{} {
            for (int i = 0; i < BYTES; ++i) shade[i] = (i / N) % 2 ? 0x55 : 0xAA;
        }
    };
    static constexpr Masks masks{};

    // The last row ends the glyph, inside its last unit.
    [[gnu::always_inline]] void underline() {
        v[UNITS - 1] = Unit::or_(v[UNITS - 1], Unit::earlier<U - LAST>(Unit::later<U - N>(Unit::ones())));
    }
    [[gnu::always_inline]] void shade() {
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) v[k] = Unit::or_(v[k], Unit::load(masks.shade + U * k, bytes_of(k)));
    }

    [[gnu::always_inline]] void reverse() {
#pragma GCC unroll 9
        for (int k = 0; k < UNITS; ++k) v[k] = Unit::xor_(v[k], Unit::ones());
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
