// Ellipses and the filled circle: two small shapes worked by hand, the
// whole-group rule of the outlines at every edge, and the span rules of the
// filled shapes (rows held to the page, left ends moved to column 0 with
// their length kept, right ends cut).
#include "canvas.h"

namespace {

using test::box;
using test::Canvas;
using test::Pixels;
using test::rows;

constexpr int C = '#';

class Ellipse : public Canvas {
protected:
    // Shift a set of (dx, dy) offsets to centre (xc, yc).
    static Pixels at_centre(int xc, int yc, const Pixels &offsets) {
        Pixels p;
        for (auto [dx, dy] : offsets) p.insert({xc + dx, yc + dy});
        return p;
    }
};

// Radii 2, 1: groups (0, 1), (1, 1), (2, 0).
const Pixels RING_2_1 = {{-1, -1}, {0, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {0, 1}, {1, 1}};

TEST_F(Ellipse, OutlinesWorkedByHand) {
    hg_ellipse(10, 8, 2, 1, C);
    EXPECT_EQ(drawn(), at_centre(10, 8, RING_2_1));

    clear();
    hg_ellipse(10, 8, 3, 2, C);
    EXPECT_EQ(picture(7, 6, 13, 10), rows({
                                         ".#####.",
                                         "#.....#",
                                         "#.....#",
                                         "#.....#",
                                         ".#####.",
                                     }));
}

TEST_F(Ellipse, OutlinesLoseWholeGroupsAtEveryEdge) {
    const Pixels top_and_bottom = {{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
    const Pixels sides = {{-2, 0}, {2, 0}};
    struct Case {
        const char *what;
        int xc, yc;
        Pixels expect;
    };
    const Case cases[] = {
        {"inside, touching the left edge", 2, 8, at_centre(2, 8, RING_2_1)},
        {"left edge: the side group goes", 1, 8, at_centre(1, 8, top_and_bottom)},
        {"right edge", W - 2, 8, at_centre(W - 2, 8, top_and_bottom)},
        {"inside, touching the right edge", W - 3, 8, at_centre(W - 3, 8, RING_2_1)},
        {"top edge: the upper and lower groups go", 10, 0, at_centre(10, 0, sides)},
        {"bottom edge", 10, H - 1, at_centre(10, H - 1, sides)},
        {"a corner: nothing", 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        hg_ellipse(c.xc, c.yc, 2, 1, C);
        EXPECT_EQ(drawn(), c.expect);
    }
    clear();
    hg_ellipse(0, 0, 10, 5, C);  // every group has a point off the page
    EXPECT_EQ(drawn(), Pixels{});
}

TEST_F(Ellipse, PointsAreNotClippedToThePage) {
    hg_ellipse_points(1, 1, 3, 2, C);
    // (-2, 3) is the byte before line 3; (4, -1) and (-2, -1) lie before
    // the mapping.
    EXPECT_EQ(drawn(), (Pixels{{STRIDE - 2, 2}, {4, 3}}));
}

TEST_F(Ellipse, FilledShapesWorkedByHand) {
    hg_fill_ellipse(10, 8, 3, 2, C);
    EXPECT_EQ(picture(7, 6, 13, 10), rows({
                                         ".#####.",
                                         "#######",
                                         "#######",
                                         "#######",
                                         ".#####.",
                                     }));
    clear();
    hg_fill_circle(10, 8, 2, C);
    EXPECT_EQ(picture(8, 6, 12, 10), rows({
                                         ".###.",
                                         "#####",
                                         "#####",
                                         "#####",
                                         ".###.",
                                     }));
    clear();
    hg_fill_circle(10, 8, 0, C);
    EXPECT_EQ(drawn(), (Pixels{{10, 8}}));
    clear();
    hg_fill_circle(10, 8, -1, C);
    EXPECT_EQ(drawn(), Pixels{});
}

TEST_F(Ellipse, FilledSpansAtTheEdges) {
    struct Case {
        const char *what;
        void (*draw)();
        Pixels expect;
    };
    auto rows_of = [](std::initializer_list<std::tuple<int, int, int>> spans) {
        Pixels p;
        for (auto [y, x0, x1] : spans)
            for (int x = x0; x <= x1; ++x) p.insert({x, y});
        return p;
    };
    // clang-format off
    const Case cases[] = {
        // The left end moves to column 0 and keeps its length, so the
        // middle row reaches column 4 where the shape would end at 3.
        {"left edge", [] { hg_fill_ellipse(1, 8, 2, 1, C); },
         rows_of({{7, 0, 2}, {8, 0, 4}, {9, 0, 2}})},
        {"right edge: cut at the last column", [] { hg_fill_ellipse(W - 2, 8, 2, 1, C); },
         rows_of({{7, W - 3, W - 1}, {8, W - 4, W - 1}, {9, W - 3, W - 1}})},
        {"top edge: the upper rows pile onto row 0", [] { hg_fill_ellipse(10, 0, 2, 1, C); },
         rows_of({{0, 8, 12}, {1, 9, 11}})},
        {"bottom edge", [] { hg_fill_ellipse(10, H - 1, 2, 1, C); },
         rows_of({{H - 1, 8, 12}, {H - 2, 9, 11}})},
        // Wholly below the page, its lower rows pile onto the last row and
        // its upper rows, below the page, are not drawn.
        {"below the page", [] { hg_fill_ellipse(10, H + 3, 3, 2, C); }, rows_of({{H - 1, 7, 13}})},
        {"above the page", [] { hg_fill_ellipse(10, -4, 3, 2, C); }, rows_of({{0, 7, 13}})},
        {"right of the page", [] { hg_fill_ellipse(W + 4, 8, 3, 2, C); }, {}},
        {"circle in the corner", [] { hg_fill_circle(0, 0, 2, C); },
         rows_of({{0, 0, 4}, {1, 0, 4}, {2, 0, 2}})},
        {"circle at the right edge", [] { hg_fill_circle(W - 1, 5, 2, C); },
         rows_of({{3, W - 2, W - 1}, {4, W - 3, W - 1}, {5, W - 3, W - 1}, {6, W - 3, W - 1},
                  {7, W - 2, W - 1}})},
        // Its lower spans pile onto the last row; the upper ones are off the page.
        {"circle below the page", [] { hg_fill_circle(10, H + 5, 2, C); }, rows_of({{H - 1, 8, 12}})},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        c.draw();
        EXPECT_EQ(drawn(), c.expect);
    }
}

// The filled ellipse spans exactly what the outline bounds, row by row, for
// a range of shapes inside the page.
TEST_F(Ellipse, FilledRowsEndOnTheOutline) {
    for (int a = 0; a <= 11; ++a)
        for (int b = 0; b <= 7; ++b) {
            SCOPED_TRACE(testing::Message() << "radii " << a << ", " << b);
            clear();
            hg_ellipse(11, 7, a, b, 'o');
            Pixels outline = drawn();
            clear();
            hg_fill_ellipse(11, 7, a, b, 'f');
            Pixels fill = drawn();
            ASSERT_FALSE(outline.empty());
            for (int y = 0; y < H; ++y) {
                int lo = INT32_MAX, hi = INT32_MIN, flo = INT32_MAX, fhi = INT32_MIN, count = 0;
                for (auto [x, yy] : outline)
                    if (yy == y) lo = std::min(lo, x), hi = std::max(hi, x);
                for (auto [x, yy] : fill)
                    if (yy == y) flo = std::min(flo, x), fhi = std::max(fhi, x), ++count;
                ASSERT_EQ(lo, flo) << "row " << y;
                ASSERT_EQ(hi, fhi) << "row " << y;
                if (count) {
                    ASSERT_EQ(count, fhi - flo + 1) << "row " << y;  // no gaps
                    ASSERT_EQ(lo + hi, 2 * 11) << "row " << y;       // symmetric
                }
            }
        }
}

class WindowEllipse : public Ellipse {
protected:
    static constexpr int VL = 5, VT = 3, VR = 14, VB = 10, VW = VR - VL;
    void SetUp() override {
        Ellipse::SetUp();
        viewport(VL, VT, VR, VB);
    }
};

TEST_F(WindowEllipse, OutlineGroupsStayInsideTheViewport) {
    hg_wellipse(VW - 2, 3, 2, 1, C);
    EXPECT_EQ(drawn(), at_centre(VL + VW - 2, VT + 3, RING_2_1));
    clear();
    // One column further and the side group would need the column past the
    // viewport, which hg_wpixel would accept; the group rule does not.
    hg_wellipse(VW - 1, 3, 2, 1, C);
    EXPECT_EQ(drawn(), at_centre(VL + VW - 1, VT + 3, {{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}}));
    clear();
    hg_wellipse_points(1, 1, 3, 2, C);
    EXPECT_EQ(drawn(), (Pixels{{VL + 4, VT + 3}}));
}

TEST_F(WindowEllipse, FilledSpansClipToTheViewport) {
    hg_wfill_ellipse(1, 3, 3, 2, C);
    EXPECT_EQ(picture(VL - 1, VT, VL + 8, VT + 6), rows({
                                                       "..........",
                                                       ".#####....",
                                                       ".#######..",
                                                       ".#######..",
                                                       ".#######..",
                                                       ".#####....",
                                                       "..........",
                                                   }));
    clear();
    hg_wfill_ellipse(VW - 1, 3, 3, 2, C);
    EXPECT_EQ(picture(VR - 5, VT, VR + 2, VT + 6), rows({
                                                       "........",
                                                       "..####..",
                                                       ".#####..",
                                                       ".#####..",
                                                       ".#####..",
                                                       "..####..",
                                                       "........",
                                                   }));
}

}  // namespace
