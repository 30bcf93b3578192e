// Page primitives: the pixels of spans, rectangles, fills, lines, edges,
// panels and bevelled boxes, on a small page with bytes past each line.
#include <climits>

#include "canvas.h"

namespace {

using test::box;
using test::Canvas;
using test::Pixels;
using test::rows;

constexpr int C = '#';

// The draw member is a plain function pointer, so its lambdas cannot capture: they use constants
// only. The expect member is built together with the table and may use locals of the test.
struct Case {
    const char *what;
    void (*draw)();
    Pixels expect;
};

class Page : public Canvas {
protected:
    // Each case starts from a cleared canvas and is compared with the complete set of drawn
    // pixels, so a stray pixel fails as surely as a missing one. EXPECT lets the remaining cases
    // run after a failure.
    void check(const std::vector<Case> &cases) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            clear();
            c.draw();
            EXPECT_EQ(drawn(), c.expect);
        }
    }
};

TEST_F(Page, SpansDrawTheirLengthAndRunOnThroughTheFrameBuffer) {
    Pixels wrap, left_of_row;
    for (int x = W - 2; x < STRIDE; ++x) wrap.insert({x, 2});
    wrap.insert({0, 3}), wrap.insert({1, 3});
    left_of_row = {{30, 2}, {31, 2}, {0, 3}, {1, 3}};
    // The two span calls count differently. The third argument of hg_hline is a number of pixels,
    // so 5 from x = 3 ends at 7 and 0 draws nothing. That of hg_vline is the distance to the last
    // pixel, so 3 from y = 4 ends at 7 and 0 still draws one.
    check({
        {"hline 5", [] { hg_hline(3, 4, 5, C); }, box(3, 4, 7, 4)},
        {"hline 0", [] { hg_hline(3, 4, 0, C); }, {}},
        {"hline -2", [] { hg_hline(3, 4, -2, C); }, {}},
        {"hline past the right edge", [] { hg_hline(W - 2, 2, 12, C); }, wrap},
        {"hline left of the page", [] { hg_hline(-2, 3, 4, C); }, left_of_row},
        {"vline 3: four pixels", [] { hg_vline(3, 4, 3, C); }, box(3, 4, 3, 7)},
        {"vline 0: one pixel", [] { hg_vline(3, 4, 0, C); }, {{3, 4}}},
        {"vline -1", [] { hg_vline(3, 4, -1, C); }, {}},
        {"vline below the page, cut at the mapping", [] { hg_vline(5, H - 1, 4, C); },
         box(5, H - 1, 5, H + EXTRA - 1)},
        {"pixel", [] { hg_pixel(7, 9, C); }, {{7, 9}}},
        {"pixel past the line", [] { hg_pixel(STRIDE, 0, C); }, {{0, 1}}},
        {"pixel before the mapping", [] { hg_pixel(-1, 0, C); }, {}},
        {"only the low byte of the colour", [] { hg_pixel(1, 1, 0x100 | C); }, {{1, 1}}},
    });
    // check() clears before a case and not after it, so the canvas still holds the last case here.
    // The colour case must therefore stay at the end of the table.
    EXPECT_EQ(at(1, 1), C);
}

// Short spans are stored in a few overlapping words, longer ones by memset:
// every length up to past the switch, at every alignment of a word, writes
// exactly its bytes.
TEST_F(Page, SpansOfEveryShortLengthWriteExactlyTheirBytes) {
    for (int x = 0; x < 16; ++x)
        for (int length = 0; length <= 80; ++length) {
            clear();
            hg_hline(x, 1, length, C);
            Pixels expect;
            // The expected bytes are counted as plain offsets and folded back into columns and
            // lines, because longer spans continue over several lines.
            for (int off = STRIDE + x; off < STRIDE + x + length; ++off)
                expect.insert({off % STRIDE, off / STRIDE});
            ASSERT_EQ(drawn(), expect) << "x " << x << ", length " << length;
        }
}

// A pixel lands on the byte its offset names, however far the page origin
// and line stride take the sums: offsets that come out small only when cut
// to 32 bits (or wrapped in 64) draw nothing.
TEST_F(Page, PixelOffsetsAreExactForAnyInts) {
    struct PixelCase {
        const char *what;
        int x, y, origin_x, origin_y, stride;
        Pixels expect;
    };
    // The offset is (origin_y + y) * stride + origin_x + x. In the first case the line sum is
    // INT_MIN + INT_MAX = -1, giving -32 + 37 = 5. For 2^32 + 3, 32-bit arithmetic would leave 3
    // and wrongly hit a mapped byte; 2^63 + 5 does not even fit a signed 64-bit integer.
    const PixelCase cases[] = {
        {"origin far up, pixel far down", STRIDE + 5, INT_MAX, 0, INT_MIN, STRIDE, {{5, 0}}},
        {"origin far left, pixel far right", INT_MAX, 1, INT_MIN, 0, STRIDE, {{31, 0}}},
        {"stride INT_MAX, pixel far left", INT_MIN + 8, 1, 0, 0, INT_MAX, {{7, 0}}},
        {"negative stride", 3, -2, 0, 0, -STRIDE, {{3, 2}}},
        {"offset 2^32 + 3", 3, 65536, 0, 0, 65536, {}},
        {"offset 2^63 + 5", 5, INT_MIN, 0, INT_MIN, INT_MIN, {}},
        {"offset 2^63 - 2^32", INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, {}},
        {"offset -2^63", INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, {}},
    };
    for (const PixelCase &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        // Every case sets all three values, so nothing carries over from the case before. Expected
        // pixels are still given in the canvas's own STRIDE: with a negative stride, -2 * -32 + 3
        // = 67 is read back as (3, 2).
        hgl::screen.page_origin_x = c.origin_x, hgl::screen.page_origin_y = c.origin_y;
        hgl::screen.line_stride = c.stride;
        hg_pixel(c.x, c.y, C);
        EXPECT_EQ(drawn(), c.expect);
    }
}

