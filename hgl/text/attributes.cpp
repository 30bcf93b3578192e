#include "hgl/text/attributes.h"

#include <cstring>

#include "hgl/core/context.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"

namespace hgl {

namespace {

// Rows r of n bytes; shifts stay inside a byte (uint8_t arithmetic drops
// what leaves it).
struct Shape {
    int n, rows;
};

// The four glyph kinds; {0, 0} for anything else.
Shape shape_of(int glyph_bytes, int full_width) {
    if (full_width) {
        if (glyph_bytes == 32) return {2, 16};
        if (glyph_bytes == 72) return {3, 24};
    } else {
        if (glyph_bytes == 16) return {1, 16};
        if (glyph_bytes == 48) return {2, 24};
    }
    return {0, 0};
}

inline uint8_t left1(uint8_t b) { return uint8_t(b << 1); }
inline uint8_t right1(uint8_t b) { return uint8_t(b >> 1); }

// Glyph ORed with itself one row down, one pixel right, and both. Bottom up,
// so that each row receives the row above it as it was before this step.
void bold(uint8_t *g, Shape s) {
    for (int r = s.rows - 2; r >= 0; --r)
        for (int k = 0; k < s.n; ++k) g[(r + 1) * s.n + k] |= g[r * s.n + k];
    for (int i = 0; i < s.n * s.rows; ++i) g[i] |= right1(g[i]);
}

// The pixels that touch the glyph horizontally or vertically, without the
// glyph itself: T holds G and its four neighbours, G ^ T leaves the ring.
void outline(uint8_t *g, Shape s) {
    const int len = s.n * s.rows;
    uint8_t t[GLYPH_BUFFER_SIZE];
    std::memcpy(t, g, len);
    for (int r = 0; r + 1 < s.rows; ++r)
        for (int k = 0; k < s.n; ++k) t[r * s.n + k] |= g[(r + 1) * s.n + k];
    for (int r = 0; r + 1 < s.rows; ++r)
        for (int k = 0; k < s.n; ++k) t[(r + 1) * s.n + k] |= g[r * s.n + k];
    for (int i = 0; i < len; ++i) t[i] |= left1(g[i]) | right1(g[i]);
    for (int i = 0; i < len; ++i) g[i] ^= t[i];
}

// Only the lower-right edge: pixels just below or just right of the glyph.
void relief(uint8_t *g, Shape s) {
    const int len = s.n * s.rows;
    uint8_t t[GLYPH_BUFFER_SIZE];
    std::memcpy(t, g, len);
    for (int r = 0; r + 1 < s.rows; ++r)
        for (int k = 0; k < s.n; ++k) t[(r + 1) * s.n + k] |= g[r * s.n + k];
    for (int i = 0; i < len; ++i) t[i] |= right1(g[i]);
    for (int i = 0; i < len; ++i) g[i] ^= t[i];
}

void underline(uint8_t *g, Shape s) { std::memset(g + (s.rows - 1) * s.n, 0xFF, s.n); }

// Even rows take columns 0, 2, 4, ..., odd rows 1, 3, 5, ...
void shade(uint8_t *g, Shape s) {
    for (int r = 0; r < s.rows; ++r)
        for (int k = 0; k < s.n; ++k) g[r * s.n + k] |= (r & 1) ? 0x55 : 0xAA;
}

// Every glyph length is a multiple of 4, so whole words.
void reverse(uint8_t *g, Shape s) {
    const int len = s.n * s.rows;
    for (int i = 0; i < len; i += 4) {
        uint32_t w;
        std::memcpy(&w, g + i, 4);
        w = ~w;
        std::memcpy(g + i, &w, 4);
    }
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
    const Shape s = shape_of(glyph_bytes, full_width);
    if (s.n == 0) return;
    if (attr & ATTR_BOLD) bold(glyph, s);
    if (attr & ATTR_OUTLINE) outline(glyph, s);
    if (attr & ATTR_RELIEF) relief(glyph, s);
    if (attr & ATTR_UNDERLINE) underline(glyph, s);
    if (attr & ATTR_SHADE) shade(glyph, s);
    if (attr & ATTR_REVERSE) reverse(glyph, s);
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
