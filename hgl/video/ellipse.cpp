// Ellipses and the filled circle.
//
// The outline and the filled ellipse walk the same midpoint recurrences
// (one octant pair from the top, x stepping, then the other from the side,
// y stepping); they differ only in what each step draws. The outline draws
// a step's four mirrored points only when all four are inside, so a partly
// visible ellipse loses whole groups; the filled shapes draw two spans a
// step, their rows held to the page or viewport and their left ends moved
// to column 0 with the length kept.
#include <algorithm>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/primitives.h"

namespace hgl {

namespace {

int64_t radius(int r) { return std::clamp<int64_t>(r, -MAX_RADIUS, MAX_RADIUS); }

// The midpoint walk over radii a, b. step(x, y) is called at every step in
// order; it returns false to end the walk.
template <class Step>
void walk_ellipse(int64_t a, int64_t b, Step step) {
    const int64_t a2 = a * a, b2 = b * b;
    int64_t x = 0, y = b;
    int64_t d = b2 - a2 * b + (a2 >> 2);
    int64_t px = 0, py = 2 * a2 * b;
    while (px < py) {
        if (!step(x, y)) return;
        if (d > 0) {
            --y;
            py -= 2 * a2;
            d -= py;
        }
        ++x;
        px += 2 * b2;
        d += b2 + px;
    }
    d += ((3 * (a2 - b2) >> 1) - (px + py)) >> 1;
    while (y >= 0) {
        if (!step(x, y)) return;
        if (d < 0) {
            ++x;
            px += 2 * b2;
            d += px;
        }
        py -= 2 * a2;
        d += a2 - py;
        --y;
    }
}

// The outline within last_x, last_y (inclusive, relative to the origin the
// plot works in).
template <class Plot>
void outline(int64_t xc, int64_t yc, int a, int b, int64_t last_x, int64_t last_y, Plot plot_at) {
    // x never decreases along the walk, so once a group is too wide for the
    // columns no later group can be drawn.
    const int64_t widest = std::min(xc, last_x - xc);
    walk_ellipse(radius(a), radius(b), [&](int64_t x, int64_t y) {
        if (x > widest) return false;
        if (yc - y >= 0 && yc + y <= last_y) {
            plot_at(xc - x, yc + y);
            plot_at(xc + x, yc - y);
            plot_at(xc - x, yc - y);
            plot_at(xc + x, yc + y);
        }
        return true;
    });
}

// The filled ellipse's spans: rows held to 0 .. last_row, the left end to
// column 0 with the length kept. span(col, row, length) draws and cuts.
//
// x never decreases along the walk, so a span covers every earlier span on
// its row (its left end is further left or at column 0, its right end
// further right). The upper spans come in rows that only go down the page,
// the lower ones in rows that only go up, so in each stream only the last
// span of a run on one row is drawn: the same pixels, without redrawing
// the flat top and bottom of the shape, or the rows that a shape crossing
// the top or bottom edge piles up there, once a step.
template <class Span>
void filled(int64_t xc, int64_t yc, int a, int b, int64_t last_row, Span span) {
    struct Stream {
        int64_t row = 0, x = -1;  // the span waiting to be drawn; none while x < 0
    } upper, lower;
    auto flush = [&](Stream &s) {
        if (s.x >= 0) span(std::max<int64_t>(xc - s.x, 0), s.row, 2 * s.x + 1);
    };
    auto push = [&](Stream &s, int64_t row, int64_t x) {
        if (s.x >= 0 && row != s.row) flush(s);
        s.row = row, s.x = x;
    };
    walk_ellipse(radius(a), radius(b), [&](int64_t x, int64_t y) {
        push(upper, std::max<int64_t>(yc - y, 0), x);
        push(lower, std::min(yc + y, last_row), x);
        return true;
    });
    flush(upper);
    flush(lower);
}

// Whether the page's rows top .. bottom (cut to the page) lie whole in the
// mapping, each within one line of it.
bool page_rows_mapped(int64_t top, int64_t bottom) {
    const int64_t s = screen.line_stride, last_x = int64_t(screen.screen_width) - 1;
    top = std::max<int64_t>(top, 0), bottom = std::min<int64_t>(bottom, int64_t(screen.screen_height) - 1);
    return screen.frame_buffer && s > 0 && top <= bottom && screen.page_origin_x >= 0 &&
           last_x + screen.page_origin_x < s && page_offset(0, top) >= 0 &&
           page_offset(last_x, bottom) < mapped_size();
}

// A span of a filled page shape. A row off the page (the top row of a
// shape wholly below it, the bottom row of one wholly above) is not drawn:
// the filled shapes stay on the page.
void page_span(int64_t col, int64_t row, int64_t length, uint8_t colour) {
    if (row < 0 || row >= screen.screen_height) return;
    length = std::min<int64_t>(length, screen.screen_width - col);  // cut at the right edge
    fill_rows(col, row, length, 1, colour);
}

}  // namespace

}  // namespace hgl

