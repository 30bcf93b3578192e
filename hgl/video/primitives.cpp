// Graphics primitives: spans, lines, rectangles and bevelled boxes, on the
// page and in the viewport. The ellipses are in ellipse.cpp, the labels in
// labels.cpp; all of them draw through the span layer at the top here.
#include "hgl/video/primitives.h"

#include <algorithm>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/mapping.h"

namespace hgl {

namespace {

using wide = __int128;  // page offsets of 64-bit coordinates times any stride

// Byte offset of page pixel (x, y) from frame_buffer.
wide offset_of(int64_t x, int64_t y) {
    return (wide(y) + screen.page_origin_y) * screen.line_stride + x + screen.page_origin_x;
}

wide floor_div(wide a, wide b) {  // b > 0
    wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

wide ceil_div(wide a, wide b) { return -floor_div(-a, b); }

uint8_t low_byte(int colour) { return uint8_t(colour); }

}  // namespace

void plot(int64_t x, int64_t y, uint8_t colour) {
    wide off = offset_of(x, y);
    if (off < 0 || off >= wide(screen.frame_buffer_size)) return;
    Span s = mapped_span(int64_t(off), 1);
    if (!s.empty()) screen.frame_buffer[s.begin] = colour;
}

void fill_rows_slow(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    if (width <= 0 || rows <= 0 || !screen.frame_buffer) return;
    const wide base = offset_of(x, y), size = wide(screen.frame_buffer_size);
    const wide stride = screen.line_stride;
    // Only the rows k whose bytes [base + k * stride, + width) meet
    // [0, size) are visited, so that a hostile height costs nothing.
    wide first = 0, last = rows;  // half-open
    if (stride > 0) {
        first = std::max(first, floor_div(-width - base, stride) + 1);
        last = std::min(last, ceil_div(size - base, stride));
    } else if (stride < 0) {
        first = std::max(first, floor_div(base - size, -stride) + 1);
        last = std::min(last, ceil_div(base + width, -stride));
    } else {
        last = 1;  // every row is the same bytes
    }
    if (first >= last) return;
    // Rows at least a line wide touch or overlap: together they are one
    // run of bytes (a whole page, or a hostile width), filled at once.
    wide step = stride < 0 ? -stride : stride;
    if (width >= step) {
        wide lo = base + std::min(first * stride, (last - 1) * stride);
        wide hi = base + std::max(first * stride, (last - 1) * stride) + width;
        lo = std::max<wide>(lo, 0), hi = std::min(hi, size);
        Span s = mapped_span(int64_t(lo), int64_t(hi - lo));
        if (!s.empty()) std::memset(screen.frame_buffer + s.begin, colour, size_t(s.size()));
        return;
    }
    for (wide k = first; k < last; ++k) {
        wide off = base + k * stride;  // within [-width, size): fits 64 bits
        Span s = mapped_span(int64_t(off), width);
        if (!s.empty()) std::memset(screen.frame_buffer + s.begin, colour, size_t(s.size()));
    }
}

Range viewport_columns() { return {screen.viewport_left, int64_t(screen.viewport_right) + 1}; }

Range viewport_rows() { return {screen.viewport_top, int64_t(screen.viewport_bottom) + 1}; }

void wfill(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    if (width <= 0 || rows <= 0) return;
    int64_t left = screen.viewport_left + x, top = screen.viewport_top + y;
    Range cols = intersect({left, left + width}, viewport_columns());
    Range rws = intersect({top, top + rows}, viewport_rows());
    if (cols.empty() || rws.empty()) return;
    fill_rows(cols.lo, rws.lo, cols.size(), rws.size(), colour);
}

void wplot(int64_t x, int64_t y, uint8_t colour) {
    // One column and one row past the viewport are still accepted: window
    // frames are drawn with the interior's corners.
    int64_t last_x = int64_t(screen.viewport_right) - screen.viewport_left + 1;
    int64_t last_y = int64_t(screen.viewport_bottom) - screen.viewport_top + 1;
    if (x < 0 || x > last_x || y < 0 || y > last_y) return;
    plot(screen.viewport_left + x, screen.viewport_top + y, colour);
}

void hline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    fill_rows(x, y, length, 1, colour);
}

void vline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    if (length >= 0) fill_rows(x, y, 1, length + 1, colour);
}

void whline(int64_t x, int64_t y, int64_t length, uint8_t colour) { wfill(x, y, length, 1, colour); }

