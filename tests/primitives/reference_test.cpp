// The filled ellipses draw only the widest span of each run on a row, the
// lines walk only the steps that can land in the mapping, and the
// bevelled box is drawn ring by ring, straight into the frame buffer or
// byte by byte, whichever costs least. All are compared here with the
// plain algorithms, every span and every pixel drawn through the public
// span and pixel calls, for shapes inside the page, across each of its
// edges and far off.
#include <climits>
#include <random>

#include "canvas.h"

namespace {

using test::Canvas;

constexpr int C = '#';

// Seeded random coordinates, lo to hi inclusive.
struct Coords {
    std::mt19937 rng;
    int operator()(int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); }
};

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

// The line algorithm as written, a pixel at a time from end to end.
template <class Plot>
void reference_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Plot plot) {
    int64_t dx = x2 - x1, dy = y2 - y1, ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1, x = x1, y = y1;
    if (ax > ay) {
        for (int64_t d = ay - (ax >> 1);; x += sx, d += ay) {
            plot(int(x), int(y), C);
            if (x == x2) break;
            if (d >= 0) y += sy, d -= ax;
        }
    } else {
        for (int64_t d = ax - (ay >> 1);; y += sy, d += ax) {
            plot(int(x), int(y), C);
            if (y == y2) break;
            if (d >= 0) x += sx, d -= ay;
        }
    }
}

// The bevelled box's rings as written, every one of them up to depth.
void reference_bevel(int x1, int y1, int x2, int y2, int depth, int bevel) {
    hg_fill_area(x1, y1, x2, y2, 'f');
    int light = bevel & 0xff, dark = bevel >> 8 & 0xff;
    for (int64_t i = 0; i < depth; ++i) {
        int64_t w = int64_t(x2) - x1 - 2 * i, h = int64_t(y2) - y1 - 2 * i;
        if (w <= 0 && h < 0) break;
        int l = int(x1 + i), t = int(y1 + i), r = int(x2 - i), b = int(y2 - i);
        hg_hline(l, t, int(w), light);
        hg_vline(l, t, int(h), light);
        hg_vline(r, t, int(h), dark);
        hg_hline(l, b, int(w), dark);
    }
}

class Reference : public Canvas {
protected:
    std::vector<uint8_t> snapshot() { return {fb(), fb() + MAPPED}; }

    // Whether drawing leaves the mapping as the reference does, each on a
    // clear one.
    template <class Draw, class Reference>
    bool same(Draw draw, Reference reference) {
        clear();
        draw();
        const std::vector<uint8_t> drawn = snapshot();
        clear();
        reference();
        return drawn == snapshot();
    }

    // Lines `stride` bytes apart; a backward stride starts the page at the
    // mapping's end, so that the page stays in it.
    void use_stride(int stride) {
        hgl::screen.line_stride = stride;
        hgl::screen.page_origin_y = stride < 0 ? H : 0;
    }

    void page_span(int64_t col, int64_t row, int64_t len) {
        if (row < 0 || row >= H) return;  // the filled shapes stay on the page
        hg_hline(int(col), int(row), int(std::min<int64_t>(len, W - col)), C);
    }
};

TEST_F(Reference, FilledEllipsesDrawEverySpansPixels) {
    for (int xc = -6; xc <= W + 6; xc += 3)
        for (int yc = -6; yc <= H + 6; yc += 3)
            for (const std::pair<int, int> &radii :
                 {std::pair{0, 0}, {1, 3}, {4, 2}, {9, 5}, {3, 11}, {15, 12}, {30, 2}}) {
                const int a = radii.first, b = radii.second;  // lambdas capture these
                ASSERT_TRUE(same([&] { hg_fill_ellipse(xc, yc, a, b, C); },
                                 [&] {
                                     walk(a, b, [&](int64_t x, int64_t y) {
                                         int64_t col = std::max<int64_t>(xc - x, 0);
                                         page_span(col, std::max<int64_t>(yc - y, 0), 2 * x + 1);
                                         page_span(col, std::min<int64_t>(yc + y, H - 1), 2 * x + 1);
                                     });
                                 }))
                    << xc << ", " << yc << " radii " << a << ", " << b;

                viewport(3, 2, 17, 11);
                ASSERT_TRUE(same([&] { hg_wfill_ellipse(xc, yc, a, b, C); },
                                 [&] {
                                     walk(a, b, [&](int64_t x, int64_t y) {
                                         int col = int(std::max<int64_t>(xc - x, 0)), len = int(2 * x + 1);
                                         hg_whline(col, int(std::max<int64_t>(yc - y, 0)), len, C);
                                         hg_whline(col, int(std::min<int64_t>(yc + y, 11 - 2)), len, C);
                                     });
                                 }))
                    << "window " << xc << ", " << yc << " radii " << a << ", " << b;
            }
}

