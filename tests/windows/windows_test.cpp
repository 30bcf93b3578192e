// Windows: frame geometry, titles and close boxes, saved backgrounds, the
// viewport stack and its limit, the viewport clear and size queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/windows/window_fixture.h"

namespace {

using hgl::screen;
using test::Viewport;

class Windows : public test::WindowTest {
protected:
    // Page pixels as characters: the window colours by name, the page's
    // own pattern as 'p'.
    std::string picture(int x0, int y0, int x1, int y1) {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                switch (at(x, y)) {
                case 0: s += '#'; break;     // outer frame, close box rings
                case 15: s += 'W'; break;    // light edges
                case 26: s += 's'; break;    // the body's shade
                case 29: s += '.'; break;    // body
                case 7: s += '-'; break;     // title bar, close box fill
                case 0x18: s += 'd'; break;  // dark edges
                case 3: s += ' '; break;     // interior
                case 1: s += 't'; break;     // title text
                default: s += 'p'; break;    // the page underneath
                }
            }
            s += '\n';
        }
        return s;
    }
};

std::string rows(std::initializer_list<const char *> lines) {
    std::string s;
    for (const char *l : lines) s += std::string(l) + '\n';
    return s;
}

// L, T, R, B = 10, 10, 60, 50; title bar 8 high; border 3; interior 3.
constexpr int L = 10, T = 10, R = 60, B = 50;

TEST_F(Windows, FrameTitleBarAndInteriorPanel) {
    hg_window w;
    hg_define_window("", L, T, R, B, 8, 0x0701, 0x180F, 3, 3, 0, 0, &w);
    ASSERT_EQ(hg_open_window(&w), 0);
    EXPECT_EQ(picture(L, T, L + 7, T + 16), rows({
                                                "########",  // T: outer frame
                                                "#WWWWWWW",  // light top edge
                                                "#W......",  // body
                                                "#W.WWWWW",  // title bar: raised
                                                "#W.W----",
                                                "#W.W----",
                                                "#W.W----",
                                                "#W.W----",
                                                "#W.W----",
                                                "#W.W----",
                                                "#W.W----",
                                                "#W.W----",  // T + 3 + h: last row of the bar
                                                "#W.Wdddd",  // T + 4 + h: its bottom edge
                                                "#W......",
                                                "#W.ddddd",  // T + h + 2b: interior panel, sunken
                                                "#W.d    ",
                                                "#W.d    ",
                                            }));
    EXPECT_EQ(picture(R - 7, B - 5, R, B), rows({
                                               "    W.s#",  // R - b: the panel's right edge
                                               "    W.s#",
                                               "WWWWW.s#",  // B - b: its bottom edge
                                               "......s#",
                                               "sssssss#",  // the body's shade
                                               "########",
                                           }));
    // The interior, inside the panel's edges, is the viewport.
    EXPECT_EQ(viewport(), (Viewport{L + 4, T + 15, R - 4, B - 4, 3, 0, 0}));
    // The light top edge reaches the right shade column in the second
    // edition only, whose top-left edges are one pixel longer.
    EXPECT_EQ(at(R - 1, T + 1), HGL_EDITION == 2 ? 15 : 26);
}

TEST_F(Windows, TooSmallWindowsAreRefusedUntouched) {
    struct Case {
        int width, height, title_height, result;
    } cases[] = {
        {31, 100, 0, -2},
        {32, 100, 0, 0},  // R - L
        {100, 75, 19, -2},
        {100, 76, 19, 0},  // B - T against 4 x title height
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.height);
        hgl::viewport_stack = {};
        hg_set_viewport(1, 2, 3, 4);
        const Viewport before = viewport();
        const std::vector<uint8_t> page = mapped();
        hg_window w{};
        hg_define_window("", 100, 100, 100 + c.width, 100 + c.height, c.title_height, 0x0701, 0x180F, 3, 3, 0,
                         1, &w);
        ASSERT_EQ(hg_open_window(&w), c.result);
        if (c.result != 0) {
            EXPECT_EQ(changed(page, mapped()), 0);
            EXPECT_EQ(viewport(), before);
            EXPECT_EQ(w.saved, nullptr);
        } else {
            hg_close_window(&w);
        }
    }
}

