// Graphics primitives: the span layer that every page and window primitive
// draws through.
//
// Calltree:
//   hg_pixel, hg_line, hg_ellipse, hg_ellipse_points ........ plot
//   hg_hline, hg_vline, hg_rect, hg_fill_rect, hg_fill_box,
//   hg_fill_area, edges, panel, bevel box, labels ........... fill_rows
//   hg_fill_ellipse, hg_fill_circle ......................... page_span -> fill_rows
//   hg_wpixel, hg_wline, hg_wellipse, hg_wellipse_points .... wplot -> plot
//   hg_whline, hg_wvline, hg_wrect, hg_wfill_rect,
//   hg_wfill_box, hg_wfill_ellipse, window edges, panel ..... wfill -> clip_to_viewport -> fill_rows
//   plot, fill_rows ......................................... mapped_span (mapping.h)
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

// A half-open range of columns or rows.
struct Range {
    int64_t lo, hi;
    bool empty() const { return lo >= hi; }
    int64_t size() const { return empty() ? 0 : hi - lo; }
};

constexpr Range intersect(Range a, Range b) {
    return {a.lo > b.lo ? a.lo : b.lo, a.hi < b.hi ? a.hi : b.hi};
}

// Page pixel (x, y), if it lies inside the mapping.
void plot(int64_t x, int64_t y, uint8_t colour);

// Rows y .. y + rows - 1, each the `width` bytes from page pixel (x, row)
// on; only the bytes inside the mapping are written. One row whose offset
// fits 64 bits (every span of a filled shape) is done here, inline; the
// rest, in 128 bits, out of line.
void fill_rows_slow(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour);

inline void fill_rows(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    int64_t off;
    if (rows == 1 && width > 0 && screen.frame_buffer &&
        !__builtin_add_overflow(y, int64_t(screen.page_origin_y), &off) &&
        !__builtin_mul_overflow(off, int64_t(screen.line_stride), &off) &&
        !__builtin_add_overflow(off, x, &off) &&
        !__builtin_add_overflow(off, int64_t(screen.page_origin_x), &off)) {
        if (off >= int64_t(screen.frame_buffer_size) || off <= -width) return;
        Span s = mapped_span(off, width);
        if (!s.empty()) std::memset(screen.frame_buffer + s.begin, colour, size_t(s.size()));
        return;
    }
    fill_rows_slow(x, y, width, rows, colour);
}

// The page columns and rows of the viewport, half-open.
Range viewport_columns();
Range viewport_rows();

// Window coordinates: the page block at viewport (x, y), width x rows,
// clipped to the viewport.
void wfill(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour);

// Window pixel (x, y), accepted one column right of and one row below the
// viewport.
void wplot(int64_t x, int64_t y, uint8_t colour);

// Horizontal and vertical spans with the primitives' length rules (the
// page hline draws length pixels, the page vline length + 1, the window
// vline nothing for length 0).
void hline(int64_t x, int64_t y, int64_t length, uint8_t colour);
void vline(int64_t x, int64_t y, int64_t length, uint8_t colour);
void whline(int64_t x, int64_t y, int64_t length, uint8_t colour);
void wvline(int64_t x, int64_t y, int64_t length, uint8_t colour);

// The longest radius an ellipse or circle is drawn with; larger radii are
// drawn as this one. It is far beyond any frame buffer, and it keeps every
// term of the recurrences exact in 64 bits.
constexpr int64_t MAX_RADIUS = int64_t(1) << 20;

}  // namespace hgl
