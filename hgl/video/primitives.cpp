// Graphics primitives, the public calls: pixels, spans, lines, rectangles
// and bevelled boxes, on the page and in the viewport. The span layer is
// in spans.cpp, the lines in lines.cpp, the bevel rings in bevel.cpp, the
// ellipses in ellipse.cpp and the labels in labels.cpp.
#include <algorithm>
#include <utility>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/primitives.h"

namespace hgl {

namespace {

uint8_t low_byte(int colour) { return uint8_t(colour); }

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

}  // namespace

}  // namespace hgl

using namespace hgl;

extern "C" {

// ---- Page primitives ---------------------------------------------------------

void hg_pixel(int x, int y, int colour) {
    uint64_t off;
    if (mapped_pixel(x, y, &off)) screen.frame_buffer[off] = low_byte(colour);
}

void hg_hline(int x, int y, int length, int colour) { hline(x, y, length, low_byte(colour)); }

void hg_vline(int x, int y, int length, int colour) { vline(x, y, length, low_byte(colour)); }

void hg_line(int x1, int y1, int x2, int y2, int colour) {
    draw_line(x1, y1, x2, y2, false, low_byte(colour));
}

void hg_rect(int x1, int y1, int x2, int y2, int colour) {
    // The second edition orders the corners; the first leaves reversed
    // corners as they are, which drops the edges whose length comes out
    // negative.
#if HGL_EDITION == 2
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
#endif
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
    // The top and left edges last, so that they own the two corners they
    // share with the right and bottom ones.
    edges_bottom_right(x1, y1, x2, y2, low_byte(bevel_colours));
    edges_top_left(x1, y1, x2, y2, low_byte(bevel_colours >> 8));
}

void hg_bevel_box(int kind, int x1, int y1, int x2, int y2, int depth, int fill, int bevel_colours) {
    if (kind < 0 || kind > 2) return;
    uint8_t light = low_byte(bevel_colours), dark = low_byte(bevel_colours >> 8);
    hg_fill_area(x1, y1, x2, y2, fill);
    switch (kind) {
    case 0: bevel_ring(x1, y1, x2, y2, light, light); break;
    case 1: bevel_rings(x1, y1, x2, y2, depth, light, dark); break;
    case 2:  // raised outside, and one sunken ring at inset `depth`
        bevel_ring(x1, y1, x2, y2, light, dark);
        bevel_ring(int64_t(x1) + depth, int64_t(y1) + depth, int64_t(x2) - depth, int64_t(y2) - depth, dark,
                   light);
        break;
    }
}

// ---- Window primitives ---------------------------------------------------------

void hg_wpixel(int x, int y, int colour) { wplot(x, y, low_byte(colour)); }

void hg_whline(int x, int y, int length, int colour) { whline(x, y, length, low_byte(colour)); }

void hg_wvline(int x, int y, int length, int colour) { wvline(x, y, length, low_byte(colour)); }

void hg_wline(int x1, int y1, int x2, int y2, int colour) {
    draw_line(x1, y1, x2, y2, true, low_byte(colour));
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
