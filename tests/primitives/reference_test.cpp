// The filled ellipses draw only the widest span of each run on a row, and
// the page line walks a byte offset instead of computing each pixel's. Both
// are compared here with the plain algorithms, every span and every pixel
// drawn through the public span and pixel calls, for shapes inside the page
// and across each of its edges.
#include <random>

#include "canvas.h"

namespace {

using test::Canvas;

constexpr int C = '#';

// The midpoint walk as written, calling step(x, y) at every step.
template <class Step>
void walk(int64_t a, int64_t b, Step step) {
    int64_t a2 = a * a, b2 = b * b, x = 0, y = b;
    int64_t d = b2 - a2 * b + (a2 >> 2), px = 0, py = 2 * a2 * b;
    while (px < py) {
        step(x, y);
        if (d > 0) --y, py -= 2 * a2, d -= py;
        ++x, px += 2 * b2, d += b2 + px;
    }
    d += ((3 * (a2 - b2) >> 1) - (px + py)) >> 1;
    while (y >= 0) {
        step(x, y);
        if (d < 0) ++x, px += 2 * b2, d += px;
        py -= 2 * a2, d += a2 - py, --y;
    }
}

class Reference : public Canvas {
protected:
    std::vector<uint8_t> snapshot() { return {fb(), fb() + MAPPED}; }

    void page_span(int64_t col, int64_t row, int64_t len) {
        if (row < 0 || row >= H) return;  // the filled shapes stay on the page
        hg_hline(int(col), int(row), int(std::min<int64_t>(len, W - col)), C);
    }
};

TEST_F(Reference, FilledEllipsesDrawEverySpansPixels) {
    for (int xc = -6; xc <= W + 6; xc += 3)
        for (int yc = -6; yc <= H + 6; yc += 3)
            for (auto [a, b] : {std::pair{0, 0}, {1, 3}, {4, 2}, {9, 5}, {3, 11}, {15, 12}, {30, 2}}) {
                clear();
                hg_fill_ellipse(xc, yc, a, b, C);
                auto fast = snapshot();
                clear();
                walk(a, b, [&](int64_t x, int64_t y) {
                    int64_t col = std::max<int64_t>(xc - x, 0);
                    page_span(col, std::max<int64_t>(yc - y, 0), 2 * x + 1);
                    page_span(col, std::min<int64_t>(yc + y, H - 1), 2 * x + 1);
                });
                ASSERT_EQ(fast, snapshot()) << xc << ", " << yc << " radii " << a << ", " << b;

                viewport(3, 2, 17, 11);
                clear();
                hg_wfill_ellipse(xc, yc, a, b, C);
                fast = snapshot();
                clear();
                walk(a, b, [&](int64_t x, int64_t y) {
                    int col = int(std::max<int64_t>(xc - x, 0)), len = int(2 * x + 1);
                    hg_whline(col, int(std::max<int64_t>(yc - y, 0)), len, C);
                    hg_whline(col, int(std::min<int64_t>(yc + y, 11 - 2)), len, C);
                });
                ASSERT_EQ(fast, snapshot()) << "window " << xc << ", " << yc << " radii " << a << ", " << b;
            }
}

TEST_F(Reference, PageLinesPlotEveryPixel) {
    std::mt19937 rng(7);
    auto coord = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    for (int origin_y : {0, 3, -2}) {
        hgl::screen.page_origin_y = origin_y;
        for (int n = 0; n < 2000; ++n) {
            int x1 = coord(-40, STRIDE + 40), y1 = coord(-8, H + 8);
            int x2 = coord(-40, STRIDE + 40), y2 = coord(-8, H + 8);
            clear();
            hg_line(x1, y1, x2, y2, C);
            auto fast = snapshot();
            clear();
            // The algorithm as written, a pixel at a time.
            int dx = x2 - x1, dy = y2 - y1, ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
            int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1, x = x1, y = y1;
            if (ax > ay) {
                for (int d = ay - (ax >> 1);; x += sx, d += ay) {
                    hg_pixel(x, y, C);
                    if (x == x2) break;
                    if (d >= 0) y += sy, d -= ax;
                }
            } else {
                for (int d = ax - (ay >> 1);; y += sy, d += ax) {
                    hg_pixel(x, y, C);
                    if (y == y2) break;
                    if (d >= 0) x += sx, d -= ay;
                }
            }
            ASSERT_EQ(fast, snapshot()) << x1 << ", " << y1 << " to " << x2 << ", " << y2;
        }
    }
}

}  // namespace