TEST_F(Reference, PageLinesPlotEveryPixel) {
    Coords coord{std::mt19937(7)};
    for (int origin_y : {0, 3, -2}) {
        hgl::screen.page_origin_y = origin_y;
        for (int n = 0; n < 2000; ++n) {
            int x1 = coord(-40, STRIDE + 40), y1 = coord(-8, H + 8);
            int x2 = coord(-40, STRIDE + 40), y2 = coord(-8, H + 8);
            ASSERT_TRUE(
                same([&] { hg_line(x1, y1, x2, y2, C); }, [&] { reference_line(x1, y1, x2, y2, hg_pixel); }))
                << x1 << ", " << y1 << " to " << x2 << ", " << y2;
        }
    }
}

// Lines and boxes far beyond the page walk only the part of themselves that
// can reach the mapping; what they draw is compared with the walk from end
// to end, for line strides that make rows wrap into each other too.
struct Far {
    int x1, y1, x2, y2;
};

constexpr int M = 1 << 20;

const Far far_lines[] = {
    {-M, 5, M, 6},             // long and almost flat, through the page
    {-M, -M, M, M},            // the diagonal through the page corner
    {3, -M, 4, M},             // long and almost upright
    {-M, M / 32, M, -M / 32},  // its offset barely moves at a stride of 32
    {-M, M / 31, M, -M / 31},
    {M, -7, -M + 5, 20},  // walked right to left
    {-M, 3, 10, 4},       // from far off to the middle
    {12, 9, -5, -M},
    {M, M, M - 40, M - 3},  // nowhere near
    {-M, -M / 3, M, M / 3 + 1},
    {20, 30, 20, 30},  // one pixel, below the page in the mapping
    {-3, 17, M, 17 + M / 4096},
};

TEST_F(Reference, FarLinesDrawWhatTheWholeWalkDraws) {
    for (int stride : {STRIDE, STRIDE - 1, 1, 0, -STRIDE}) {
        use_stride(stride);
        for (Far l : far_lines) {
            ASSERT_TRUE(same([&] { hg_line(l.x1, l.y1, l.x2, l.y2, C); },
                             [&] { reference_line(l.x1, l.y1, l.x2, l.y2, hg_pixel); }))
                << "stride " << stride << ": " << l.x1 << ", " << l.y1 << " to " << l.x2 << ", " << l.y2;

            // A viewport on the page, and one far larger than the mapping.
            for (Far v : {Far{3, 2, 17, 11}, Far{-M, -5, M, M}})
                for (Far w : {l, Far{l.x1 / 4096, l.y1, l.x2 / 4096, l.y2}}) {
                    viewport(v.x1, v.y1, v.x2, v.y2);
                    ASSERT_TRUE(same([&] { hg_wline(w.x1, w.y1, w.x2, w.y2, C); },
                                     [&] { reference_line(w.x1, w.y1, w.x2, w.y2, hg_wpixel); }))
                        << "window, stride " << stride << ": " << w.x1 << ", " << w.y1 << " to " << w.x2
                        << ", " << w.y2;
                }
            viewport(0, 0, W - 1, H - 1);
        }
    }
}

TEST_F(Reference, LinesFromNearToFarDrawWhatTheWholeWalkDraws) {
    Coords coord{std::mt19937(11)};
    for (int stride : {STRIDE, STRIDE + 3, 2}) {
        hgl::screen.line_stride = stride;
        for (int n = 0; n < 300; ++n) {
            int x1 = coord(-40, STRIDE + 40), y1 = coord(-8, H + 8);
            int x2 = coord(-5000, 5000), y2 = coord(-5000, 5000);
            ASSERT_TRUE(
                same([&] { hg_line(x1, y1, x2, y2, C); }, [&] { reference_line(x1, y1, x2, y2, hg_pixel); }))
                << "stride " << stride << ": " << x1 << ", " << y1 << " to " << x2 << ", " << y2;
            viewport(2, 1, 20, 12);
            ASSERT_TRUE(same([&] { hg_wline(x2, y2, x1, y1, C); },
                             [&] { reference_line(x2, y2, x1, y1, hg_wpixel); }))
                << "window, stride " << stride << ": " << x2 << ", " << y2 << " to " << x1 << ", " << y1;
            viewport(0, 0, W - 1, H - 1);
        }
    }
}

