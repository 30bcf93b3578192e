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
    // Most operands fit 64 bits, whose division is several times faster.
    if (a == int64_t(a) && b == int64_t(b)) {
        const int64_t q = int64_t(a) / int64_t(b);
        return int64_t(a) % int64_t(b) != 0 && a < 0 ? q - 1 : q;
    }
    wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

wide ceil_div(wide a, wide b) { return -floor_div(-a, b); }

wide floor_mod(wide a, wide b) { return a - floor_div(a, b) * b; }  // b > 0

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
// t steps also move along the minor axis; k(t) has a closed form, so a line
// can be drawn from any step instead of crawling there from a far-off end.
//
// The steps that share a minor coordinate form a run, and a run is one
// span: a row of a mostly horizontal line, a column of a mostly upright
// one. Lines are drawn a run at a time.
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

    // The first step of run r, the one with k(t) = r; minor2 > 0.
    wide run_start(wide r) const { return ceil_div((r - 1) * major2 - d0, minor2) + 1; }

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

    // Exactly the steps at column x in [x_lo, x_hi] and row y in [y_lo, y_hi]:
    // the major coordinate moves by one a step, the minor one by run.
    Steps where(wide x_lo, wide x_hi, wide y_lo, wide y_hi) const {
        const bool xm = x_major;
        Steps s = solve(xm ? x1 : y1, xm ? sx : sy, xm ? x_lo : y_lo, xm ? x_hi : y_hi);
        Steps runs = solve(xm ? y1 : x1, xm ? sy : sx, xm ? y_lo : x_lo, xm ? y_hi : x_hi);
        if (minor2 == 0) return runs.lo <= 0 && 0 <= runs.hi ? s : Steps{1, 0};
        if (runs.lo > runs.hi) return {1, 0};
        return meet(s, {run_start(runs.lo), run_start(runs.hi + 1) - 1});
    }

    // Page pixels of steps s (within the line), moved by (ox, oy). Callers
    // pass only steps whose bytes can be near the mapping (within), which
    // bounds the work: a run at a time where runs are long or merge, else a
    // step at a time.
    void draw(Steps s, int64_t ox, int64_t oy, uint8_t colour) const {
        s = meet(s, {0, steps});
        if (s.lo > s.hi) return;
        const int64_t m1 = x_major ? x1 : y1, n1 = x_major ? y1 : x1;
        const int64_t sm = x_major ? sx : sy, sn = x_major ? sy : sx;
        // Steps t0 <= t1 of run r as one span.
        auto span = [&](wide r, wide t0, wide t1) {
            if (t0 > t1) return;
            int64_t lo = m1 + sm * int64_t(sm > 0 ? t0 : t1), n = n1 + sn * int64_t(r);
            int64_t len = int64_t(t1 - t0) + 1;
            if (x_major)
                fill_rows(lo + ox, n + oy, len, 1, colour);
            else
                fill_rows(n + ox, lo + oy, 1, len, colour);
        };
        if (minor2 == 0) return span(0, s.lo, s.hi);
        const wide r_lo = minor_steps(s.lo), r_hi = minor_steps(s.hi);
        auto first = [&](wide r) { return std::max(s.lo, run_start(r)); };
        auto last = [&](wide r) { return std::min(s.hi, run_start(r + 1) - 1); };
        if (runs_merge()) {
            span(r_lo, s.lo, last(r_lo));
            if (r_hi > r_lo) span(r_hi, first(r_hi), s.hi);
            if (r_hi - r_lo < 2) return;
            // The whole runs between, as bytes: they start and end further
            // one way at every run, so the first and the last bound them.
            auto byte = [&](wide r, wide t) {
                int64_t m = m1 + sm * int64_t(t), n = n1 + sn * int64_t(r);
                return x_major ? offset_of(m + ox, n + oy) : offset_of(n + ox, m + oy);
            };
            wide ends[] = {byte(r_lo + 1, run_start(r_lo + 1)), byte(r_lo + 1, run_start(r_lo + 2) - 1),
                           byte(r_hi - 1, run_start(r_hi - 1)), byte(r_hi - 1, run_start(r_hi) - 1)};
            wide lo = std::max<wide>(*std::min_element(ends, ends + 4), 0);
            wide hi = std::min<wide>(*std::max_element(ends, ends + 4), wide(screen.frame_buffer_size) - 1);
            if (lo <= hi) std::memset(screen.frame_buffer + int64_t(lo), colour, size_t(hi - lo + 1));
            return;
        }
        if (major2 >= 8 * minor2) {
            for (wide r = r_lo; r <= r_hi; ++r) span(r, first(r), last(r));
            return;
        }
        // Short runs: Bresenham on the byte offset itself. Near the mapping
        // the offset fits 64 bits with room to spare.
        auto [a, b] = form(1, screen.line_stride);
        int64_t t = int64_t(s.lo), k = int64_t(minor_steps(t));
        int64_t d = int64_t(d0 + wide(t) * minor2 - wide(k) * major2);
        int64_t m = m1 + sm * t, n = n1 + sn * k;
        int64_t off = int64_t(x_major ? offset_of(m + ox, n + oy) : offset_of(n + ox, m + oy));
        const int64_t da = int64_t(a), db = int64_t(b), am = int64_t(major2), an = int64_t(minor2);
        const uint64_t size = screen.frame_buffer_size;
        uint8_t *const fb = screen.frame_buffer;
        for (int64_t left = int64_t(s.hi - s.lo);; --left) {
            if (uint64_t(off) < size) fb[off] = colour;
            if (left == 0) return;
            if (d >= 0) off += db, d -= am;
            off += da;
            d += an;
        }
    }

    // Whether every whole run's bytes touch or overlap the next run's, so
    // that any stretch of whole runs covers one unbroken range of bytes.
    // Then a line whose bytes barely move (a slope of about one line per
    // stride) is a few spans, not one span for each of its runs. Each run
    // is a range of bytes only when a major step moves one byte or none.
    bool runs_merge() const {
        auto [a, b] = form(1, screen.line_stride);  // bytes per major and per minor step
        if (a < -1 || a > 1) return false;
        // Run r + 1 starts a + b bytes past run r's end; whole runs are at
        // least q steps long.
        wide q = floor_div(major2, minor2);
        return 0 <= -a * b && -a * b <= 2 * q;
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

// One side of a bevel's rings: ring i draws the n - 2i pixels from page
// pixel (x + i * dx, y + i * dy) on along a row (the top and the bottom) or
// down a column (the left and the right side).
//
// When the rings wrap through the mapping (a box far taller or wider than
// the page), many rings cover the same bytes, and only the last ring to
// draw a byte decides it. Ring i's pixel j lies at byte p + g * i + j * d,
// d being 1 along a row and the line stride down a column. Only rings a
// multiple of m = |d| apart share bytes, and ring i + m covers all of ring
// i but a few pixels at each end. So a ring draws only those few pixels
// (the last m rings draw whole), and a side costs about as much as the
// bytes it can reach.
struct Side {
    int64_t x, y, dx, dy;
    wide n;
    bool along_row;
    uint8_t colour;

    Side(int64_t ax, int64_t ay, int64_t adx, int64_t ady, wide an, bool row, uint8_t c)
        : x(ax), y(ay), dx(adx), dy(ady), n(an), along_row(row), colour(c) {}

    // Fixed for the box, set by prepare.
    wide last = -1;  // the last ring with pixels on this side
    wide p = 0, d = 0, g = 0, m = 0, k = 0;  // start, step, ring_step, period, shift
    std::vector<Steps> runs;  // the rings whose own pixels may lie in the mapping, ascending, apart
    size_t at = 0;            // the first run not yet passed

    void prepare(wide depth) {
        last = std::min<wide>(depth - 1, floor_div(n - 1, 2));
        p = offset_of(x, y);
        d = along_row ? 1 : screen.line_stride;
        g = dx + dy * wide(screen.line_stride);
        m = d < 0 ? -d : d;  // 0: a ring is one byte
        // Ring i + m's pixels are ring i's from k on, 2m fewer of them.
        k = m ? g * m / d : 0;
        reach();
    }

    // The pixels of ring i that no later ring of this side draws over.
    void draw_own(wide i) const {
        const wide count = n - 2 * i;
        if (m == 0 || i + m > last) return draw(i, {0, count - 1});
        draw(i, {0, std::min(k, count) - 1});
        draw(i, {std::max<wide>(k + count - 2 * m, 0), count - 1});
    }

    // Pixels j of ring i.
    void draw(wide i, Steps j) const {
        if (j.lo > j.hi) return;
        const int64_t px = x + dx * int64_t(i), py = y + dy * int64_t(i);
        const int64_t from = int64_t(j.lo), count = int64_t(j.hi - j.lo) + 1;
        if (along_row)
            fill_rows(px + from, py, count, 1, colour);
        else
            fill_rows(px, py + from, 1, count, colour);
    }

    void reach() {
        if (last < 0) return;
        const wide size = wide(screen.frame_buffer_size);
        // The rings whose bytes lie between e1 + s1 * i and e2 + s2 * i.
        auto add = [&](Steps rings, wide e1, wide s1, wide e2, wide s2) {
            for (Steps r : {meet(solve(e1, s1, -ALL, size - 1), solve(e2, s2, 0, ALL)),
                            meet(solve(e2, s2, -ALL, size - 1), solve(e1, s1, 0, ALL))}) {
                r = meet(r, rings);
                if (r.lo > r.hi) continue;
                if (m <= size) {
                    runs.push_back(r);
                    continue;
                }
                // A line apart is more than the mapping: a ring's bytes can
                // be in it only when start mod m is, and that moves by one
                // (either way) a ring, so those rings come in runs.
                const wide e = floor_mod(g, m) == 1 ? 1 : -1;
                const wide base = floor_mod(e > 0 ? -p : p - size + 1, m);
                for (wide q = floor_div(r.lo - base - size + 1, m); base + q * m <= r.hi; ++q)
                    runs.push_back(meet(r, {base + q * m, base + q * m + size - 1}));
            }
        };
        const Steps all = {0, last};
        if (m == 0) {
            add(all, p, g, p, g);
        } else {
            const Steps ends = {0, last - m}, none = {1, 0};
            add(meet(all, {last - m + 1, last}), p, g, p + (n - 1) * d, g - 2 * d);  // whole rings
            add(k > 0 ? ends : none, p, g, p + (k - 1) * d, g);                    // their first k pixels
            add(k < 2 * m ? ends : none, p + (k + n - 2 * m) * d, g - 2 * d, p + (n - 1) * d,
                g - 2 * d);                                                        // their last ones
        }
        std::erase_if(runs, [](Steps r) { return r.lo > r.hi; });
        std::sort(runs.begin(), runs.end(), [](Steps a, Steps b) { return a.lo < b.lo; });
        std::vector<Steps> merged;
        for (Steps r : runs) {
            if (!merged.empty() && r.lo <= merged.back().hi + 1)
                merged.back().hi = std::max(merged.back().hi, r.hi);
            else
                merged.push_back(r);
        }
        runs = std::move(merged);
    }
};

// The rings of a bevel, 0 to depth - 1, each top, left, right and bottom in
// that order, of which only the pixels that are drawn last on their bytes.
// Each side draws only in its own runs of rings; the rings are taken in
// order, a stretch at a time in which the same sides draw.
void bevel_rings(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t depth, uint8_t light,
                 uint8_t dark) {
    if (!screen.frame_buffer || depth <= 0) return;
    const wide w = x2 - x1, h = y2 - y1;
    Side sides[] = {{x1, y1, 1, 1, w, true, light},
                    {x1, y1, 1, 1, h + 1, false, light},
                    {x2, y1, -1, 1, h + 1, false, dark},
                    {x1, y2, 1, -1, w, true, dark}};
    for (Side &s : sides) s.prepare(depth);
    for (wide i = 0;;) {
        wide next = ALL;
        for (Side &s : sides) {
            while (s.at < s.runs.size() && s.runs[s.at].hi < i) ++s.at;
            if (s.at < s.runs.size()) next = std::min(next, std::max(i, s.runs[s.at].lo));
        }
        if (next == ALL) return;
        i = next;
        wide end = ALL;  // the stretch [i, end) in which the same sides draw
        bool drawing[4];
        for (int k = 0; k < 4; ++k) {
            const Side &s = sides[k];
            drawing[k] = s.at < s.runs.size() && s.runs[s.at].lo <= i;
            if (s.at < s.runs.size()) end = std::min(end, drawing[k] ? s.runs[s.at].hi + 1 : s.runs[s.at].lo);
        }
        for (; i < end; ++i)
            for (int k = 0; k < 4; ++k)
                if (drawing[k]) sides[k].draw_own(i);
    }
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
    // Only the steps whose byte offset can fall inside the mapping are
    // drawn; with lines wrapping into each other, the offset decides, not
    // the page column and row.
    Line l(x1, y1, x2, y2);
    auto [a, b] = l.form(1, screen.line_stride);
    l.draw(l.within(offset_of(x1, y1), a, b, 0, wide(screen.frame_buffer_size) - 1), 0, 0, low_byte(colour));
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
        bevel_rings(x1, y1, x2, y2, depth, light, dark);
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
    if (!screen.frame_buffer) return;
    // The steps that wplot accepts (one column and one row past the
    // viewport too), and of those only the ones that can land in the
    // mapping: a viewport may be far larger than it.
    const int64_t left = screen.viewport_left, top = screen.viewport_top;
    Line l(x1, y1, x2, y2);
    auto [a, b] = l.form(1, screen.line_stride);
    Steps s = meet(l.where(0, int64_t(screen.viewport_right) - left + 1, 0, int64_t(screen.viewport_bottom) - top + 1),
                   l.within(offset_of(left + x1, top + y1), a, b, 0, wide(screen.frame_buffer_size) - 1));
    l.draw(s, left, top, low_byte(colour));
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
