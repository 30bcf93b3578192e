// Scrolling, against a model of where every pixel of the region ends up
// after the last step; and the out-of-memory exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/windows/window_fixture.h"

namespace {

using hgl::screen;

constexpr int UP = HG_KEY_UP, DOWN = HG_KEY_DOWN, LEFT = HG_KEY_LEFT, RIGHT = HG_KEY_RIGHT;
constexpr uint8_t FILL = 5;

class Scroll : public test::WindowTest {
protected:
    // The page after scrolling the clipped region [x1, x2) x [y1, y2)
    // (page coordinates) by `steps` towards `direction`: the pattern
    // shifted by the last step, fill behind it, everything else untouched.
    static std::vector<uint8_t> model(int x1, int y1, int x2, int y2, int steps, int direction) {
        std::vector<uint8_t> page(size_t(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) page[size_t(y) * W + x] = pattern(x, y);
        if (steps < 1) return page;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                int sx = x, sy = y;
                switch (direction) {
                case UP: sy = y + steps; break;
                case DOWN: sy = y - steps; break;
                case LEFT: sx = x + steps; break;
                case RIGHT: sx = x - steps; break;
                }
                const bool inside = sx >= x1 && sx < x2 && sy >= y1 && sy < y2;
                page[size_t(y) * W + x] = inside ? pattern(sx, sy) : FILL;
            }
        return page;
    }

    std::vector<uint8_t> page() {
        std::vector<uint8_t> p(size_t(W) * H);
        for (int y = 0; y < H; ++y) std::copy_n(&at(0, y), W, &p[size_t(y) * W]);
        return p;
    }

    ::testing::AssertionResult same(const std::vector<uint8_t> &want) {
        const std::vector<uint8_t> got = page();
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i])
                return ::testing::AssertionFailure()
                       << "first difference at (" << i % W << ", " << i / W << "): " << int(got[i])
                       << " instead of " << int(want[i]);
        return ::testing::AssertionSuccess();
    }
};

struct Case {
    int x1, y1, x2, y2, steps, direction;
    int cx1, cy1, cx2, cy2;  // the region clipped, page coordinates
};

TEST_F(Scroll, ScreenRegionsInEveryDirection) {
    hg_set_screen_colour(FILL << 8);
    const Case cases[] = {
        {0, 0, W, H, 30, UP, 0, 0, W, H},  // the whole page up by 30
        {0, 0, W, H, 30, DOWN, 0, 0, W, H},
        {0, 0, W, H, 30, LEFT, 0, 0, W, H},
        {0, 0, W, H, 30, RIGHT, 0, 0, W, H},
        {100, 50, 200, 90, 1, UP, 100, 50, 200, 90},
        {100, 50, 200, 90, 39, DOWN, 100, 50, 200, 90},  // one row of the image left
        {100, 50, 200, 90, 40, DOWN, 100, 50, 200, 90},  // all fill from here on
        {100, 50, 200, 90, 1000, LEFT, 100, 50, 200, 90},
        {100, 50, 200, 90, 99, RIGHT, 100, 50, 200, 90},
        {-50, -20, 100, 60, 7, RIGHT, 0, 0, 100, 60},  // clipped to the page
        {600, 400, 900, 900, 7, UP, 600, 400, W, H},
        {100, 50, 200, 90, 0, UP, 100, 50, 200, 90},  // no steps: nothing
        {100, 50, 200, 90, -3, UP, 100, 50, 200, 90},
        {100, 50, 200, 90, 5, 0x141, 100, 50, 200, 90},  // not an arrow: unshifted
        {200, 50, 100, 90, 5, UP, 0, 0, 0, 0},           // reversed corners: empty
        {700, 50, 800, 90, 5, UP, 0, 0, 0, 0},           // off the page
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.steps) +
                     " steps towards " + std::to_string(c.direction));
        paint();
        hg_scroll_screen(c.x1, c.y1, c.x2, c.y2, c.steps, c.direction);
        EXPECT_TRUE(same(model(c.cx1, c.cy1, c.cx2, c.cy2, c.steps, c.direction)));
    }
}

TEST_F(Scroll, ViewportRegionsAreClippedToTheViewportAndFillWithItsColour) {
    hg_set_screen_colour(0x2A00);
    hg_set_viewport(100, 100, 299, 199);  // inclusive
    screen.viewport_fill = FILL;
    const Case cases[] = {
        {0, 0, 200, 100, 10, UP, 100, 100, 300, 200},        // the whole viewport
        {-50, -50, 500, 500, 10, LEFT, 100, 100, 300, 200},  // larger than the viewport
        {150, 50, 400, 80, 60, RIGHT, 250, 150, 300, 180},   // reaching past its right edge
        {10, 10, 20, 20, 3, DOWN, 110, 110, 120, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " towards " +
                     std::to_string(c.direction));
        paint();
        hg_scroll_viewport(c.x1, c.y1, c.x2, c.y2, c.steps, c.direction);
        EXPECT_TRUE(same(model(c.cx1, c.cy1, c.cx2, c.cy2, c.steps, c.direction)));
    }
}

TEST_F(Scroll, WithoutMemoryTheProgramEndsInTextMode) {
    hgl::allocate_block = no_memory;
    try {
        hg_scroll_screen(0, 0, W, H, 1, UP);
        FAIL() << "the scroll returned";
    } catch (const pc::Exit &e) {
        EXPECT_EQ(e.status, -1);
    }
    EXPECT_FALSE(machine->display().graphics);
    EXPECT_EQ(machine->console(), "Error allocated memroy!!!\n");
}

TEST_F(Scroll, NothingToScrollTakesNoMemory) {
    hgl::allocate_block = no_memory;
    hg_scroll_screen(0, 0, W, H, 0, UP);
    hg_scroll_screen(10, 10, 10, 100, 5, UP);
    EXPECT_TRUE(machine->display().graphics);
}

}  // namespace