// Keeps the points of the full box that lie on one of its four sides. The corners must be in
// order, x0 <= x1 and y0 <= y1, for the sides to mean anything.
Pixels square_outline(int x0, int y0, int x1, int y1) {
    Pixels p;
    for (auto xy : box(x0, y0, x1, y1))
        if (xy.first == x0 || xy.first == x1 || xy.second == y0 || xy.second == y1) p.insert(xy);
    return p;
}

TEST_F(Page, RectangleEdgesAndReversedCorners) {
    // The horizontals stop at column 19, one short of the right side, since a span of 20 - 10 = 10
    // pixels from column 10 ends there. The verticals supply the corners at column 20.
    Pixels verticals = box(10, 2, 10, 12), horizontals = box(10, 2, 19, 2);
    for (auto xy : box(20, 2, 20, 12)) verticals.insert(xy);
    for (auto xy : box(10, 12, 19, 12)) horizontals.insert(xy);
    const Pixels square = square_outline(10, 2, 20, 12);
    // An 11 x 11 square less its 9 x 9 inside leaves 121 - 81 = 40 points, which confirms the
    // helper before the cases rely on it.
    ASSERT_EQ(square.size(), 40u);
#if HGL_EDITION == 2
    // The second edition orders the corners first.
    const Pixels x_reversed = square, y_reversed = square;
#else
    // Without ordering, a reversed pair gives a negative size and the spans in that direction
    // vanish: reversed x leaves only the verticals, reversed y only the horizontals.
    const Pixels x_reversed = verticals, y_reversed = horizontals;
#endif
    check({
        {"square", [] { hg_rect(10, 2, 20, 12, C); }, square},
        {"x reversed", [] { hg_rect(20, 2, 10, 12, C); }, x_reversed},
        {"y reversed", [] { hg_rect(10, 12, 20, 2, C); }, y_reversed},
        {"one point", [] { hg_rect(4, 4, 4, 4, C); }, {{4, 4}}},
    });
}

TEST_F(Page, FillsCoverBetweenAndOnTheCorners) {
    // The sizes given to hg_fill_rect are distances to the far corner, so 4 x 5 from (2, 3) covers
    // columns 2 to 6 and rows 3 to 8. A size of 0 is still one pixel wide or high, while -1 is
    // empty. The other two calls take corners in either order.
    check({
        {"fill_rect 0 x 0: one pixel", [] { hg_fill_rect(0, 0, 0, 0, C); }, {{0, 0}}},
        {"fill_rect 4 x 5", [] { hg_fill_rect(2, 3, 4, 5, C); }, box(2, 3, 6, 8)},
        {"fill_rect h -1", [] { hg_fill_rect(2, 3, 4, -1, C); }, {}},
        {"fill_rect w -1", [] { hg_fill_rect(2, 3, -1, 2, C); }, {}},
        {"fill_box reversed", [] { hg_fill_box(5, 5, 2, 2, C); }, box(2, 2, 5, 5)},
        {"fill_box mixed", [] { hg_fill_box(2, 5, 5, 2, C); }, box(2, 2, 5, 5)},
        {"fill_area reversed", [] { hg_fill_area(5, 5, 2, 2, C); }, box(2, 2, 5, 5)},
        {"fill_area in order", [] { hg_fill_area(2, 2, 5, 5, C); }, box(2, 2, 5, 5)},
        {"fill_box whole page", [] { hg_fill_box(0, 0, W - 1, H - 1, C); }, box(0, 0, W - 1, H - 1)},
    });
}

