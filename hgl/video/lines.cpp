// Lines: Bresenham with the tie going to the y-major branch, so that a
// diagonal steps in y.
//
// Step t (0 .. steps) moves t along the major axis, and k(t) of those steps
// also moved one along the minor axis. k(t) has a closed form, and so has
// the error term there, so the walk can start at any step: a line is
// first cut to the steps that can land (in the viewport, in the mapping),
// then walked a step at a time over those alone, on the byte offset.
//
// Every term is exact in 64 bits for ends up to INT_MAX apart on each axis;
// lines longer than that are not drawn (see hgl.h).
#include <climits>

#include "hgl/video/primitives.h"

namespace hgl {

namespace {

// The first t in [lo, hi] for which ok(t) holds, ok being false and then
// true along the range; hi + 1 if there is none.
template <class Ok>
int64_t first_where(int64_t lo, int64_t hi, Ok ok) {
    while (lo <= hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (ok(mid))
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return lo;
}

struct Line {
    int64_t x1, y1, steps, minor;  // steps = |major delta|, minor = |minor delta|
    bool x_major;
    int64_t sx, sy;

    Line(int64_t ax1, int64_t ay1, int64_t x2, int64_t y2) : x1(ax1), y1(ay1) {
        const int64_t dx = x2 - x1, dy = y2 - y1, adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        x_major = adx > ady;
        steps = x_major ? adx : ady, minor = x_major ? ady : adx;
    }

    // The error stays in [2 minor - 2 steps, 2 minor), which pins k(t)
    // down to the one integer with 2t minor - steps < 2k steps <= 2t minor + steps.
    int64_t k(int64_t t) const { return steps == 0 ? 0 : (2 * t * minor + steps) / (2 * steps); }
    // The error term at step t (the d of the walk).
    int64_t error(int64_t t) const {
        return steps == 0 ? 0 : (2 * t * minor + steps) % (2 * steps) + 2 * minor - 2 * steps;
    }
    int64_t x(int64_t t) const { return x1 + sx * (x_major ? t : k(t)); }
    int64_t y(int64_t t) const { return y1 + sy * (x_major ? k(t) : t); }

    // Steps [*lo, *hi] cut to those whose window pixel (x, y) has
    // 0 <= x <= last_x and 0 <= y <= last_y.
    void cut_to(int64_t last_x, int64_t last_y, int64_t *lo, int64_t *hi) const {
        const int64_t m1 = x_major ? x1 : y1, sm = x_major ? sx : sy, last_m = x_major ? last_x : last_y;
        const int64_t n1 = x_major ? y1 : x1, sn = x_major ? sy : sx, last_n = x_major ? last_y : last_x;
        // The major coordinate m1 + sm * t moves one a step.
        if (sm > 0) {
            if (-m1 > *lo) *lo = -m1;
            if (last_m - m1 < *hi) *hi = last_m - m1;
        } else {
            if (m1 - last_m > *lo) *lo = m1 - last_m;
            if (m1 < *hi) *hi = m1;
        }
        if (*lo > *hi) return;
        // The minor coordinate n1 + sn * k(t) needs k(t) within [k_lo, k_hi].
        const int64_t k_lo = sn > 0 ? -n1 : n1 - last_n, k_hi = sn > 0 ? last_n - n1 : n1;
        *lo = first_where(*lo, *hi, [&](int64_t t) { return k(t) >= k_lo; });
        *hi = first_where(*lo, *hi, [&](int64_t t) { return k(t) > k_hi; }) - 1;
    }

    // Steps [*lo, *hi] cut to those whose byte offset can lie in the
    // mapping (page pixel (x + ox, y + oy)). The offset moves by `a` a
    // step and by `b` more at each minor step, so it stays within |b| + 1
    // of the straight line through the steps' offsets, whose value u steps
    // from *lo, floor(u * v / steps), is exact in 64 bits. With the ends'
    // offsets in the mapping nothing is searched.
    void cut_to_mapping(int64_t ox, int64_t oy, int64_t *lo, int64_t *hi) const {
        const int64_t s = screen.line_stride, size = mapped_size();
        auto lands = [&](int64_t t) { return uint64_t(page_offset(x(t) + ox, y(t) + oy)) < uint64_t(size); };
        if (*lo > *hi || (lands(*lo) && lands(*hi))) return;
        const int64_t start = page_offset(x(*lo) + ox, y(*lo) + oy);
        const int64_t a = x_major ? sx : sy * s, b = x_major ? sy * s : sx, b_abs = b < 0 ? -b : b;
        // Offsets past this bound stay outside the mapping for the whole line.
        constexpr int64_t BOUND = (int64_t(1) << 62) + (int64_t(1) << 49);
        if (start > BOUND || start < -BOUND) {
            *lo = 1, *hi = 0;
            return;
        }
        const int64_t v = a * steps + b * minor;  // times steps: the offset's slope
        const int64_t q = floor_div(v, steps == 0 ? 1 : steps), r = v - q * (steps == 0 ? 1 : steps);
        const int64_t from = *lo, to = *hi;
        auto line_at = [&](int64_t t) {  // floor((t - from) * v / steps)
            const int64_t u = t - from;
            return steps == 0 ? 0 : u * q + u * r / steps;
        };
        const int64_t want_lo = -start - b_abs - 2, want_hi = size - start + b_abs + 1;
        if (v >= 0) {
            *lo = first_where(from, to, [&](int64_t t) { return line_at(t) >= want_lo; });
            *hi = first_where(*lo, to, [&](int64_t t) { return line_at(t) > want_hi; }) - 1;
        } else {
            *lo = first_where(from, to, [&](int64_t t) { return line_at(t) <= want_hi; });
            *hi = first_where(*lo, to, [&](int64_t t) { return line_at(t) < want_lo; }) - 1;
        }
    }

    // Steps lo .. hi of the page pixels (x + ox, y + oy): the walk as
    // written, on the byte offset, each byte checked against the mapping.
    void walk(int64_t lo, int64_t hi, int64_t ox, int64_t oy, uint8_t colour) const {
        if (lo > hi) return;
        const int64_t s = screen.line_stride;
        const int64_t major = x_major ? sx : sy * s, diagonal = major + (x_major ? sy * s : sx);
        const int64_t ax = 2 * steps, ay = 2 * minor;
        const uint64_t size = uint64_t(mapped_size());
        uint8_t *const fb = screen.frame_buffer;
        int64_t off = page_offset(x(lo) + ox, y(lo) + oy), d = error(lo);
        for (int64_t left = hi - lo;; --left) {
            if (uint64_t(off) < size) fb[off] = colour;
            if (left == 0) return;
            if (d >= 0) {
                off += diagonal;
                d += ay - ax;
            } else {
                off += major;
                d += ay;
            }
        }
    }
};

}  // namespace

void draw_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool window, uint8_t colour) {
    if (!screen.frame_buffer) return;
    Line l(x1, y1, x2, y2);
    if (l.steps > INT_MAX) return;
    int64_t lo = 0, hi = l.steps, ox = 0, oy = 0;
    if (window) {
        // The steps that wplot accepts (one column and one row past the
        // viewport too); a viewport may be far larger than the mapping.
        ox = screen.viewport_left, oy = screen.viewport_top;
        l.cut_to(int64_t(screen.viewport_right) - ox + 1, int64_t(screen.viewport_bottom) - oy + 1, &lo, &hi);
    }
    l.cut_to_mapping(ox, oy, &lo, &hi);
    l.walk(lo, hi, ox, oy, colour);
}

}  // namespace hgl
