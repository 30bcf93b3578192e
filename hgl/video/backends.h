// Drawing backends: pixel blocks and 1-bit glyphs into the drawing page or
// the viewport.
//
// A backend is a set of slots of the screen context, filled together by
// install_backends: the block put (screen_put, viewport_put), which copies
// a rectangle of colour indexes, the glyph put beside it (screen_glyph,
// viewport_glyph), which expands a 1-bit glyph in the current colours, and
// the glyph run put (screen_glyph_run, viewport_glyph_run), which puts a
// line's cells as the glyph put would, one after the other. Every block and
// every glyph reaches the frame buffer through these slots.
//
// Blocks are rectangles [x1, x2) x [y1, y2) of one-byte colour indexes, row
// after row. The page puts clip to the drawable area, the viewport puts to
// the viewport (clip_page, clip_viewport: one rule for both, blocks.cpp);
// both are also cut at the end of the mapping (mapping.h).
#pragma once

#include <cstdint>

#include "hgl/core/context.h"
#include "hgl/video/mapping.h"  // Range, intersect, the page's and the viewport's columns and rows

namespace hgl {

// ---- Clipping ---------------------------------------------------------------

// The visible part of a block, in page coordinates.
struct Visible {
    Range cols, rows;
    bool empty() const { return cols.empty() || rows.empty(); }
};

// A block at page [x1, x2) x [y1, y2), cut to the drawable area.
inline Visible clip_page(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return {intersect({x1, x2}, page_columns()), intersect({y1, y2}, page_rows())};
}

// A block at page [left, right) x [top, bottom), cut to the viewport. The
// viewport's corners are inclusive, but a block that starts on its last
// column or row is not drawn at all: callers rely on that to stop a string
// at the right edge.
inline Visible clip_viewport(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (left >= screen.viewport_right || top >= screen.viewport_bottom) return {};
    return {intersect({left, right}, viewport_columns()), intersect({top, bottom}, viewport_rows())};
}

// The first byte of the visible part (not empty) when every byte of every
// visible row lies inside the mapping and the rows go down the buffer, so
// that they can be written a line stride apart with no cut of their own;
// nullptr otherwise.
inline uint8_t *mapped_block(const Visible &v) {
    // The visible rows and columns lie inside the page or the viewport, ints
    // both, so these offsets are exact in 64 bits: an int row plus the
    // origin, times a positive int stride, stays below 2^63 - 2^33.
    const int64_t stride = screen.line_stride;
    if (stride <= 0) return nullptr;
    const int64_t first = (v.rows.lo + screen.page_origin_y) * stride + v.cols.lo + screen.page_origin_x;
    const int64_t end = (v.rows.hi - 1 + screen.page_origin_y) * stride + v.cols.hi + screen.page_origin_x;
    return first >= 0 && end <= mapped_size() ? screen.frame_buffer + first : nullptr;
}

// ---- Block puts -------------------------------------------------------------

// The two pairs that fill the block slots.
void put_block_opaque(int x1, int y1, int x2, int y2, const uint8_t *block);
void put_block_transparent(int x1, int y1, int x2, int y2, const uint8_t *block);
void put_block_in_viewport_opaque(int x1, int y1, int x2, int y2, const uint8_t *block);
void put_block_in_viewport_transparent(int x1, int y1, int x2, int y2, const uint8_t *block);

// The visible part of a block whose top-left pixel sits at page (x1, y1)
// and whose rows are `width` bytes, copied in (opaque: every byte;
// transparent: every byte but 0) and cut at the end of the mapping.
void put_visible(const Visible &v, int64_t x1, int64_t y1, int64_t width, const uint8_t *block,
                 bool transparent);

// ---- Glyph puts -------------------------------------------------------------

// The pixel block that the reference glyph put expands into on its way to
// a block slot. Its contents last until the next glyph put that takes the
// reference; the library's own glyph slots write straight into the frame
// and leave it as it was, since nothing but a block slot ever reads it.
constexpr int PIXEL_BLOCK_SIZE = 2304;  // 48 x 48
extern uint8_t pixel_block[PIXEL_BLOCK_SIZE];

// The library's glyph slots. Each draws the pixels of the reference glyph
// put below, through the same clipping rule; for a cell it has no instance
// for it calls the reference (glyphs.cpp states the preconditions).
void put_glyph_opaque(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout);
void put_glyph_transparent(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout);
void put_glyph_in_viewport_opaque(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout);
void put_glyph_in_viewport_transparent(int x, int y, int width, int rows, const uint8_t *bits,
                                       GlyphRows layout);

// The reference glyph put, the pipeline as written: fill the pixel block
// with the background (0 in transparent mode), write the ink a pixel at a
// time, hand the block to screen_put or viewport_put. A block slot of a
// caller's own goes with these (install_block_slots), so that every glyph
// reaches it as a pixel block.
void put_glyph_reference(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout);
void put_glyph_reference_in_viewport(int x, int y, int width, int rows, const uint8_t *bits,
                                     GlyphRows layout);

// The library's glyph run slots: each cell that lies wholly inside the
// columns and rows that are visible and mapped for the whole run (found
// once, glyphs.cpp) goes straight into the frame as put_cell would put it;
// every other cell goes to the glyph slot of the same backend.
void put_glyph_run_opaque(int y, int rows, const GlyphCell *cells, int count);
void put_glyph_run_transparent(int y, int rows, const GlyphCell *cells, int count);
void put_glyph_run_in_viewport_opaque(int y, int rows, const GlyphCell *cells, int count);
void put_glyph_run_in_viewport_transparent(int y, int rows, const GlyphCell *cells, int count);

// The plain run: one call of screen_glyph (viewport_glyph) per cell. It goes
// with a caller's own block slots, and it is what the library's run slots
// are compared against.
void put_glyph_run_each(int y, int rows, const GlyphCell *cells, int count);
void put_glyph_run_each_in_viewport(int y, int rows, const GlyphCell *cells, int count);

// How the library's glyph puts go, by what the processor has, each level
// adding to the one before: opaque rows 16 pixels at a time (SSE2) and
// transparent rows by table; opaque rows 32 at a time (AVX2); transparent
// rows in stores masked by the glyph's bits (AVX-512 BW and VL). Set at
// start (x86-64 only; elsewhere Narrow), and only ever lowered after that,
// by the tests that check the lower levels.
enum class GlyphLanes { Narrow, Wide, MaskedStores };
extern GlyphLanes glyph_lanes;

// Fills the six slots with the opaque or the transparent backend.
void install_backends(bool transparent);

// Block slots of a caller's own, with the reference glyph puts and the
// plain runs beside them.
void install_block_slots(PutBlock page, PutBlock viewport);

// The glyph puts the renderers, the cursor and the windows call. Bitmaps
// are MSB-leftmost rows; width x rows must fit the pixel block (at most
// 2304 pixels), otherwise nothing is drawn; nothing is drawn either before
// any backend is installed.
//   put_glyph_bits: width pixels a row in (width + 7) / 8 bytes.
//   put_glyph16:    16 pixels a row in 2 bytes.
//   put_glyph12:    12 pixels a row in 2 bytes (the low 4 bits of the second are unused).
inline void put_glyph_bits(int x, int y, int width, int rows, const uint8_t *bits) {
    if (screen.screen_glyph) screen.screen_glyph(x, y, width, rows, bits, GlyphRows::Packed);
}
inline void put_glyph_bits_in_viewport(int x, int y, int width, int rows, const uint8_t *bits) {
    if (screen.viewport_glyph) screen.viewport_glyph(x, y, width, rows, bits, GlyphRows::Packed);
}
inline void put_glyph16(int x, int y, int rows, const uint8_t *bits) {
    if (screen.screen_glyph) screen.screen_glyph(x, y, 16, rows, bits, GlyphRows::Sixteen);
}
inline void put_glyph16_in_viewport(int x, int y, int rows, const uint8_t *bits) {
    if (screen.viewport_glyph) screen.viewport_glyph(x, y, 16, rows, bits, GlyphRows::Sixteen);
}
inline void put_glyph12(int x, int y, int width, int rows, const uint8_t *bits) {
    if (screen.screen_glyph) screen.screen_glyph(x, y, width, rows, bits, GlyphRows::Twelve);
}
inline void put_glyph12_in_viewport(int x, int y, int width, int rows, const uint8_t *bits) {
    if (screen.viewport_glyph) screen.viewport_glyph(x, y, width, rows, bits, GlyphRows::Twelve);
}
// A run of cells, through the run slot (nothing is drawn before any backend
// is installed).
inline void put_glyph_run(int y, int rows, const GlyphCell *cells, int count) {
    if (screen.screen_glyph_run) screen.screen_glyph_run(y, rows, cells, count);
}
inline void put_glyph_run_in_viewport(int y, int rows, const GlyphCell *cells, int count) {
    if (screen.viewport_glyph_run) screen.viewport_glyph_run(y, rows, cells, count);
}

// The reference expansion, a pixel at a time: the ink bits of a bitmap of
// `rows` rows, `row_bytes` bytes each, written as `fg` into out (rows
// `stride` bytes apart); only the first `pixels` pixels of a row are taken,
// and out keeps its other bytes.
void expand_glyph_reference(const uint8_t *bits, int row_bytes, int pixels, int rows, uint8_t fg,
                            uint8_t *out, int stride);

// The saved-area stack: how deep it may go.
constexpr int SAVE_STACK_DEPTH = 50;

}  // namespace hgl
