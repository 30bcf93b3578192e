// Drawing backends: pixel blocks into the drawing page or the viewport, and
// the glyph puts that expand 1-bit glyphs into pixel blocks.
//
// Blocks are rectangles [x1, x2) x [y1, y2) of one-byte colour indexes, row
// after row. The page puts clip to the drawable area, the viewport puts to
// the viewport; both are also cut at the end of the mapping (mapping.h).
// The glyph puts draw through the context's slots, so they follow
// hg_set_transparent.
#pragma once

#include <cstdint>

namespace hgl {

// The two pairs that fill the context's slots.
void put_block_opaque(int x1, int y1, int x2, int y2, const uint8_t *block);
void put_block_transparent(int x1, int y1, int x2, int y2, const uint8_t *block);
void put_block_in_viewport_opaque(int x1, int y1, int x2, int y2, const uint8_t *block);
void put_block_in_viewport_transparent(int x1, int y1, int x2, int y2, const uint8_t *block);

// Fills screen_put and viewport_put with the opaque or the transparent pair.
void install_backends(bool transparent);

// The pixel block that glyph puts expand into on their way to a slot. A
// glyph written straight into the frame buffer leaves it as it was.
constexpr int PIXEL_BLOCK_SIZE = 2304;  // 48 x 48
extern uint8_t pixel_block[PIXEL_BLOCK_SIZE];

// Glyph puts. Bitmaps are MSB-leftmost rows; width x rows must fit the
// pixel block (at most 2304 pixels), otherwise nothing is drawn. A cell
// that one of the library's own backends would draw whole is written
// straight into the frame buffer, with the same pixels and without the
// pixel block (backends.cpp states the preconditions).
//   put_glyph_bits: width pixels a row in (width + 7) / 8 bytes.
//   put_glyph16:    16 pixels a row in 2 bytes.
//   put_glyph12:    12 pixels a row in 2 bytes (the low 4 bits of the second are unused).
void put_glyph_bits(int x, int y, int width, int rows, const uint8_t *bits);
void put_glyph_bits_in_viewport(int x, int y, int width, int rows, const uint8_t *bits);
void put_glyph16(int x, int y, int rows, const uint8_t *bits);
void put_glyph16_in_viewport(int x, int y, int rows, const uint8_t *bits);
void put_glyph12(int x, int y, int width, int rows, const uint8_t *bits);
void put_glyph12_in_viewport(int x, int y, int width, int rows, const uint8_t *bits);

// The reference expansion, a pixel at a time: the ink bits of a bitmap of
// `rows` rows, `row_bytes` bytes each, written as `fg` into out (rows
// `stride` bytes apart); only the first `pixels` pixels of a row are taken,
// and out keeps its other bytes.
void expand_glyph_reference(const uint8_t *bits, int row_bytes, int pixels, int rows,
                            uint8_t fg, uint8_t *out, int stride);

// The saved-area stack: how deep it may go.
constexpr int SAVE_STACK_DEPTH = 50;

}  // namespace hgl