TEST_F(Windows, ClosingPutsBackTheSavedPageByteForByte) {
    struct Case {
        int left, top, right, bottom, title_height, close_box;
    } cases[] = {
        {100, 100, 300, 200, 19, 1},
        {0, 0, 639, 479, 19, 0},     // the whole page, edges included
        {600, 440, 639, 479, 0, 0},  // the last column and row
        {20, -30, 200, 100, 16, 1},  // reaching above the page
    };
    for (int ui : {1, 0}) {
        screen.ui_text16 = ui;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " ui16 " +
                         std::to_string(ui));
            screen.pen_x = 5, screen.pen_y = 6;
            const Viewport before = viewport();
            const std::vector<uint8_t> page = mapped();
            hg_window w{};
            hg_define_window("Title", c.left, c.top, c.right, c.bottom, c.title_height, 0x0701, 0x180F, 3, 3,
                             c.close_box, 1, &w);
            ASSERT_EQ(hg_open_window(&w), 0);
            EXPECT_NE(w.saved, nullptr);
            EXPECT_GT(changed(page, mapped()), 0);
            hg_close_window(&w);
            EXPECT_EQ(w.saved, nullptr);
            EXPECT_EQ(changed(page, mapped()), 0);
            EXPECT_EQ(viewport(), before);
        }
    }
}

TEST_F(Windows, ClosingWithoutSavedBackgroundClearsExactlyTheWindow) {
    hg_set_screen_colour(0x2A00);
    hg_window w{};
    hg_define_window("", L, T, R, B, 0, 0x0701, 0x180F, 3, 3, 0, 0, &w);
    ASSERT_EQ(hg_open_window(&w), 0);
    hg_close_window(&w);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) {
            const bool inside = x >= L && x <= R && y >= T && y <= B;
            ASSERT_EQ(at(x, y), inside ? 0x2A : pattern(x, y)) << x << ", " << y;
        }
}

TEST_F(Windows, NestedWindowsGiveBackViewportFillAndPen) {
    const Viewport outside = viewport();
    hg_window a{}, b{};
    hg_define_window("", 0, 0, 400, 300, 16, 0x0701, 0x180F, 3, 3, 0, 1, &a);
    hg_define_window("", 100, 100, 300, 250, 16, 0x0701, 0x180F, 5, 4, 0, 1, &b);
    ASSERT_EQ(hg_open_window(&a), 0);
    EXPECT_EQ(screen.viewport_fill, 3);
    screen.pen_x = 40, screen.pen_y = 50;
    const Viewport in_a = viewport();
    ASSERT_EQ(hg_open_window(&b), 0);
    EXPECT_EQ(viewport(), (Viewport{105, 125, 295, 245, 5, 40, 50}));
    screen.pen_x = 1, screen.pen_y = 2;
    hg_close_window(&b);
    EXPECT_EQ(viewport(), in_a);
    hg_close_window(&a);
    EXPECT_EQ(viewport(), outside);
    EXPECT_EQ(hgl::viewport_stack.depth, 0);
}

