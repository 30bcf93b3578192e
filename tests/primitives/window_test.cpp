// Window primitives: viewport-relative coordinates, clipped to the viewport
// (hg_wpixel one column and one row beyond it). The span clips are checked
// against a brute-force model for every start and length around the
// viewport.
#include "canvas.h"

namespace {

using test::box;
using test::Canvas;
using test::Pixels;
using test::rows;

constexpr int C = '#';

// The corners give a window of 10 columns by 8 rows on the page, so VW is 9 and VH is 7. The left
// and top offsets differ from zero and from each other, so a call that took its coordinates as
// page coordinates, or swapped the two offsets, would draw other pixels than the model.
class Window : public Canvas {
protected:
    // Inclusive page corners; VW and VH are the last window column and row.
    static constexpr int VL = 5, VT = 3, VR = 14, VB = 10, VW = VR - VL, VH = VB - VT;

    // The base set-up comes first, so that the viewport set here is the one in force when a test
    // body starts.
    void SetUp() override {
        Canvas::SetUp();
        viewport(VL, VT, VR, VB);
    }

    // Window pixels (x, y) that lie in the viewport, as page pixels.
    static Pixels in_viewport(const std::vector<std::pair<int, int>> &window) {
        // Window (0, 0) becomes page (5, 3) and (9, 7) becomes (14, 10), while (10, 0) is dropped
        // because VW is 9.
        Pixels p;
        for (auto [x, y] : window)
            if (x >= 0 && x <= VW && y >= 0 && y <= VH) p.insert({VL + x, VT + y});
        return p;
    }
};

// From x = -14 the longest span, 25 pixels, ends at column 10, so the starts left of the window
// include spans wholly outside it, spans that end inside and spans that cover it from edge to
// edge.
TEST_F(Window, HorizontalSpansClipToTheViewport) {
    for (int y = -2; y <= VH + 2; ++y)
        for (int x = -14; x <= VW + 3; ++x)
            for (int len = -2; len <= VW + 16; ++len) {
                clear();
                hg_whline(x, y, len, C);
                std::vector<std::pair<int, int>> model;
                // The length counts pixels: 3 from x = 2 covers columns 2, 3 and 4. A zero or
                // negative length leaves the model empty, so the call must draw nothing.
                for (int i = 0; i < len; ++i) model.push_back({x + i, y});
                ASSERT_EQ(drawn(), in_viewport(model)) << "whline " << x << ", " << y << ", " << len;
            }
}

TEST_F(Window, VerticalSpansClipToTheViewportAndSkipLengthZero) {
    for (int x = -2; x <= VW + 2; ++x)
        for (int y = -12; y <= VH + 3; ++y)
            for (int len = -2; len <= VH + 14; ++len) {
                clear();
                hg_wvline(x, y, len, C);
                std::vector<std::pair<int, int>> model;
                // A positive length reaches one pixel further than it counts: 2 from y = 6 covers
                // rows 6, 7 and 8, and row 8 is then clipped because VH is 7.
                if (len > 0)  // unlike hg_vline, 0 draws nothing
                    for (int i = 0; i <= len; ++i) model.push_back({x, y + i});
                ASSERT_EQ(drawn(), in_viewport(model)) << "wvline " << x << ", " << y << ", " << len;
            }
}

TEST_F(Window, FilledRectanglesClipToTheViewport) {
    for (int x = -4; x <= VW + 1; x += 1)
        for (int y = -4; y <= VH + 1; y += 1)
            for (int w = -2; w <= VW + 5; w += 3)
                for (int h = -2; h <= VH + 5; h += 3) {
                    clear();
                    hg_wfill_rect(x, y, w, h, C);
                    std::vector<std::pair<int, int>> model;
                    // Both far edges are inclusive, so w = 1 and h = 1 fill two columns by two
                    // rows. At -2 the loop is empty, and one negative extent is enough for nothing
                    // to be drawn.
                    for (int r = y; r <= y + h; ++r)
                        for (int c = x; c <= x + w; ++c) model.push_back({c, r});
                    ASSERT_EQ(drawn(), in_viewport(model))
                        << "wfill_rect " << x << ", " << y << ", " << w << ", " << h;
                }
}

TEST_F(Window, PixelsReachOneColumnAndOneRowPastTheViewport) {
    for (int y = -2; y <= VH + 3; ++y)
        for (int x = -2; x <= VW + 3; ++x) {
            clear();
            hg_wpixel(x, y, C);
            // This model cannot go through in_viewport, which would drop the extra column and row:
            // window column 10 and row 8, page column 15 and row 11, are still accepted.
            bool accepted = x >= 0 && x <= VW + 1 && y >= 0 && y <= VH + 1;
            // The outer parentheses keep the commas within the braces from splitting the macro's
            // arguments.
            ASSERT_EQ(drawn(), (accepted ? Pixels{{VL + x, VT + y}} : Pixels{})) << x << ", " << y;
        }
    // Lines are made of such pixels.
    clear();
    // The line runs to window column 14, but its pixels are accepted only up to column 10, which
    // is page column 15, or VR + 1.
    hg_wline(0, 2, VW + 5, 2, C);
    EXPECT_EQ(drawn(), box(VL, VT + 2, VR + 1, VT + 2));
}

TEST_F(Window, BoxesAndRectangles) {
    struct Shape {
        const char *what;
        void (*draw)();
        Pixels expect;
    };
    // The filled viewport box is reduced to the pixels on one of its four sides, as the outline
    // hg_wrect must leave when its corners are the viewport's own.
    Pixels border;
    for (auto xy : box(VL, VT, VR, VB))
        if (xy.first == VL || xy.first == VR || xy.second == VT || xy.second == VB) border.insert(xy);
    // clang-format off
    const Shape cases[] = {
        // One column and one row more than the corners enclose.
        {"fill_box 0..3", [] { hg_wfill_box(0, 0, 3, 3, C); }, box(VL, VT, VL + 4, VT + 4)},
        {"fill_box reversed", [] { hg_wfill_box(3, 3, 0, 0, C); }, box(VL, VT, VL + 4, VT + 4)},
        {"fill_box across every edge", [] { hg_wfill_box(-5, -5, VW + 5, VH + 5, C); },
         box(VL, VT, VR, VB)},
        {"rect on the viewport's border", [] { hg_wrect(0, 0, VW, VH, C); }, border},
        {"rect around the viewport: every edge outside", [] { hg_wrect(-3, -3, VW + 3, VH + 3, C); },
         {}},
    };
    // clang-format on
    for (const Shape &c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        c.draw();
        EXPECT_EQ(drawn(), c.expect);
    }
}

// Corners 0 and 9 fill window columns and rows 0 to 10, page 1 to 11. The viewport set here
// replaces the fixture's and has 22 columns and 14 rows, so no clipping hides the extra column and
// row.
TEST_F(Window, FillBoxOfTenByTenFillsElevenByEleven) {
    viewport(1, 1, 22, 14);
    hg_wfill_box(0, 0, 9, 9, C);
    EXPECT_EQ(drawn(), box(1, 1, 11, 11));
}

#if HGL_EDITION == 2
TEST_F(Window, EdgesAndPanelInTheViewport) {
    // The high byte of the last argument colours the top and left edges, the low byte the bottom
    // and right ones. The top right and bottom left corners, which two edges share, show the
    // top-left colour.
    hg_wpanel(1, 1, 6, 5, 'f', 'b' | 't' << 8);
    EXPECT_EQ(picture(VL, VT, VL + 7, VT + 6), rows({
                                                   "........",
                                                   ".tttttt.",
                                                   ".tffffb.",
                                                   ".tffffb.",
                                                   ".tffffb.",
                                                   ".tbbbbb.",
                                                   "........",
                                               }));
    // Clipped like the other window primitives: a panel hanging over the
    // top-left corner keeps only its inside part.
    clear();
    // The picture starts at window (-3, -3), so window (0, 0) is its fourth column and fourth row.
    // The top and left edges lie at -2 and vanish, while the right edge at column 3 and the bottom
    // edge at row 2 stay.
    hg_wpanel(-2, -2, 3, 2, 'f', 'b' | 't' << 8);
    EXPECT_EQ(picture(VL - 3, VT - 3, VL + 4, VT + 3), rows({
                                                           "........",
                                                           "........",
                                                           "........",
                                                           "...fffb.",
                                                           "...fffb.",
                                                           "...bbbb.",
                                                           "........",
                                                       }));
    clear();
    hg_wedges_top_left(2, 2, 5, 4, C);
    EXPECT_EQ(drawn(), (Pixels{{VL + 2, VT + 2},
                               {VL + 3, VT + 2},
                               {VL + 4, VT + 2},
                               {VL + 5, VT + 2},
                               {VL + 2, VT + 3},
                               {VL + 2, VT + 4}}));
    clear();
    // Both edge calls include the two shared corners, here window (5, 2) and (2, 4), so when both
    // are drawn the later one decides their colour.
    hg_wedges_bottom_right(2, 2, 5, 4, C);
    EXPECT_EQ(drawn(), (Pixels{{VL + 5, VT + 2},
                               {VL + 5, VT + 3},
                               {VL + 5, VT + 4},
                               {VL + 2, VT + 4},
                               {VL + 3, VT + 4},
                               {VL + 4, VT + 4}}));
}
#endif

}  // namespace
