// The rings of a raised bevel: ring i (0 .. depth - 1) is the rectangle
// inset by i, its top and left edges in the light colour, then its right
// and bottom edges in the dark one, ring after ring.
//
// Three ways to draw the same pixels, the cheapest that applies:
//   - on the page (every pixel of every ring inside the mapping, no ring
//     wrapping into the next line): each ring's four spans, written
//     straight into the frame buffer;
//   - ring by ring through the span layer, when the rings' spans cost
//     less than the bytes they can reach;
//   - byte by byte, for boxes far larger than the mapping: for each byte
//     the rings can reach, the last ring side to draw on it is found in a
//     few divisions, and its colour is written there.
#include "hgl/video/primitives.h"

namespace hgl {

namespace {

// An inclusive range of integers; empty when lo > hi.
struct Closed {
    int64_t lo, hi;
};

constexpr Closed meet(Closed a, Closed b) { return {a.lo > b.lo ? a.lo : b.lo, a.hi < b.hi ? a.hi : b.hi}; }

// The integers i with a * i <= b.
Closed at_most(int64_t a, int64_t b) {
    if (a > 0) return {-FAR, floor_div(b, a)};
    if (a < 0) return {ceil_div(-b, -a), FAR};
    return b >= 0 ? Closed{-FAR, FAR} : Closed{1, 0};
}

int64_t floor_mod(int64_t a, int64_t m) { return a - floor_div(a, m) * m; }  // m > 0

struct Box {
    int64_t x1, y1, x2, y2, rings;  // rings: those of the depth that have pixels
    uint8_t light, dark;

    // Ring i through the span layer, as the plain algorithm draws it.
    void ring(int64_t i) const { bevel_ring(x1 + i, y1 + i, x2 - i, y2 - i, light, dark); }

    // The page columns and rows any ring pixel can lie in, inclusive.
    Closed columns() const { return {x1 < x2 - rings ? x1 : x2 - rings, x2 > x1 + rings ? x2 : x1 + rings}; }
    Closed lines() const { return {y1 < y2 - rings ? y1 : y2 - rings, y2 > y1 + rings ? y2 : y1 + rings}; }

    // Whether every ring pixel lies in the mapping, each row within a
    // line of the frame buffer.
    bool on_page() const {
        const int64_t s = screen.line_stride;
        const Closed c = columns(), r = lines();
        return s > 0 && c.lo + screen.page_origin_x >= 0 && c.hi + screen.page_origin_x < s &&
               page_offset(c.lo, r.lo) >= 0 && page_offset(c.hi, r.hi) < mapped_size();
    }

    void rings_on_page() const {
        const int64_t s = screen.line_stride, w = x2 - x1, h = y2 - y1;
        uint8_t *const fb = screen.frame_buffer;
        uint8_t *top = fb + page_offset(x1, y1), *right = fb + page_offset(x2, y1);
        uint8_t *bottom = fb + page_offset(x1, y2);
        auto column = [&](uint8_t *p, int64_t length, uint8_t colour) {
            for (int64_t k = 0; k <= length; ++k, p += s) *p = colour;
        };
        // Each ring starts one pixel in from the last on both axes: its
        // top-left corner one row down and one column right, and so on.
        for (int64_t i = 0; i < rings; ++i, top += s + 1, right += s - 1, bottom += 1 - s) {
            fill_bytes(top, w - 2 * i, light);
            column(top, h - 2 * i, light);
            column(right, h - 2 * i, dark);
            fill_bytes(bottom, w - 2 * i, dark);
        }
    }

    // The frame-buffer bytes the rings can reach, cut to the mapping.
    Span reach() const {
        const Closed c = columns(), r = lines();
        const int64_t s = screen.line_stride;
        const int64_t lo = page_offset(c.lo, s < 0 ? r.hi : r.lo),
                      hi = page_offset(c.hi, s < 0 ? r.lo : r.hi) + 1;
        const int64_t size = mapped_size();
        return {lo > 0 ? lo : 0, hi < size ? hi : size};
    }