using namespace hgl;

extern "C" {

void hg_ellipse_points(int xc, int yc, int dx, int dy, int colour) {
    uint8_t c = uint8_t(colour);
    plot(int64_t(xc) - dx, int64_t(yc) + dy, c);
    plot(int64_t(xc) + dx, int64_t(yc) - dy, c);
    plot(int64_t(xc) - dx, int64_t(yc) - dy, c);
    plot(int64_t(xc) + dx, int64_t(yc) + dy, c);
}

void hg_wellipse_points(int xc, int yc, int dx, int dy, int colour) {
    uint8_t c = uint8_t(colour);
    wplot(int64_t(xc) - dx, int64_t(yc) + dy, c);
    wplot(int64_t(xc) + dx, int64_t(yc) - dy, c);
    wplot(int64_t(xc) - dx, int64_t(yc) - dy, c);
    wplot(int64_t(xc) + dx, int64_t(yc) + dy, c);
}

void hg_ellipse(int xc, int yc, int a, int b, int colour) {
    const uint8_t c = uint8_t(colour);
    const int64_t last_x = int64_t(screen.screen_width) - 1, last_y = int64_t(screen.screen_height) - 1;
    if (page_rows_mapped(yc - int64_t(radius(b)), yc + int64_t(radius(b)))) {
        // Every pixel of a group that is drawn lies in the mapping: written
        // straight, a stride per row from the centre's byte.
        uint8_t *const fb = screen.frame_buffer;
        const int64_t centre = page_offset(xc, yc), s = screen.line_stride;
        outline(xc, yc, a, b, last_x, last_y,
                [=](int64_t x, int64_t y) { fb[centre + (x - xc) + (y - yc) * s] = c; });
        return;
    }
    outline(xc, yc, a, b, last_x, last_y, [c](int64_t x, int64_t y) { plot(x, y, c); });
}

void hg_wellipse(int xc, int yc, int a, int b, int colour) {
    uint8_t c = uint8_t(colour);
    outline(xc, yc, a, b, int64_t(screen.viewport_right) - screen.viewport_left,
            int64_t(screen.viewport_bottom) - screen.viewport_top,
            [c](int64_t x, int64_t y) { wplot(x, y, c); });
}

void hg_fill_ellipse(int xc, int yc, int a, int b, int colour) {
    const uint8_t c = uint8_t(colour);
    const int64_t last_row = int64_t(screen.screen_height) - 1;
    if (page_rows_mapped(yc - int64_t(radius(b)), yc + int64_t(radius(b)))) {
        // Every row a span can land on lies in the mapping: each span is
        // written straight, from the page's first byte.
        uint8_t *const fb = screen.frame_buffer;
        const int64_t page = page_offset(0, 0), s = screen.line_stride, width = screen.screen_width;
        filled(xc, yc, a, b, last_row, [=](int64_t col, int64_t row, int64_t len) {
            if (row >= 0 && row <= last_row)
                fill_bytes(fb + (page + row * s + col), std::min(len, width - col), c);
        });
        return;
    }
    filled(xc, yc, a, b, last_row,
           [c](int64_t col, int64_t row, int64_t len) { page_span(col, row, len, c); });
}

void hg_wfill_ellipse(int xc, int yc, int a, int b, int colour) {
    uint8_t c = uint8_t(colour);
    filled(xc, yc, a, b, int64_t(screen.viewport_bottom) - screen.viewport_top,
           [c](int64_t col, int64_t row, int64_t len) { whline(col, row, len, c); });
}

void hg_fill_circle(int xc, int yc, int r, int colour) {
    if (r < 0) return;
    const uint8_t c = uint8_t(colour);
    const int64_t last_row = int64_t(screen.screen_height) - 1;
    int64_t x = 0, y = radius(r), d = 3 - 2 * y, len_a = 1, len_b = 2 * y + 1;
    while (y >= x) {
        page_span(std::max<int64_t>(xc - x, 0), std::min(yc + y, last_row), len_a, c);
        page_span(std::max<int64_t>(xc - x, 0), std::max<int64_t>(yc - y, 0), len_a, c);
        page_span(std::max<int64_t>(xc - y, 0), std::min(yc + x, last_row), len_b, c);
        page_span(std::max<int64_t>(xc - y, 0), std::max<int64_t>(yc - x, 0), len_b, c);
        len_a += 2;
        ++x;
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            len_b -= 2;
            --y;
        }
    }
}

}  // extern "C"