struct Bevel {
    int x1, y1, x2, y2, depth;
};

const Bevel bevels[] = {
    {2, 2, 20, 13, 3},            // on the page
    {2, 2, 20, 13, 50},           // deep enough for the corners to cross
    {5, -3, 9, 30, 40},           // narrow and tall: the sides go on after the tops stop
    {-4, 6, 40, 8, 40},           // wide and flat
    {-600, -600, 620, 610, 700},  // rings sweeping in from far off
    {-600, -600, 620, 610, 590},  // stopping short of the page
    {-M, 3, M, 9, 2 * M},         // the sides pass the page on their way in
    {0, -M, 1, M, M + 5},
    {20, 10, 3, 2, 9},  // reversed corners
    {3, 2, 20, 10, 0},
    {3, 2, 20, 10, -5},
    {-3000, 40, 3000, 900, 3000},  // all below the mapping but for wrapping tops
};

TEST_F(Reference, BevelBoxesDrawEveryRingThatReachesTheMapping) {
    for (int stride : {STRIDE, STRIDE + 1, 1, 0, -STRIDE})
        for (Bevel b : bevels) {
            use_stride(stride);
            ASSERT_TRUE(same([&] { hg_bevel_box(1, b.x1, b.y1, b.x2, b.y2, b.depth, 'f', 'L' | 'D' << 8); },
                             [&] { reference_bevel(b.x1, b.y1, b.x2, b.y2, b.depth, 'L' | 'D' << 8); }))
                << "stride " << stride << ": " << b.x1 << ", " << b.y1 << " to " << b.x2 << ", " << b.y2
                << " depth " << b.depth;
        }
}

// Strides that make rows wrap into each other in every way: backwards,
// not at all, a byte apart, just off the canvas's own, and further apart
// than the whole mapping.
const int strides[] = {-700, -33, -2, -1, 0, 1, 2, 3, 31, 32, 33, 100, 575, 577, 5000};

TEST_F(Reference, RandomFarBevelBoxesDrawWhatEveryRingDraws) {
    Coords coord{std::mt19937(13)};
    for (int stride : strides) {
        use_stride(stride);
        for (int n = 0; n < 150; ++n) {
            int reach = n % 3 == 0 ? 40 : 3000;
            Bevel b{coord(-reach, reach), coord(-reach, reach), coord(-reach, reach), coord(-reach, reach),
                    coord(-2, n % 2 ? 40 : 3000)};
            ASSERT_TRUE(same([&] { hg_bevel_box(1, b.x1, b.y1, b.x2, b.y2, b.depth, 'f', 'L' | 'D' << 8); },
                             [&] { reference_bevel(b.x1, b.y1, b.x2, b.y2, b.depth, 'L' | 'D' << 8); }))
                << "stride " << stride << ": " << b.x1 << ", " << b.y1 << " to " << b.x2 << ", " << b.y2
                << " depth " << b.depth;
        }
    }
}

// Long lines whose slope is about one line per stride: their byte offset
// barely moves, so thousands of their steps land on the same few bytes.
TEST_F(Reference, LinesWhoseBytesBarelyMoveDrawWhatTheWholeWalkDraws) {
    Coords coord{std::mt19937(17)};
    for (int stride : strides) {
        use_stride(stride);
        for (int n = 0; n < 60; ++n) {
            const int along = coord(1, 1 << 16), s = stride == 0 ? 1 : stride;
            int x1 = coord(-(1 << 16), 1 << 16), y1 = coord(-(1 << 12), 1 << 12);
            int x2 = x1 + along, y2 = y1 - along / s + coord(-2, 2);
            if (n % 2) std::swap(x1, y1), std::swap(x2, y2);  // upright: a column per step
            if (n % 4 >= 2) std::swap(x1, x2), std::swap(y1, y2);
            ASSERT_TRUE(
                same([&] { hg_line(x1, y1, x2, y2, C); }, [&] { reference_line(x1, y1, x2, y2, hg_pixel); }))
                << "stride " << stride << ": " << x1 << ", " << y1 << " to " << x2 << ", " << y2;
            int left = coord(-(1 << 16), 20), top = coord(-(1 << 12), 10);
            viewport(left, top, coord(0, 1 << 16), coord(0, 1 << 12));
            ASSERT_TRUE(same([&] { hg_wline(x1, y1, x2, y2, C); },
                             [&] { reference_line(x1, y1, x2, y2, hg_wpixel); }))
                << "window at " << left << ", " << top << ", stride " << stride << ": " << x1 << ", " << y1
                << " to " << x2 << ", " << y2;
            viewport(0, 0, W - 1, H - 1);
        }
    }
}

