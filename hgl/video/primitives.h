// Graphics primitives: the span layer that every page and window primitive
// draws through.
//
// Calltree:
//   hg_pixel ................................................ mapped_pixel (mapping.h)
//   hg_ellipse_points, hg_ellipse ........................... plot
//   hg_line, hg_wline ....................................... draw_line (lines.cpp)
//   hg_hline, hg_vline, hg_rect, hg_fill_rect, hg_fill_box,
//   hg_fill_area, edges, panel, bevel kinds 0 and 2, labels . fill_rows
//   hg_bevel_box kind 1 ..................................... bevel_rings (bevel.cpp)
//   hg_fill_ellipse, hg_fill_circle ......................... page_span -> fill_rows
//   hg_wpixel, hg_wellipse, hg_wellipse_points .............. wplot -> plot
//   hg_whline, hg_wvline, hg_wrect, hg_wfill_rect,
//   hg_wfill_box, hg_wfill_ellipse, window edges, panel ..... wfill -> intersect -> fill_rows
//   plot, fill_rows, draw_line, bevel_rings ................. page_offset, mapped_span,
//                                                             mapped_rows (mapping.h)
// hg_ellipse and hg_fill_ellipse store straight into the frame buffer
// instead when every row the shape can touch lies whole in the mapping.
//
// Page primitives do not clip to the page: a span that runs past the right
// edge continues on the next line, as the frame buffer lies. What keeps
// them safe is the last step: every byte written lies inside the mapped
// frame buffer, whatever the coordinates, page origin or line stride.
//
// Coordinates here are 64-bit so that the sums and differences of int
// arguments (x2 - x1, x + length, viewport_left + x) cannot wrap.
#pragma once

#include <cstdint>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/video/mapping.h"

namespace hgl {

// n bytes of colour from p. Up to 64 bytes (a vertical line, a narrow box,
// a short span) are stored here, in at most four stores of 1, 4, 8 or 16
// bytes that may overlap; more go to memset, whose call costs more than
// the stores of a short span.
inline void fill_bytes(uint8_t *p, int64_t n, uint8_t colour) {
    if (n <= 0) return;
    if (n > 64) {
        std::memset(p, colour, size_t(n));
        return;
    }
    if (n < 4) {  // 1 to 3 bytes: the first, the middle and the last
        p[0] = colour, p[n - 1] = colour, p[n / 2] = colour;
        return;
    }
    const uint64_t v = colour * 0x0101010101010101ull;
    if (n < 8) {
        std::memcpy(p, &v, 4), std::memcpy(p + n - 4, &v, 4);
    } else if (n <= 16) {
        std::memcpy(p, &v, 8), std::memcpy(p + n - 8, &v, 8);
    } else {
        const uint64_t v2[2] = {v, v};
        std::memcpy(p, v2, 16), std::memcpy(p + n - 16, v2, 16);
        if (n > 32) std::memcpy(p + 16, v2, 16), std::memcpy(p + n - 32, v2, 16);
    }
}

// Page pixel (x, y), if it lies inside the mapping. An offset that does not
// fit 64 bits lies far outside it. (mapped_pixel's test, cheaper, holds
// only for int coordinates; these may be sums of ints.)
inline void plot(int64_t x, int64_t y, uint8_t colour) {
    int64_t off;
    if (__builtin_mul_overflow(y + screen.page_origin_y, int64_t(screen.line_stride), &off) ||
        __builtin_add_overflow(off, x + screen.page_origin_x, &off))
        return;
    if (uint64_t(off) < uint64_t(mapped_size())) screen.frame_buffer[off] = colour;
}

// Rows y .. y + rows - 1, each the `width` bytes from page pixel (x, row)
// on; only the bytes inside the mapping are written. Every span and box of
// the page and the viewport ends here: a single row, the commonest, in
// fill_rows itself, taller blocks in fill_rows_tall (spans.cpp).
void fill_rows_tall(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour);

inline void fill_rows(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    if (rows != 1) return fill_rows_tall(x, y, width, rows, colour);
    // The row's offset, when it fits 64 bits (else the row lies far outside
    // the mapping); then the row whole in the mapping, the common case.
    int64_t off;
    if (width <= 0 || __builtin_mul_overflow(y + screen.page_origin_y, int64_t(screen.line_stride), &off) ||
        __builtin_add_overflow(off, x + screen.page_origin_x, &off))
        return;
    const int64_t size = mapped_size();
    if (off >= 0 && width <= size - off) return fill_bytes(screen.frame_buffer + off, width, colour);
    // Not whole in the mapping: cut to it (the test first keeps off + width
    // from passing 64 bits).
    if (off >= size || off <= -width) return;
    const Span s = mapped_span(off, width);
    fill_bytes(screen.frame_buffer + s.begin, s.size(), colour);
}

// Window coordinates: the page block at viewport (x, y), width x rows,
// clipped to the viewport.
void wfill(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour);

// Window pixel (x, y), accepted one column right of and one row below the
// viewport.
void wplot(int64_t x, int64_t y, uint8_t colour);

// Horizontal and vertical spans with the primitives' length rules (the
// page hline draws length pixels, the page vline length + 1, the window
// vline nothing for length 0).
inline void hline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    fill_rows(x, y, length, 1, colour);
}
inline void vline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    if (length >= 0) fill_rows(x, y, 1, length + 1, colour);
}
void whline(int64_t x, int64_t y, int64_t length, uint8_t colour);
void wvline(int64_t x, int64_t y, int64_t length, uint8_t colour);

// The line from (x1, y1) to (x2, y2), on the page or (window) through
// wplot's rule; see lines.cpp.
void draw_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool window, uint8_t colour);

// One ring of a bevel: the top and left edges in `top_left`, then the
// right and bottom edges in `bottom_right`.
inline void bevel_ring(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t top_left,
                       uint8_t bottom_right) {
    hline(x1, y1, x2 - x1, top_left);
    vline(x1, y1, y2 - y1, top_left);
    vline(x2, y1, y2 - y1, bottom_right);
    hline(x1, y2, x2 - x1, bottom_right);
}

// Rings 0 .. depth - 1 of a raised bevel; see bevel.cpp.
void bevel_rings(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t depth, uint8_t light, uint8_t dark);

// The longest radius an ellipse or circle is drawn with; larger radii are
// drawn as this one. It is far beyond any frame buffer, and it keeps every
// term of the recurrences exact in 64 bits.
constexpr int64_t MAX_RADIUS = int64_t(1) << 20;

}  // namespace hgl
