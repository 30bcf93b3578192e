// Graphics primitives: the span layer that every page and window primitive
// draws through.
//
// Calltree:
//   hg_pixel, hg_ellipse, hg_ellipse_points ................. plot
//   hg_line, hg_wline ....................................... draw_line (lines.cpp)
//   hg_hline, hg_vline, hg_rect, hg_fill_rect, hg_fill_box,
//   hg_fill_area, edges, panel, bevel box, labels ........... fill_rows
//   hg_fill_ellipse, hg_fill_circle ......................... page_span -> fill_rows
//   hg_wpixel, hg_wellipse, hg_wellipse_points .............. wplot -> plot
//   hg_whline, hg_wvline, hg_wrect, hg_wfill_rect,
//   hg_wfill_box, hg_wfill_ellipse, window edges, panel ..... wfill -> intersect -> fill_rows
//   plot, fill_rows, draw_line, bevel_rings ................. mapped_span / mapped_rows (mapping.h)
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

// n bytes of colour from p: up to four stored one by one, which is what a
// vertical line or a narrow box is made of, more with memset.
inline void fill_bytes(uint8_t *p, int64_t n, uint8_t colour) {
    if (n > 4) {
        std::memset(p, colour, size_t(n));
        return;
    }
    switch (n) {
    case 4: p[3] = colour; [[fallthrough]];
    case 3: p[2] = colour; [[fallthrough]];
    case 2: p[1] = colour; [[fallthrough]];
    case 1: p[0] = colour; break;
    default: break;  // nothing for n <= 0
    }
}

// Page pixel (x, y), if it lies inside the mapping.
inline void plot(int64_t x, int64_t y, uint8_t colour) {
    const int64_t off = page_offset(x, y);
    if (uint64_t(off) < uint64_t(mapped_size())) screen.frame_buffer[off] = colour;
}

// Rows y .. y + rows - 1, each the `width` bytes from page pixel (x, row)
// on; only the bytes inside the mapping are written.
void fill_rows_tall(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour);

inline void fill_rows(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    if (rows != 1) return fill_rows_tall(x, y, width, rows, colour);
    const Span s = mapped_span(page_offset(x, y), width);
    if (!s.empty()) fill_bytes(screen.frame_buffer + s.begin, s.size(), colour);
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
inline void hline(int64_t x, int64_t y, int64_t length, uint8_t colour) { fill_rows(x, y, length, 1, colour); }
inline void vline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    if (length >= 0) fill_rows(x, y, 1, length + 1, colour);
}
void whline(int64_t x, int64_t y, int64_t length, uint8_t colour);
void wvline(int64_t x, int64_t y, int64_t length, uint8_t colour);

// The line from (x1, y1) to (x2, y2), on the page or (window) through
// wplot's rule; see lines.cpp.
void draw_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool window, uint8_t colour);

// Rings 0 .. depth - 1 of a raised bevel; see bevel.cpp.
void bevel_rings(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t depth, uint8_t light, uint8_t dark);

// The longest radius an ellipse or circle is drawn with; larger radii are
// drawn as this one. It is far beyond any frame buffer, and it keeps every
// term of the recurrences exact in 64 bits.
constexpr int64_t MAX_RADIUS = int64_t(1) << 20;

}  // namespace hgl
