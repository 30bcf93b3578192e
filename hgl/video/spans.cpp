// The span layer: rows of bytes on the page and in the viewport, cut to the
// mapping once per call (mapping.h) and then written a pointer step a row.
#include "hgl/video/primitives.h"

namespace hgl {

void fill_rows_tall(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    if (width <= 0 || rows <= 0 || !screen.frame_buffer) return;
    const int64_t s = screen.line_stride;
    uint8_t *const fb = screen.frame_buffer;
    // The common case first: rows going down the buffer, narrower than a
    // line, the first and the last inside the mapping; so is every row
    // between them.
    int64_t top, bottom;  // the offsets of the first and the last row
    if (s > width && !__builtin_mul_overflow(y + screen.page_origin_y, s, &top) &&
        !__builtin_add_overflow(top, x + screen.page_origin_x, &top) &&
        !__builtin_mul_overflow(rows - 1, s, &bottom) && !__builtin_add_overflow(top, bottom, &bottom)) {
        if (top >= 0 && bottom <= mapped_size() - width) {
            uint8_t *p = fb + top;
            // A vertical line, one byte a row, skips fill_bytes' choice of
            // stores at every row.
            if (width == 1)
                for (int64_t row = 0; row < rows; ++row, p += s) *p = colour;
            else
                for (int64_t row = 0; row < rows; ++row, p += s) fill_bytes(p, width, colour);
            return;
        }
    }
    const MappedRows m = mapped_rows({x, x + width}, {y, y + rows});
    if (m.empty()) return;
    // Rows at least a line wide touch or overlap: together they are one
    // run of bytes (a whole page, or a hostile width), filled at once.
    if (width >= (s < 0 ? -s : s)) {
        const int64_t last = m.offset + (m.hi - 1 - m.lo) * s;
        const int64_t lo = m.offset < last ? m.offset : last,
                      hi = (m.offset < last ? last : m.offset) + width;
        const Span span = mapped_span(lo, hi - lo);
        if (!span.empty()) fill_bytes(fb + span.begin, span.size(), colour);
        return;
    }
    // Otherwise the rows that lie whole in the mapping are written a stride
    // apart, and the few before and after them that it cuts, one by one.
    auto cut = [&](int64_t row) {
        const Span span = mapped_span(m.offset + (row - m.lo) * s, width);
        if (!span.empty()) fill_bytes(fb + span.begin, span.size(), colour);
    };
    for (int64_t row = m.lo; row < m.whole_lo; ++row) cut(row);
    uint8_t *p = fb + m.offset + (m.whole_lo - m.lo) * s;
    if (width == 1)
        for (int64_t row = m.whole_lo; row < m.whole_hi; ++row, p += s) *p = colour;
    else
        for (int64_t row = m.whole_lo; row < m.whole_hi; ++row, p += s) fill_bytes(p, width, colour);
    for (int64_t row = m.whole_hi; row < m.hi; ++row) cut(row);
}

void wfill(int64_t x, int64_t y, int64_t width, int64_t rows, uint8_t colour) {
    if (width <= 0 || rows <= 0) return;
    const int64_t left = screen.viewport_left + x, top = screen.viewport_top + y;
    const Range cols = intersect({left, left + width}, viewport_columns());
    const Range rws = intersect({top, top + rows}, viewport_rows());
    if (cols.empty() || rws.empty()) return;
    fill_rows(cols.lo, rws.lo, cols.size(), rws.size(), colour);
}

void wplot(int64_t x, int64_t y, uint8_t colour) {
    // One column and one row past the viewport are still accepted: window
    // frames are drawn with the interior's corners.
    const int64_t last_x = int64_t(screen.viewport_right) - screen.viewport_left + 1;
    const int64_t last_y = int64_t(screen.viewport_bottom) - screen.viewport_top + 1;
    if (x < 0 || x > last_x || y < 0 || y > last_y) return;
    plot(screen.viewport_left + x, screen.viewport_top + y, colour);
}

void whline(int64_t x, int64_t y, int64_t length, uint8_t colour) { wfill(x, y, length, 1, colour); }

void wvline(int64_t x, int64_t y, int64_t length, uint8_t colour) {
    // Cutting the top at row 0 shortens the line by as much; what is left
    // after both cuts may be 0, which still draws its one pixel.
    if (length > 0 && x >= 0) wfill(x, y, 1, length + 1, colour);
}

}  // namespace hgl
