#include "hgl/text/attributes.h"

#include <bit>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"
#include "hgl/text/effects.h"

// The effects mix whole-word shifts with word-wise ORs; vectorised, GCC
// stores single words and reads pairs of them back as one vector, and every
// such read waits for the stores. Word by word the glyph stays in registers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")
#endif

namespace hgl {

namespace {

// Four pixels, each doubled: bit pattern abcd -> aabbccdd.
constexpr uint8_t kDouble[16] = {
    0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F, 0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF,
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
    case 32 << 1 | 1: return effects::apply_effects<2, 16>(glyph, attr);  // 16-size full-width
    case 16 << 1 | 0: return effects::apply_effects<1, 16>(glyph, attr);  // 16-size half-width
    case 72 << 1 | 1: return effects::apply_effects<3, 24>(glyph, attr);  // 24-size full-width
    case 48 << 1 | 0: return effects::apply_effects<2, 24>(glyph, attr);  // 24-size half-width
    default: return;                                                      // no glyph kind: left alone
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