    // Whether drawing ring by ring through the span layer costs less than
    // going byte by byte over `bytes`: a ring is four calls and at most its
    // pixels in the mapping; a byte, a few divisions.
    bool rings_cheaper(int64_t bytes) const {
        const int64_t size = mapped_size(), s = screen.line_stride, w = x2 - x1, h = y2 - y1;
        const int64_t per_column = s == 0 ? 1 : size / (s < 0 ? -s : s) + 2;
        const int64_t per_ring = 32 + 2 * (w < size ? (w > 0 ? w : 0) : size) +
                                 2 * (h + 1 < per_column ? (h >= 0 ? h + 1 : 0) : per_column);
        return rings <= (64 * bytes + 1024) / per_ring;
    }

    // The colour of byte q: that of the last ring side drawn on it, if any.
    bool last_drawn(int64_t q, uint8_t *colour) const {
        const int64_t s = screen.line_stride, ox = screen.page_origin_x, oy = screen.page_origin_y;
        const Closed rings_all = {0, rings - 1};
        const int64_t X = q - ox;  // page row y's column at q is X - (y + oy) * s
        int64_t best = -1;
        auto consider = [&](Closed i, int side) {
            if (i.lo <= i.hi && 4 * i.hi + side > best) best = 4 * i.hi + side;
        };
        // Top of ring i: row y1 + i, columns x1 + i .. x2 - i - 1.
        const int64_t kt = X - far_product(y1 + oy, s);
        consider(meet(rings_all, meet(at_most(1 + s, kt - x1), at_most(1 - s, x2 - 1 - kt))), 0);
        // Bottom of ring i: row y2 - i, the same columns.
        const int64_t kb = X - far_product(y2 + oy, s);
        consider(meet(rings_all, meet(at_most(1 - s, kb - x1), at_most(1 + s, x2 - 1 - kb))), 3);
        // Left and right of ring i: column x1 + i or x2 - i, rows
        // y1 + i .. y2 - i. The column's bytes are a stride apart, so only
        // rings i = i0 + t |s| meet q; their row then moves by one per t.
        auto side = [&](int64_t z, int64_t dir, int which) {  // (y + oy) * s = z + dir * i
            if (s == 0) {
                const int64_t i = -dir * z;
                if (i >= 0 && i < rings && y1 + i <= y2 - i) consider({i, i}, which);
                return;
            }
            const int64_t m = s < 0 ? -s : s, sign = s < 0 ? -1 : 1;
            const int64_t i0 = floor_mod(-dir * z, m), y0 = (z + dir * i0) / s - oy;  // row at t = 0
            const int64_t step = dir * sign;                                          // the row's move per t
            // y1 + i0 + t m <= y0 + t step and y0 + t step <= y2 - i0 - t m
            Closed t = meet(at_most(m - step, y0 - y1 - i0), at_most(m + step, y2 - i0 - y0));
            t = meet(t, meet({0, FAR}, at_most(m, rings - 1 - i0)));
            if (t.lo <= t.hi) consider({i0 + t.hi * m, i0 + t.hi * m}, which);
        };
        side(X - x1, -1, 1);  // (y + oy) * s = X - x1 - i
        side(X - x2, 1, 2);   // (y + oy) * s = X - x2 + i
        if (best < 0) return false;
        *colour = best % 4 < 2 ? light : dark;
        return true;
    }
};

}  // namespace

void bevel_rings(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t depth, uint8_t light, uint8_t dark) {
    if (!screen.frame_buffer || depth <= 0) return;
    // Ring i has a top and bottom while w - 2i >= 1, sides while h - 2i >= 0.
    const int64_t w = x2 - x1, h = y2 - y1;
    const int64_t across = w >= 1 ? (w - 1) / 2 + 1 : 0, down = h >= 0 ? h / 2 + 1 : 0;
    const int64_t most = across > down ? across : down;
    const Box box{x1, y1, x2, y2, depth < most ? depth : most, light, dark};
    if (box.rings == 0) return;
    if (box.on_page()) return box.rings_on_page();
    const Span bytes = box.reach();
    if (bytes.empty()) return;
    if (box.rings_cheaper(bytes.size())) {
        for (int64_t i = 0; i < box.rings; ++i) box.ring(i);
        return;
    }
    uint8_t colour;
    for (int64_t q = bytes.begin; q < bytes.end; ++q)
        if (box.last_drawn(q, &colour)) screen.frame_buffer[q] = colour;
}

}  // namespace hgl
