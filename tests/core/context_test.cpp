// Colour words and their one-level save, the screen colour and the screen
// clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "tests/video/frame_fixture.h"

namespace {

using hgl::screen;

struct Colours {
    int fg, bg, prev_fg, prev_bg;
    bool operator==(const Colours &) const = default;
};

Colours colours() {
    return {screen.fg_colour, screen.bg_colour, screen.prev_fg_colour, screen.prev_bg_colour};
}

TEST(Colour, WordLayout) {
    hg_set_colour(0x970F);
    EXPECT_EQ(hg_get_colour(), 0x970F);
    EXPECT_EQ(screen.fg_colour, 15);
    EXPECT_EQ(screen.bg_colour, 0x97);
}

TEST(Colour, OneLevelSave) {
    struct Case {
        const char *name;
        void (*steps)();
        Colours want;
        // clang-format off
    } const cases[] = {
        {"set, set, restore: the colours before the second set",
         [] { hg_set_colour(0x0102); hg_set_colour(0x0304); hg_restore_colour(); }, {2, 1, 2, 1}},
        {"a second restore changes nothing",
         [] { hg_set_colour(0x0102); hg_set_colour(0x0304); hg_restore_colour(); hg_restore_colour(); }, {2, 1, 2, 1}},
        {"swap leaves the saved colours",
         [] { hg_set_colour(0x0102); hg_set_colour(0x0304); hg_swap_colour(); }, {3, 4, 2, 1}},
        {"swap then restore: back to the last saved, not to before the swap",
         [] { hg_set_colour(0x0102); hg_set_colour(0x0304); hg_swap_colour(); hg_restore_colour(); }, {2, 1, 2, 1}},
#if HGL_EDITION == 1
        {"set_colours sets both levels",
         [] { hg_set_colour(0x0102); hg_set_colours(5, 6); }, {5, 6, 5, 6}},
#endif
    };
    // clang-format on
    for (const Case &c : cases) {
        screen = hgl::ScreenContext{};
        c.steps();
        EXPECT_EQ(colours(), c.want) << c.name;
    }
}

TEST(Colour, ScreenColourTakesHighByte) {
    screen = hgl::ScreenContext{};
    hg_set_screen_colour(0x070F);
    EXPECT_EQ(screen.screen_bg_colour, 7);
    hg_set_screen_colour(0x0900);
    hg_restore_screen_colour();
    EXPECT_EQ(screen.screen_bg_colour, 7);
    EXPECT_EQ(screen.prev_screen_bg_colour, 7);
}

TEST(ClearScreen, FillsDrawingPageWithMarginsUpToMapping) {
    // Two pages of 8 x 4 with 10-byte rows; the second is mapped only up
    // to the middle of its last row.
    test::Frame f(8, 4, 10, 10 * 4 + 10 * 3 + 5);
    hg_set_screen_colour(0x0700);
    hg_clear_screen(screen.screen_bg_colour);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(f.mapped_bytes()[i], 7) << i;
    EXPECT_EQ(f.mapped_bytes()[40], test::PAPER);

    screen.page_origin_y = 4;
    hg_clear_screen(9);
    EXPECT_EQ(f.mapped_bytes()[39], 7);
    for (int i = 40; i < 75; ++i) ASSERT_EQ(f.mapped_bytes()[i], 9) << i;
    EXPECT_TRUE(f.guards_intact());
}

// Before a mode is set nothing is mapped: the page's sizes alone write
// nothing, with no frame buffer and with one of no mapped bytes.
TEST(ClearScreen, NothingBeforeAModeIsSet) {
    screen = hgl::ScreenContext{};
    screen.line_stride = screen.screen_width = 640, screen.screen_height = 480;
    hg_clear_screen(1);
    std::vector<uint8_t> memory(size_t(640) * 480, test::PAPER);
    screen.frame_buffer = memory.data();
    hg_clear_screen(1);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), test::PAPER), long(memory.size()));
    screen = hgl::ScreenContext{};
}

}  // namespace
