#include "hgl/text/attributes.h"

#include <bit>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"

// The effects mix whole-word shifts with word-wise ORs; vectorised, GCC
// stores single words and reads pairs of them back as one vector, and every
// such read waits for the stores. Word by word the glyph stays in registers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")
#endif

namespace hgl {

namespace {

// The effects work on the glyph as whole 64-bit words (every glyph length
// is a multiple of 8), little-endian, so byte i of the glyph is bits 8i to
// 8i + 7 of the run of words:
//   - a word's bytes are independent lanes for a one-pixel shift, once what
//     crossed a byte boundary is masked off, so a pixel still never moves
//     into the neighbouring byte;
//   - one row down is n bytes further, a shift of the whole run by 8n bits.
// Each glyph kind is its own instance, so that every loop has a fixed length.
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

    // A word at a time, like every access below.
    explicit Glyph(const uint8_t *g) {
        for (int k = 0; k < WORDS; ++k) std::memcpy(&w[k], g + 8 * k, 8);
    }
    void store(uint8_t *g) const {
        for (int k = 0; k < WORDS; ++k) std::memcpy(g + 8 * k, &w[k], 8);
    }

    // Word k of the glyph moved one row down (the first row becomes clear)
    // or one row up (the last row becomes clear).
    uint64_t down(int k) const { return w[k] << ROW_BITS | (k > 0 ? w[k - 1] >> (64 - ROW_BITS) : 0); }
    uint64_t up(int k) const { return w[k] >> ROW_BITS | (k + 1 < WORDS ? w[k + 1] << (64 - ROW_BITS) : 0); }

    // The glyph ORed with itself one row down, then that ORed with itself
    // one pixel right: down, right, and both. From the end, so that down()
    // reads w[k - 1] unchanged.
    void bold() {
        for (int k = WORDS - 1; k >= 0; --k) w[k] |= down(k);
        for (int k = 0; k < WORDS; ++k) w[k] |= right1(w[k]);
    }

    // The pixels that touch the glyph horizontally or vertically, without
    // the glyph itself: T holds G and its four neighbours, G ^ T leaves the
    // ring.
    void outline() {
        uint64_t t[WORDS];
        for (int k = 0; k < WORDS; ++k) t[k] = w[k] | down(k) | up(k) | left1(w[k]) | right1(w[k]);
        for (int k = 0; k < WORDS; ++k) w[k] ^= t[k];
    }

    // Only the lower-right edge: pixels just below or just right of the glyph.
    void relief() {
        uint64_t t[WORDS];
        for (int k = 0; k < WORDS; ++k) t[k] = w[k] | down(k) | right1(w[k]);
        for (int k = 0; k < WORDS; ++k) w[k] ^= t[k];
    }

    // The last row (the last N bytes), and the checkerboard: even rows take
    // columns 0, 2, 4, ..., odd rows 1, 3, 5, ... Both as whole words, like
    // every other effect, so that no word is written in parts.
    struct Masks {
        uint64_t last_row[WORDS], shade[WORDS];
        constexpr Masks() : last_row{}, shade{} {
            for (int i = 0; i < 8 * WORDS; ++i) {
                if (i >= 8 * WORDS - N) last_row[i / 8] |= uint64_t(0xFF) << (8 * (i % 8));
                shade[i / 8] |= uint64_t((i / N) % 2 ? 0x55 : 0xAA) << (8 * (i % 8));
            }
        }
    };
    static constexpr Masks masks{};

    void underline() {
        for (int k = 0; k < WORDS; ++k) w[k] |= masks.last_row[k];
    }
    void shade() {
        for (int k = 0; k < WORDS; ++k) w[k] |= masks.shade[k];
    }

    void reverse() {
        for (int k = 0; k < WORDS; ++k) w[k] = ~w[k];
    }
};

template <int N, int R>
void apply(uint8_t *glyph, int attr) {
    Glyph<N, R> g(glyph);
    if (attr & ATTR_BOLD) g.bold();
    if (attr & ATTR_OUTLINE) g.outline();
    if (attr & ATTR_RELIEF) g.relief();
    if (attr & ATTR_UNDERLINE) g.underline();
    if (attr & ATTR_SHADE) g.shade();
    if (attr & ATTR_REVERSE) g.reverse();
    g.store(glyph);
}

// Four pixels, each doubled: bit pattern abcd -> aabbccdd.
constexpr uint8_t kDouble[16] = {
    0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
    0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF,
};

// Widen one row of n bytes into 2n bytes, or 2n - 1 when the last byte's low
// half is never drawn (the 12-pixel half-width rows).
int widen_row(const uint8_t *row, int n, bool drop_last_half, uint8_t *out) {
    int o = 0;
    for (int k = 0; k < n; ++k) {
        out[o++] = kDouble[row[k] >> 4];
        if (k + 1 < n || !drop_last_half) out[o++] = kDouble[row[k] & 0x0F];
    }
    return o;
}

// The one doubling walk behind all three operations: rows of n bytes,
// widened when bit 0 is set, each written twice when bit 1 is set.
void enlarge(int rows, int n, bool drop_last_half, int mode, const uint8_t *glyph, uint8_t *out) {
    const bool wide = mode & 1, tall = mode & 2;
    if (!wide && !tall) return;
    if (n <= 0 || n > 3) return;
    for (int r = 0; r < rows; ++r) {
        const uint8_t *src = glyph + r * n;
        int len = n;
        if (wide) {
            len = widen_row(src, n, drop_last_half, out);
            src = out;
        } else {
            std::memcpy(out, src, n);
        }
        out += len;
        if (tall) {
            std::memcpy(out, out - len, len);
            out += len;
        }
    }
}

}  // namespace

void apply_attributes_to(uint8_t *glyph, int glyph_bytes, int full_width, int attr) {
    if (!(attr & 0x3F)) return;
    switch (glyph_bytes << 1 | (full_width ? 1 : 0)) {
    case 32 << 1 | 1: return apply<2, 16>(glyph, attr);  // 16-size full-width
    case 16 << 1 | 0: return apply<1, 16>(glyph, attr);  // 16-size half-width
    case 72 << 1 | 1: return apply<3, 24>(glyph, attr);  // 24-size full-width
    case 48 << 1 | 0: return apply<2, 24>(glyph, attr);  // 24-size half-width
    default: return;                                     // no glyph kind: left alone
    }
}

void apply_attributes(int glyph_bytes, int full_width) {
    apply_attributes_to(glyph_buffer, glyph_bytes, full_width, screen.attribute_word);
}

void enlarge16(int row_bytes, int mode, const uint8_t *glyph, uint8_t *out) {
    enlarge(16, row_bytes, false, mode, glyph, out);
}

void enlarge24_full(int row_bytes, int mode, const uint8_t *glyph, uint8_t *out) {
    enlarge(24, row_bytes, false, mode, glyph, out);
}

void enlarge24_half(int row_bytes, int mode, const uint8_t *glyph, uint8_t *out) {
    enlarge(24, row_bytes, true, mode, glyph, out);
}

}  // namespace hgl

extern "C" {

void hg_set_attr(int attr) {
    hgl::screen.prev_attribute_word = hgl::screen.attribute_word;
    hgl::screen.attribute_word = attr;
}

void hg_restore_attr(void) { hgl::screen.attribute_word = hgl::screen.prev_attribute_word; }

}  // extern "C"