void wvline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    // Cutting the top at row 0 shortens the line by as much; what is left
    // after both cuts may be 0, which still draws its one pixel.
    if (length > 0 && x >= 0) wfill(x, y, 1, length + 1, colour);
}

namespace {

// Bresenham with the tie going to the y-major branch, so that a diagonal
// steps in y; plot_at is the page or the window plot.
template <class Plot>
void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Plot plot_at) {
    int64_t dx = x2 - x1, dy = y2 - y1;
    int64_t ax = 2 * (dx < 0 ? -dx : dx), ay = 2 * (dy < 0 ? -dy : dy);
    int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int64_t x = x1, y = y1;
    if (ax > ay) {
        int64_t d = ay - (ax >> 1);
        for (;;) {
            plot_at(x, y);
            if (x == x2) return;
            if (d >= 0) y += sy, d -= ax;
            x += sx;
            d += ay;
        }
    } else {
        int64_t d = ax - (ay >> 1);
        for (;;) {
            plot_at(x, y);
            if (y == y2) return;
            if (d >= 0) x += sx, d -= ay;
            y += sy;
            d += ax;
        }
    }
}

// The top and left edges; the second edition's top edge reaches the
// top-right corner.
void edges_top_left(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
#if HGL_EDITION == 2
    hline(x1, y1, x2 - x1 + 1, colour);
#else
    hline(x1, y1, x2 - x1, colour);
#endif
    vline(x1, y1, y2 - y1, colour);
}

void edges_bottom_right(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
    vline(x2, y1, y2 - y1, colour);
    hline(x1, y2, x2 - x1, colour);
}

// Rows y to y + h, each w + 1 pixels from x; nothing if h < 0.
void fill_rect(int64_t x, int64_t y, int64_t w, int64_t h, uint8_t colour) {
    if (h >= 0) fill_rows(x, y, w + 1, h + 1, colour);
}

// One bevel ring: top and left in `top_left`, right and bottom in
// `bottom_right`, in that order.
void ring(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t top_left, uint8_t bottom_right) {
    hline(x1, y1, x2 - x1, top_left);
    vline(x1, y1, y2 - y1, top_left);
    vline(x2, y1, y2 - y1, bottom_right);
    hline(x1, y2, x2 - x1, bottom_right);
}

}  // namespace

}  // namespace hgl

using namespace hgl;