TEST_F(Windows, PastHundredDeepAWindowOpensInTheViewportAroundIt) {
    std::vector<hg_window> w(hgl::VIEWPORT_STACK_DEPTH + 2);
    std::vector<Viewport> inside;  // the viewport while window i is the innermost
    for (size_t i = 0; i < w.size(); ++i) {
        const int k = int(i);
        hg_define_window("", k, k, k + 100, k + 100, 0, 0x0701, 0x180F, k, 3, 0, 0, &w[i]);
        ASSERT_EQ(hg_open_window(&w[i]), 0) << i;
        inside.push_back(viewport());
    }
    EXPECT_EQ(hgl::viewport_stack.depth, hgl::VIEWPORT_STACK_DEPTH);
    const int last = hgl::VIEWPORT_STACK_DEPTH - 1;
    for (size_t i = last + 1; i < w.size(); ++i) EXPECT_EQ(inside[i], inside[last]);
    // Closing the windows that pushed nothing leaves the hundredth's
    // viewport; each close after that gives back the one before.
    for (size_t i = w.size(); i-- > 1;) {
        hg_close_window(&w[i]);
        EXPECT_EQ(viewport(), inside[std::min<size_t>(i - 1, last)]) << i;
    }
    hg_close_window(&w[0]);
    EXPECT_EQ(viewport(), (Viewport{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hgl::viewport_stack.depth, 0);
}

// A close pops the entry its own open pushed and nothing else: not the
// window around it when the stack was full at the open, nor anything once
// the caller has popped that entry by hand; and start-up empties the stack.
TEST_F(Windows, AClosePopsOnlyWhatItsOpenPushed) {
    const int depth = hgl::VIEWPORT_STACK_DEPTH;
    hg_window full{}, inner{};
    hg_define_window("", 10, 10, 200, 200, 0, 0x0701, 0x180F, 3, 3, 0, 1, &full);
    hg_define_window("", 20, 20, 150, 150, 0, 0x0701, 0x180F, 5, 3, 0, 1, &inner);
    for (int i = 0; i < depth; ++i) ASSERT_EQ(hg_push_viewport(i, i, i + 1, i + 1), 1);
    ASSERT_EQ(hg_open_window(&full), 0);  // pushes nothing
    ASSERT_EQ(hg_pop_viewport(), 1);      // the caller's own
    const Viewport before_inner = viewport();
    ASSERT_EQ(hg_open_window(&inner), 0);
    hg_close_window(&inner);
    EXPECT_EQ(viewport(), before_inner);
    hg_close_window(&full);
    EXPECT_EQ(viewport(), before_inner);
    EXPECT_EQ(hgl::viewport_stack.depth, depth - 1);

    hgl::viewport_stack = {};
    hg_set_viewport(0, 0, 0, 0);
    ASSERT_EQ(hg_open_window(&full), 0);
    const Viewport in_full = viewport();
    ASSERT_EQ(hg_open_window(&inner), 0);
    ASSERT_EQ(hg_pop_viewport(), 1);  // inner's entry, by hand
    hg_close_window(&inner);
    EXPECT_EQ(viewport(), in_full);
    hg_close_window(&full);
    EXPECT_EQ(viewport(), (Viewport{0, 0, 0, 0, 0, 0, 0}));

    // A window left open on a full stack, then a new start.
    for (int i = 0; i < depth; ++i) ASSERT_EQ(hg_push_viewport(i, i, i + 1, i + 1), 1);
    ASSERT_EQ(hg_open_window(&full), 0);
    ASSERT_EQ(hg_init(1), 0);
    EXPECT_EQ(hgl::viewport_stack.depth, 0);
    ASSERT_EQ(hg_open_window(&inner), 0);
    hg_close_window(&inner);
    EXPECT_EQ(viewport(), (Viewport{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hgl::viewport_stack.depth, 0);
    std::free(full.saved);
}

TEST_F(Windows, NoMemoryForTheBackgroundDrawsNothing) {
    hgl::allocate_block = no_memory;
    const Viewport before = viewport();
    const std::vector<uint8_t> page = mapped();
    hg_window w{};
    w.saved = reinterpret_cast<unsigned char *>(&w);
    hg_define_window("", L, T, R, B, 0, 0x0701, 0x180F, 3, 3, 0, 1, &w);
    EXPECT_EQ(hg_open_window(&w), -1);
    EXPECT_EQ(w.saved, nullptr);
    EXPECT_EQ(changed(page, mapped()), 0);
    EXPECT_EQ(viewport(), before);
    EXPECT_EQ(hgl::viewport_stack.depth, 0);
}

// Where the title starts: the leftmost column of title ink (colour 1) on
// the bar's first row, relative to the bar's interior at L + 4. The solid
// font makes the text a bar of ink.
TEST_F(Windows, TitlePlacementFollowsTheUiTextSize) {
    struct Case {
        int ui16, width, length, close_box, tx;
    } cases[] = {
        {1, 200, 4, 0, 80},                                           // (200 - 8) / 2 - 4 x 4
        {1, 201, 4, 0, 80},                                           // the division truncates
        {1, 200, 40, 0, 0},                                           // 96 - 160 < 0
        {1, 200, 40, 1, 22},                                          // right of the close box
        {1, 64, 2, 1, 22},                                            // 20 becomes 22
        {1, 70, 2, 1, 23},                                            // 23 stays
        {0, 200, 4, 0, 72},                                           // (200 - 8) / 2 - 6 x 4
        {0, 200, 40, 0, 0},  {0, 200, 40, 1, 32}, {0, 82, 1, 1, 32},  // 31 becomes 32
        {0, 84, 1, 1, 32},                                            // 32 stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.ui16) + " " + std::to_string(c.width) + " " + std::to_string(c.length) +
                     " " + std::to_string(c.close_box));
        paint();
        c.ui16 ? hg_ui_text16() : hg_ui_text24();
        const std::string title(size_t(c.length), 'x');
        const int h = c.ui16 ? 19 : 27;
        hg_window w{};
        hg_define_window(title.c_str(), 100, 100, 100 + c.width, 300, h, 0x0701, 0x180F, 3, 3, c.close_box, 0,
                         &w);
        ASSERT_EQ(hg_open_window(&w), 0);
        int first = -1;
        for (int x = 100; x <= 100 + c.width && first < 0; ++x)
            if (at(x, 104) == 1) first = x - 104;
        EXPECT_EQ(first, c.tx);
        EXPECT_NE(at(100 + 4 + c.tx, 103), 1);  // nothing above the bar's first row
        hg_close_window(&w);
    }
}

TEST_F(Windows, CloseBoxFollowsTheUiTextSize) {
    // (x, y) relative to the window's top-left corner; bevel colours 0x180F.
    struct Point {
        int x, y, colour;
    };
    struct Case {
        int ui16, h;
        std::vector<Point> points;
        // clang-format off
    } cases[] = {
        {1, 19,
         {{7, 7, 15}, {7, 18, 15}, {23, 7, 0x18}, {23, 19, 0x18},  // outer box, depth 1
          {8, 8, 7}, {10, 10, 0}, {20, 16, 0}, {11, 11, 7}}},      // inner box
        {0, 27,
         {{8, 8, 15}, {32, 26, 0x18}, {9, 9, 7},
          {12, 12, 0}, {13, 13, 0}, {14, 14, 7}, {27, 22, 0}, {26, 21, 0}}},  // inner, depth 2
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ui16);
        screen.ui_text16 = c.ui16;
        hg_window w{};
        hg_define_window("", 100, 100, 300, 300, c.h, 0x0701, 0x180F, 3, 3, 1, 1, &w);
        ASSERT_EQ(hg_open_window(&w), 0);
        for (const Point &p : c.points) EXPECT_EQ(at(100 + p.x, 100 + p.y), p.colour) << p.x << ", " << p.y;
        hg_close_window(&w);
    }
}

TEST_F(Windows, ViewportSizeAndClear) {
    EXPECT_EQ(hg_viewport_max_x(), 0);  // no window
    EXPECT_EQ(hg_viewport_max_y(), 0);
    hg_window w{};
    hg_define_window("", 0, 0, 639, 479, 19, 0x0701, 0x180F, 3, 3, 0, 0, &w);
    ASSERT_EQ(hg_open_window(&w), 0);
    EXPECT_EQ(hg_viewport_max_x(), 631);  // 635 - 4
    EXPECT_EQ(hg_viewport_max_y(), 475 - 26);

    hg_clear_viewport(44);
    for (int y = 20; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inside = x >= 4 && x <= 635 && y >= 26 && y <= 475;
            if (inside)
                ASSERT_EQ(at(x, y), 44) << x << ", " << y;
            else
                ASSERT_NE(at(x, y), 44) << x << ", " << y;
        }
    EXPECT_EQ(at(100, 476), 15);  // the panel's bottom edge stays
    hg_close_window(&w);
}

TEST_F(Windows, ViewportStackRefusesPastItsEnds) {
    EXPECT_EQ(hg_pop_viewport(), 0);
    for (int i = 0; i < hgl::VIEWPORT_STACK_DEPTH; ++i) ASSERT_EQ(hg_push_viewport(i, i, i + 1, i + 1), 1);
    const Viewport top = viewport();
    EXPECT_EQ(hg_push_viewport(7, 7, 8, 8), 0);
    EXPECT_EQ(viewport(), top);
    for (int i = 0; i < hgl::VIEWPORT_STACK_DEPTH; ++i) ASSERT_EQ(hg_pop_viewport(), 1);
    EXPECT_EQ(hg_pop_viewport(), 0);
    EXPECT_EQ(viewport(), (Viewport{0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
