// What lies inside the mapped frame buffer, and how a rectangle is cut to it.
//
// Page coordinates, the page origin, the line stride and the drawable size
// can all be set by callers (and the drawable size follows the controller's
// memory, which may be larger than the mapping), so an address computed
// from them may point anywhere. Every write to the frame buffer, by the
// primitives, the block puts and the scrolls alike, is cut to the mapping
// with the helpers here first: mapped_span for one run of bytes,
// mapped_rows for the rows of a rectangle, mapped_pixel for a pixel given
// in ints, and page_offset with mapped_size for any other single byte (a
// step of a line) or to find that a whole shape lies in the mapping before
// it is written straight. Nothing else decides what may be touched.
//
// Offsets are 64-bit. Coordinates given here may be any sum of a few ints;
// an offset whose size passes FAR is held at FAR (with its sign): such a
// byte is far outside any mapping, and so is any sum of it and a product of
// two ints.
#pragma once

#include <cstdint>

#include "hgl/core/context.h"

namespace hgl {

constexpr int64_t FAR = int64_t(3) << 61;

// A half-open range of columns or rows.
struct Range {
    int64_t lo, hi;
    bool empty() const { return lo >= hi; }
    int64_t size() const { return empty() ? 0 : hi - lo; }
};

constexpr Range intersect(Range a, Range b) { return {a.lo > b.lo ? a.lo : b.lo, a.hi < b.hi ? a.hi : b.hi}; }

// The page's columns and rows, and the viewport's, in page coordinates.
inline Range page_columns() { return {0, screen.screen_width}; }
inline Range page_rows() { return {0, screen.screen_height}; }
inline Range viewport_columns() { return {screen.viewport_left, int64_t(screen.viewport_right) + 1}; }
inline Range viewport_rows() { return {screen.viewport_top, int64_t(screen.viewport_bottom) + 1}; }

// Floor and ceiling of a / b for b > 0.
constexpr int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); }
constexpr int64_t ceil_div(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0); }

// a * b, held to [-FAR, FAR].
inline int64_t far_product(int64_t a, int64_t b) {
    int64_t p;
    if (__builtin_mul_overflow(a, b, &p) || p > FAR || p < -FAR) return (a < 0) != (b < 0) ? -FAR : FAR;
    return p;
}

// Byte offset from frame_buffer of page pixel (x, y) on the drawing page,
// held to [-FAR, FAR].
inline int64_t page_offset(int64_t x, int64_t y) {
    const int64_t off = far_product(y + screen.page_origin_y, screen.line_stride) + x + screen.page_origin_x;
    return off > FAR ? FAR : off < -FAR ? -FAR : off;
}

// The mapping's size; 0 before a mode is set. Sizes past 2^48 bytes (no
// mapping is that large) are taken as 2^48, which keeps every sum of a
// size and a few offsets of ints inside 64 bits.
inline int64_t mapped_size() {
    constexpr uint64_t LARGEST = uint64_t(1) << 48;
    if (!screen.frame_buffer) return 0;
    // In 64 bits, where size_t is 32 bits wide too (the browser, DOS).
    const uint64_t size = screen.frame_buffer_size;
    return int64_t(size < LARGEST ? size : LARGEST);
}

// Whether page pixel (x, y) lies in the mapping, and its offset if so.
// The commonest question of all, so it has a path with no overflow test:
// x + page_origin_x and y + page_origin_y are sums of two ints, so the
// offset's true value lies between -2^63 and 2^63 + 2^32. Taken modulo 2^64
// (unsigned arithmetic), an offset at or above 0 comes out as itself and a
// negative one at 2^63 or more, past any mapping: one unsigned comparison
// with the mapping's size decides, for any arguments.
inline bool mapped_pixel(int x, int y, uint64_t *offset) {
    const uint64_t row = uint64_t(int64_t(y) + screen.page_origin_y);
    const uint64_t column = uint64_t(int64_t(x) + screen.page_origin_x);
    *offset = row * uint64_t(int64_t(screen.line_stride)) + column;
    return screen.frame_buffer && *offset < screen.frame_buffer_size;
}

// A half-open range of frame-buffer offsets.
struct Span {
    int64_t begin, end;
    bool empty() const { return begin >= end; }
    int64_t size() const { return empty() ? 0 : end - begin; }
};

// The part of the frame-buffer bytes [offset, offset + count) that lies
// inside the mapping.
inline Span mapped_span(int64_t offset, int64_t count) {
    const int64_t end = offset + (count > 0 ? count : 0), size = mapped_size();
    return {offset > 0 ? offset : 0, end < size ? end : size};
}

// The rows of a rectangle of the page (columns cols, rows rows) that have
// bytes in the mapping: rows [lo, hi), of which rows [whole_lo, whole_hi)
// lie in it whole. Found once, with a division, however many rows the
// rectangle has; `offset` is the frame-buffer offset of (cols.lo, lo).
// Rows that are not whole are cut with mapped_span. With a line stride of
// 0 every row is the same bytes, and only the first is given.
struct MappedRows {
    int64_t lo, hi, whole_lo, whole_hi, offset;
    bool empty() const { return lo >= hi; }
};

inline MappedRows mapped_rows(Range cols, Range rows) {
    MappedRows m{0, 0, 0, 0, 0};
    const int64_t width = cols.size(), size = mapped_size(), s = screen.line_stride;
    if (width == 0 || rows.empty() || size == 0) return m;
    // Row y's first byte is Y * s + X (Y = y + page_origin_y); the row
    // meets the mapping when -width < Y * s + X < size, and lies in it
    // whole when 0 <= Y * s + X <= size - width.
    const int64_t X = cols.lo + screen.page_origin_x, origin = screen.page_origin_y;
    // The rows Y (page_origin_y on) whose Y * s lies in [lo, hi].
    auto solve = [&](int64_t lo, int64_t hi) -> Range {
        if (lo > hi) return {0, 0};
        if (s > 0) return {ceil_div(lo, s) - origin, floor_div(hi, s) + 1 - origin};
        if (s < 0) return {ceil_div(-hi, -s) - origin, floor_div(-lo, -s) + 1 - origin};
        return lo <= 0 && 0 <= hi ? rows : Range{0, 0};
    };
    const Range meet = intersect(solve(1 - width - X, size - 1 - X), rows);
    if (meet.empty()) return m;
    Range whole = intersect(solve(-X, size - width - X), meet);
    if (whole.empty()) whole = {meet.lo, meet.lo};
    m.lo = meet.lo, m.whole_lo = whole.lo, m.whole_hi = whole.hi;
    m.hi = s == 0 ? meet.lo + 1 : meet.hi;
    if (s == 0) m.whole_hi = m.whole_lo < m.whole_hi ? m.whole_lo + 1 : m.whole_lo;
    m.offset = (m.lo + origin) * s + X;
    return m;
}

}  // namespace hgl