// Lines are drawn while each axis's extent is at most INT_MAX, where every
// term of the walk still fits 64 bits. A line at that bound one pixel
// short of the diagonal steps straight once, at its middle, and is the
// diagonal through its end from there on: from far off, only that half can
// reach the canvas. One a pixel longer draws nothing at all.
TEST_F(Reference, LinesAtTheLengthBoundAndPastIt) {
    for (int stride : {STRIDE, -STRIDE, STRIDE + 3}) {
        use_stride(stride);
        // The end (ex, ey) is byte 300 of the mapping; the other end lies
        // towards the int range's middle, so both are ints.
        const int ey = 7, ex = 300 - (ey + hgl::screen.page_origin_y) * stride;
        const int sx = ex > 0 ? -1 : 1, sy = -1;
        auto away = [](int from, int sign, int64_t by) { return int(from + sign * by); };
        const Far at_bound[] = {
            {away(ex, sx, INT_MAX), away(ey, sy, INT_MAX - 1), ex, ey},  // along x
            {away(ex, sx, INT_MAX - 1), away(ey, sy, INT_MAX), ex, ey},  // along y
        };
        for (Far l : at_bound) {
            ASSERT_TRUE(same([&] { hg_line(l.x1, l.y1, l.x2, l.y2, C); },
                             [&] {
                                 for (int u = 0; u < 4 * int(MAPPED); ++u)
                                     hg_pixel(ex + sx * u, ey + sy * u, C);
                             }))
                << "stride " << stride << ": " << l.x1 << ", " << l.y1 << " to " << l.x2 << ", " << l.y2;
            ASSERT_EQ(fb()[300], C);
            viewport(0, 0, INT_MAX, INT_MAX);
            // Walked the other way, from the canvas: the same half first.
            ASSERT_TRUE(same([&] { hg_wline(l.x2, l.y2, l.x1, l.y1, C); },
                             [&] {
                                 for (int u = 0; u < 4 * int(MAPPED); ++u)
                                     hg_wpixel(ex + sx * u, ey + sy * u, C);
                             }))
                << "window, stride " << stride;
            viewport(0, 0, W - 1, H - 1);
        }
        clear();
        hg_line(away(ex, sx, int64_t(INT_MAX) + 1), away(ey, sy, INT_MAX - 1), ex, ey, C);
        hg_line(away(ex, sx, INT_MAX - 1), ey + INT_MIN, ex, ey, C);
        EXPECT_EQ(drawn(), test::Pixels{}) << "stride " << stride << ": lines a pixel past the bound";
    }
}

// Boxes across most of the int range, a hundred thousand rings deep: the
// rings that reach the mapping are found byte by byte, and they are what
// the plain algorithm draws ring after ring.
TEST_F(Reference, FarDeepBevelBoxesDrawWhatEveryRingDraws) {
    const int D = 1 << 17;
    const Bevel far_bevels[] = {
        {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2, D},
        {-5, INT_MIN / 2, 7, INT_MAX / 2, D},
        {INT_MIN / 2, -5, INT_MAX / 2, 7, D},
        {-D, -D / 2, D, D / 2 + 3, D},
    };
    for (int stride : {STRIDE, STRIDE + 1, 1, 0, -STRIDE, 5000})
        for (Bevel b : far_bevels) {
            use_stride(stride);
            ASSERT_TRUE(same([&] { hg_bevel_box(1, b.x1, b.y1, b.x2, b.y2, b.depth, 'f', 'L' | 'D' << 8); },
                             [&] { reference_bevel(b.x1, b.y1, b.x2, b.y2, b.depth, 'L' | 'D' << 8); }))
                << "stride " << stride << ": " << b.x1 << ", " << b.y1 << " to " << b.x2 << ", " << b.y2
                << " depth " << b.depth;
        }
}

}  // namespace