extern "C" {

// ---- Page primitives ---------------------------------------------------------

void hg_pixel(int x, int y, int colour) { plot(x, y, low_byte(colour)); }

void hg_hline(int x, int y, int length, int colour) { hline(x, y, length, low_byte(colour)); }

void hg_vline(int x, int y, int length, int colour) { vline(x, y, length, low_byte(colour)); }

void hg_line(int x1, int y1, int x2, int y2, int colour) {
    const uint8_t c = low_byte(colour);
    // Walk the byte offset along with (x, y): a step in x moves it by one,
    // a step in y by a line. Ends beyond 64 bits take the slow plot.
    const wide first = offset_of(x1, y1), last = offset_of(x2, y2), limit = wide(1) << 62;
    if (!screen.frame_buffer || first < -limit || first > limit || last < -limit || last > limit) {
        line(x1, y1, x2, y2, [c](int64_t x, int64_t y) { plot(x, y, c); });
        return;
    }
    const int64_t size = int64_t(screen.frame_buffer_size);
    int64_t off = int64_t(first), px = x1, py = y1;
    line(x1, y1, x2, y2, [&](int64_t x, int64_t y) {
        off += (x - px) + (y - py) * int64_t(screen.line_stride);
        px = x, py = y;
        if (off >= 0 && off < size) screen.frame_buffer[mapped_span(off, 1).begin] = c;
    });
}

void hg_rect(int x1, int y1, int x2, int y2, int colour) {
#if HGL_EDITION == 2
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
#endif
    // The first edition leaves reversed corners as they are, which drops
    // the edges whose length comes out negative.
    uint8_t c = low_byte(colour);
    hline(x1, y1, int64_t(x2) - x1, c);
    vline(x1, y1, int64_t(y2) - y1, c);
    vline(x2, y1, int64_t(y2) - y1, c);
    hline(x1, y2, int64_t(x2) - x1, c);
}

void hg_fill_rect(int x, int y, int w, int h, int colour) { fill_rect(x, y, w, h, low_byte(colour)); }

void hg_fill_box(int x1, int y1, int x2, int y2, int colour) {
    hg_fill_area(x1, y1, x2, y2, colour);  // the same pixels: between and on the corners
}

void hg_fill_area(int x1, int y1, int x2, int y2, int colour) {
    int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    fill_rows(left, top, right - left + 1, bottom - top + 1, low_byte(colour));
}

void hg_edges_top_left(int x1, int y1, int x2, int y2, int colour) {
    edges_top_left(x1, y1, x2, y2, low_byte(colour));
}

void hg_edges_bottom_right(int x1, int y1, int x2, int y2, int colour) {
    edges_bottom_right(x1, y1, x2, y2, low_byte(colour));
}

void hg_panel(int x1, int y1, int x2, int y2, int fill, int bevel_colours) {
    fill_rect(x1, y1, int64_t(x2) - x1, int64_t(y2) - y1, low_byte(fill));
    // The light edges last, so that they own the two corners they share.
    edges_bottom_right(x1, y1, x2, y2, low_byte(bevel_colours));
    edges_top_left(x1, y1, x2, y2, low_byte(bevel_colours >> 8));
}

void hg_bevel_box(int kind, int x1, int y1, int x2, int y2, int depth, int fill, int bevel_colours) {
    if (kind < 0 || kind > 2) return;
    uint8_t light = low_byte(bevel_colours), dark = low_byte(bevel_colours >> 8);
    hg_fill_area(x1, y1, x2, y2, fill);
    switch (kind) {
    case 0:
        ring(x1, y1, x2, y2, light, light);
        break;
    case 1:
        for (int64_t i = 0; i < depth; ++i) {
            int64_t w = int64_t(x2) - x1 - 2 * i, h = int64_t(y2) - y1 - 2 * i;
            if (w <= 0 && h < 0) break;  // every further ring is empty
            ring(x1 + i, y1 + i, x2 - i, y2 - i, light, dark);
        }
        break;
    case 2:
        ring(x1, y1, x2, y2, light, dark);
        ring(int64_t(x1) + depth, int64_t(y1) + depth, int64_t(x2) - depth, int64_t(y2) - depth,
             dark, light);
        break;
    }
}

// ---- Window primitives ---------------------------------------------------------

void hg_wpixel(int x, int y, int colour) { wplot(x, y, low_byte(colour)); }

void hg_whline(int x, int y, int length, int colour) { whline(x, y, length, low_byte(colour)); }

void hg_wvline(int x, int y, int length, int colour) { wvline(x, y, length, low_byte(colour)); }

void hg_wline(int x1, int y1, int x2, int y2, int colour) {
    uint8_t c = low_byte(colour);
    line(x1, y1, x2, y2, [c](int64_t x, int64_t y) { wplot(x, y, c); });
}

void hg_wrect(int x1, int y1, int x2, int y2, int colour) {
    uint8_t c = low_byte(colour);
    whline(x1, y1, int64_t(x2) - x1, c);
    whline(x1, y2, int64_t(x2) - x1, c);
    wvline(x1, y1, int64_t(y2) - y1, c);
    wvline(x2, y1, int64_t(y2) - y1, c);
}

void hg_wfill_rect(int x, int y, int w, int h, int colour) {
    wfill(x, y, int64_t(w) + 1, int64_t(h) + 1, low_byte(colour));
}

void hg_wfill_box(int x1, int y1, int x2, int y2, int colour) {
    // One column and one row more than the corners enclose, unlike the
    // page's box.
    int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    wfill(left, top, right - left + 2, bottom - top + 2, low_byte(colour));
}

#if HGL_EDITION == 2

void hg_wedges_top_left(int x1, int y1, int x2, int y2, int colour) {
    uint8_t c = low_byte(colour);
    whline(x1, y1, int64_t(x2) - x1 + 1, c);
    wvline(x1, y1, int64_t(y2) - y1, c);
}

void hg_wedges_bottom_right(int x1, int y1, int x2, int y2, int colour) {
    uint8_t c = low_byte(colour);
    wvline(x2, y1, int64_t(y2) - y1, c);
    whline(x1, y2, int64_t(x2) - x1, c);
}

void hg_wpanel(int x1, int y1, int x2, int y2, int fill, int bevel_colours) {
    wfill(x1, y1, int64_t(x2) - x1 + 1, int64_t(y2) - y1 + 1, low_byte(fill));
    hg_wedges_bottom_right(x1, y1, x2, y2, bevel_colours);
    hg_wedges_top_left(x1, y1, x2, y2, bevel_colours >> 8);
}

#endif

}  // extern "C"
