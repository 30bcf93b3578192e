// Text attributes and enlargement: bitmap effects on the 1-bit glyph.
//
// Attributes change the glyph's bytes before any pixel is written, so the
// glyph puts never see them: whatever reaches a backend is an ordinary
// glyph. Enlargement runs after the attributes, on a copy, so that an
// underline or a shade is enlarged with the glyph it belongs to.
//
// A glyph is R rows of n bytes, most significant bit leftmost:
//
//   kind                  pixels    n   R   bytes  full_width
//   16-size full-width    16 x 16   2  16     32       1
//   16-size half-width     8 x 16   1  16     16       0
//   24-size full-width    24 x 24   3  24     72       1
//   24-size half-width    12 x 24   2  24     48       0   (low 4 bits of byte 1 never drawn)
//
// Horizontal shifts act inside one byte: a pixel never moves into the
// neighbouring byte of its row, exactly as the fonts were drawn against.
#pragma once

#include <cstdint>

namespace hgl {

constexpr int ENLARGED_MAX_BYTES = 288;  // the largest enlarged glyph, 48 x 48

// Apply the set bits of attr (ATTR_ of the public header) to a glyph of
// glyph_bytes bytes (16, 32, 48 or 72) and kind full_width, which together
// give its rows, in the order bold, outline, relief, underline, shade,
// reverse. Any other size is left alone.
void apply_attributes_to(uint8_t *glyph, int glyph_bytes, int full_width, int attr);

// The renderers' attribute step: the screen's attribute word on the glyph
// buffer. Called only when the attribute word is non-zero.
void apply_attributes(int glyph_bytes, int full_width);

// Pixel doubling. mode: bit 0 doubles the width, bit 1 the height, higher
// bits ignored; with neither bit set nothing is written to out.
//   enlarge16:      16 rows of row_bytes (1 or 2) bytes
//   enlarge24_full: 24 rows of row_bytes (3) bytes
//   enlarge24_half: 24 rows of row_bytes (2) bytes; a doubled row drops the
//                   never-drawn low half of its last byte (12 px -> 24 px)
// out holds at most 288 bytes.
void enlarge16(int row_bytes, int mode, const uint8_t *glyph, uint8_t *out);
void enlarge24_full(int row_bytes, int mode, const uint8_t *glyph, uint8_t *out);
void enlarge24_half(int row_bytes, int mode, const uint8_t *glyph, uint8_t *out);

}  // namespace hgl
