// Graphics primitives: spans, lines, rectangles and bevelled boxes, on the
// page and in the viewport. The ellipses are in ellipse.cpp, the labels in
// labels.cpp; all of them draw through the span layer at the top here.
#include "hgl/video/primitives.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

// An inclusive range of steps along a line or of rings of a box; empty
// when lo > hi.
struct Steps {
    wide lo, hi;
};

constexpr wide ALL = wide(1) << 100;  // beyond any step or ring count

Steps meet(Steps a, Steps b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// The integers t with lo <= c + s * t <= hi.
Steps solve(wide c, wide s, wide lo, wide hi) {
    if (s == 0) return lo <= c && c <= hi ? Steps{-ALL, ALL} : Steps{1, 0};
    if (s > 0) return {ceil_div(lo - c, s), floor_div(hi - c, s)};
    return {ceil_div(c - hi, -s), floor_div(c - lo, -s)};
}

// Bresenham with the tie going to the y-major branch, so that a diagonal
// steps in y. Step t moves one along the major axis, and k(t) of the first
// t steps also move along the minor axis; k(t) has a closed form, so a walk
// can start at any step instead of crawling there from a far-off end.
struct Line {
    int64_t x1, y1, steps;
    bool x_major;
    int64_t sx, sy;
    wide major2, minor2, d0;  // twice the deltas, the starting error

    Line(int64_t ax1, int64_t ay1, int64_t x2, int64_t y2) : x1(ax1), y1(ay1) {
        int64_t dx = x2 - x1, dy = y2 - y1;
        int64_t ax = 2 * (dx < 0 ? -dx : dx), ay = 2 * (dy < 0 ? -dy : dy);
        sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        x_major = ax > ay;
        major2 = x_major ? ax : ay, minor2 = x_major ? ay : ax;
        d0 = minor2 - (major2 >> 1);
        steps = (x_major ? ax : ay) / 2;
    }

    // The error stays in [minor2 - major2, minor2), which pins k(t) down.
    wide minor_steps(wide t) const {
        return major2 == 0 ? 0 : floor_div(d0 + (t - 1) * minor2 + major2, major2);
    }

    // The steps at which c + a * t + b * k(t) may lie in [lo, hi], and a
    // few more: k(t) is within one of t * minor2 / major2.
    Steps within(wide c, wide a, wide b, wide lo, wide hi) const {
        if (major2 == 0) return {0, 0};
        wide slack = (b < 0 ? -b : b) * major2;
        Steps s = solve(c * major2, a * major2 + b * minor2, lo * major2 - slack, hi * major2 + slack);
        return {s.lo - 1, s.hi + 1};
    }

    // Where page column x or row y (or x + stride * y) stands at step t, as
    // c + a * t + b * k(t): returns {a, b}.
    std::pair<wide, wide> form(wide along_x, wide along_y) const {
        return x_major ? std::pair{along_x * sx, along_y * sy} : std::pair{along_y * sy, along_x * sx};
    }

    // plot_at(x, y) at each of the steps s that the line has.
    template <class Plot>
    void walk(Steps s, Plot plot_at) const {
        s = meet(s, {0, steps});
        if (s.lo > s.hi) return;
        int64_t t = int64_t(s.lo), k = int64_t(minor_steps(t));
        int64_t d = int64_t(d0 + wide(t) * minor2 - wide(k) * major2);
        int64_t m = x_major ? x1 + sx * t : y1 + sy * t, n = x_major ? y1 + sy * k : x1 + sx * k;
        const int64_t sm = x_major ? sx : sy, sn = x_major ? sy : sx;
        const int64_t am = int64_t(major2), an = int64_t(minor2);
        for (int64_t left = int64_t(s.hi - s.lo);; --left) {
            if (x_major)
                plot_at(m, n);
            else
                plot_at(n, m);
            if (left == 0) return;
            if (d >= 0) n += sn, d -= am;
            m += sm;
            d += an;
        }
    }
};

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

// The rings of a bevel that may write inside the mapping, in order and
// apart. Ring i is the outline from corner (x1 + i, y1 + i) to
// (x2 - i, y2 - i); the rings stop at the first with neither a top (width
// w > 0) nor a side (height h >= 0) left. The rest are those with a span
// that meets the mapping: each span's first and last byte move linearly
// with i, so the rings whose span can touch form at most two runs.
std::vector<Steps> bevel_rings(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t depth) {
    std::vector<Steps> runs;
    if (!screen.frame_buffer) return runs;
    const wide w = x2 - x1, h = y2 - y1, st = screen.line_stride;
    const wide size = wide(screen.frame_buffer_size);
    const wide stop = std::max(ceil_div(w, 2), floor_div(h, 2) + 1);
    const Steps rings = {0, std::min<wide>(depth, stop) - 1};
    const Steps tops = {-ALL, floor_div(w - 1, 2)}, sides = {-ALL, floor_div(h, 2)};
    // A span's bytes [first, last] from (x, y) on, whose corner moves by
    // (dx, dy) per ring and whose far end by (ex, ey).
    auto span = [&](Steps has, int64_t x, int64_t y, wide dx, wide dy, wide far, wide ex, wide ey) {
        wide first = offset_of(x, y), last = first + far;
        wide fs = dx + dy * st, ls = fs + ex + ey * st;
        // The bytes lie between first and last whichever is lower.
        runs.push_back(meet(meet(rings, has),
                            meet(solve(first, fs, -ALL, size - 1), solve(last, ls, 0, ALL))));
        runs.push_back(meet(meet(rings, has),
                            meet(solve(last, ls, -ALL, size - 1), solve(first, fs, 0, ALL))));
    };
    span(tops, x1, y1, 1, 1, w - 1, -2, 0);       // top: w bytes
    span(tops, x1, y2, 1, -1, w - 1, -2, 0);      // bottom
    span(sides, x1, y1, 1, 1, h * st, 0, -2);     // left: h + 1 rows
    span(sides, x2, y1, -1, 1, h * st, 0, -2);    // right
    std::erase_if(runs, [](Steps r) { return r.lo > r.hi; });
    std::sort(runs.begin(), runs.end(), [](Steps a, Steps b) { return a.lo < b.lo; });
    std::vector<Steps> merged;
    for (Steps r : runs) {
        if (!merged.empty() && r.lo <= merged.back().hi + 1)
            merged.back().hi = std::max(merged.back().hi, r.hi);
        else
            merged.push_back(r);
    }
    return merged;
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
    if (!screen.frame_buffer) return;
    const uint8_t c = low_byte(colour);
    // Only the steps whose byte offset can fall inside the mapping are
    // walked; with lines wrapping into each other, the offset decides, not
    // the page column and row.
    Line l(x1, y1, x2, y2);
    auto [a, b] = l.form(1, screen.line_stride);
    Steps s = l.within(offset_of(x1, y1), a, b, 0, wide(screen.frame_buffer_size) - 1);
    l.walk(s, [c](int64_t x, int64_t y) { plot(x, y, c); });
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
        for (Steps r : bevel_rings(x1, y1, x2, y2, depth))
            for (int64_t i = int64_t(r.lo); i <= int64_t(r.hi); ++i)
                ring(x1 + i, y1 + i, x2 - i, y2 - i, light, dark);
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
    if (!screen.frame_buffer) return;
    // Only the steps that can land in what wplot accepts, and in the
    // mapping (a viewport may be larger than it), are walked.
    int64_t last_x = int64_t(screen.viewport_right) - screen.viewport_left + 1;
    int64_t last_y = int64_t(screen.viewport_bottom) - screen.viewport_top + 1;
    Line l(x1, y1, x2, y2);
    auto [ax, bx] = l.form(1, 0);
    auto [ay, by] = l.form(0, 1);
    auto [ao, bo] = l.form(1, screen.line_stride);
    wide first = offset_of(int64_t(screen.viewport_left) + x1, int64_t(screen.viewport_top) + y1);
    Steps s = meet(meet(l.within(x1, ax, bx, 0, last_x), l.within(y1, ay, by, 0, last_y)),
                   l.within(first, ao, bo, 0, wide(screen.frame_buffer_size) - 1));
    l.walk(s, [c](int64_t x, int64_t y) { wplot(x, y, c); });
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
