// What the fuzz harnesses found that is not yet mended, each as the
// smallest case that shows it: a test of its own program, so that one that
// ends the program under the sanitizers leaves the others to report. Each
// moves to findings_test.cpp when its fault is fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/windows.h"
#include "pc/pc.h"

namespace {

// A character drawn at the right end of the int range: the pen's advance
// overflowed and wrapped to the far left.
TEST(OpenFindings, ThePenDoesNotWrapAtTheEndOfTheIntRange) {
    hgl::screen = hgl::ScreenContext{};
    hg_putascii16(INT_MAX - 1, 0, 'A');
    EXPECT_GE(hgl::screen.pen_x, INT_MAX - 1);
    hg_putascii24(INT_MAX - 5, 0, 'A');
    EXPECT_GE(hgl::screen.pen_x, INT_MAX - 5);
    uint16_t code = 0x8861;
    hg_putch24(INT_MAX - 20, 0, &code);
    EXPECT_GE(hgl::screen.pen_x, INT_MAX - 20);
    hgl::screen = hgl::ScreenContext{};
}

// Corners at the far ends of the int range: the product of the two sides
// overflowed 64 bits (and wrapped to 0) before it was saturated.
TEST(OpenFindings, BlockSizeOfTheWholeIntRange) {
    EXPECT_EQ(hg_block_size(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(hg_block_size(INT_MAX, INT_MAX, INT_MIN, INT_MIN), INT_MAX);
    EXPECT_EQ(hg_block_size(0, 0, 9, 9), 100);
}

// A viewport far larger than the page: its scroll asked for a block of the
// whole viewport (gigabytes), and without it ended the program, though
// only what lies in the frame buffer can move.
TEST(OpenFindings, ScrollingAHugeViewportAsksForNoMoreThanThePicture) {
    pc::Config config;
    config.vram_kb = 1024;
    pc::Machine machine(config);
    machine.attach();
    hgl::screen = hgl::ScreenContext{};
    ASSERT_EQ(hg_init(1), 0);
    static size_t largest;
    largest = 0;
    hgl::allocate_block = [](size_t bytes) -> void * {
        largest = std::max(largest, bytes);
        return bytes <= (64u << 20) ? std::malloc(bytes) : nullptr;
    };
    hg_set_viewport(-(1 << 30), -(1 << 30), 1 << 30, 1 << 30);
    EXPECT_NO_THROW(hg_scroll_viewport(0, 0, INT_MAX, INT_MAX, 3, HG_KEY_DOWN));
    EXPECT_LE(largest, hgl::screen.frame_buffer_size);
    hgl::allocate_block = std::malloc;
    hgl::screen = hgl::ScreenContext{};
}

}  // namespace