TEST_F(Page, LinesIncludeBothEnds) {
    // Each y is x / 3 rounded to the nearest row: x = 2 gives 0.67, so row 1, and x = 5 gives
    // 1.67, so row 2. No x falls halfway between rows, so the reversed line can be expected to
    // match exactly.
    const Pixels x_major = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    Pixels y_major;
    for (auto [x, y] : x_major) y_major.insert({y, x});
    check({
        {"diagonal: six pixels",
         [] { hg_line(0, 0, 5, 5, C); },
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"anti-diagonal", [] { hg_line(5, 0, 0, 5, C); }, {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}}},
        {"a point", [] { hg_line(3, 3, 3, 3, C); }, {{3, 3}}},
        {"x-major", [] { hg_line(0, 0, 6, 2, C); }, x_major},
        {"x-major reversed", [] { hg_line(6, 2, 0, 0, C); }, x_major},
        {"y-major", [] { hg_line(0, 0, 2, 6, C); }, y_major},
        {"vertical", [] { hg_line(2, 1, 2, 4, C); }, box(2, 1, 2, 4)},
        {"horizontal reversed", [] { hg_line(4, 2, 0, 2, C); }, box(0, 2, 4, 2)},
    });
}

TEST_F(Page, EdgeHelpers) {
#if HGL_EDITION == 2
    const Pixels top_left = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {2, 3}, {2, 4}, {2, 5}};
#else
    // The top edge stops before column 6 here, leaving the corner (6, 2) to the bottom-right
    // helper. The corner (2, 5) belongs to both helpers in either edition.
    const Pixels top_left = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {2, 4}, {2, 5}};
#endif
    check({
        {"top left", [] { hg_edges_top_left(2, 2, 6, 5, C); }, top_left},
        {"bottom right",
         [] { hg_edges_bottom_right(2, 2, 6, 5, C); },
         {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
    });
}

TEST_F(Page, PanelDrawsTheTopAndLeftEdgesLast) {
    // The high byte colours the top and left edges, the low byte the bottom and right. The shared
    // corner (1, 5) shows 't', which proves the order of drawing; the corner (6, 1) depends on how
    // far the edition's top edge reaches.
    hg_panel(1, 1, 6, 5, 'f', 'b' | 't' << 8);
    EXPECT_EQ(picture(0, 0, 7, 6), rows({
                  "........",
#if HGL_EDITION == 2
                      ".tttttt.",
#else
                      ".tttttb.",
#endif
                      ".tffffb.", ".tffffb.", ".tffffb.", ".tbbbbb.", "........",
              }));
}

constexpr int BEVEL = 'l' | 'd' << 8;  // light low, dark high

TEST_F(Page, BevelBoxKinds) {
    struct Bevel {
        const char *what;
        int kind, x1, y1, x2, y2, depth;
        std::string expect;
    };
    // Dark edges win the corners they share with light ones in a raised ring. Kind 2 insets its
    // inner ring by the depth, so 2 puts it at (3, 3) to (6, 5) with the colours swapped. In the 4
    // x 3 box the second ring is the single row (2, 2) to (3, 2) and the third is empty, so a
    // depth of INT_MAX still ends.
    const Bevel cases[] = {
        {"kind 0: flat frame in the light colour", 0, 1, 1, 8, 7, 3,
         rows({"..........", ".llllllll.", ".lffffffl.", ".lffffffl.", ".lffffffl.", ".lffffffl.",
               ".lffffffl.", ".llllllll.", ".........."})},
        {"kind 1: two raised rings", 1, 1, 1, 8, 7, 2,
         rows({"..........", ".llllllld.", ".lllllldd.", ".llffffdd.", ".llffffdd.", ".llffffdd.",
               ".lddddddd.", ".dddddddd.", ".........."})},
        {"kind 2: raised frame, sunken ring at the depth", 2, 1, 1, 8, 7, 2,
         rows({"..........", ".llllllld.", ".lffffffd.", ".lfdddlfd.", ".lfdfflfd.", ".lfllllfd.",
               ".lffffffd.", ".dddddddd.", ".........."})},
        {"kind 1 deeper than the box", 1, 1, 1, 4, 3, INT_MAX,
         rows({"..........", ".llld.....", ".lddd.....", ".dddd.....", "..........", "..........",
               "..........", "..........", ".........."})},
        {"kind 1 reversed corners: the fill only", 1, 8, 7, 1, 1, 1,
         rows({"..........", ".ffffffff.", ".ffffffff.", ".ffffffff.", ".ffffffff.", ".ffffffff.",
               ".ffffffff.", ".ffffffff.", ".........."})},
        {"kind 3: nothing, not even the fill", 3, 1, 1, 8, 7, 2,
         rows({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", ".........."})},
        {"kind -1: nothing", -1, 1, 1, 8, 7, 2,
         rows({"..........", "..........", "..........", "..........", "..........", "..........",
               "..........", "..........", ".........."})},
    };
    for (const Bevel &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        hg_bevel_box(c.kind, c.x1, c.y1, c.x2, c.y2, c.depth, 'f', BEVEL);
        EXPECT_EQ(picture(0, 0, 9, 8), c.expect);
        // The picture shows only columns 0 to 9 and rows 0 to 8. Matching the total number of
        // drawn pixels to the letters in it catches anything drawn outside that window.
        EXPECT_EQ(drawn().size(), size_t(std::count_if(c.expect.begin(), c.expect.end(),
                                                       [](char ch) { return ch != '.' && ch != '\n'; })));
    }
}

}  // namespace
