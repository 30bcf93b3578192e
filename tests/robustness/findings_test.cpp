// What the fuzz harnesses found, each as the smallest case that shows it.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "hgl/core/context.h"
#include "hgl/text/windows.h"
#include "hgl/hgl.h"
#include "pc/pc.h"

namespace {

// Percentages of any int: the product of a component and the percentage
// overflowed an int.
TEST(Findings, PaletteScaleTakesAnyPercentage) {
    std::array<uint8_t, 768> source, out;
    source.fill(63);
    hg_palette_scale(source.data(), out.data(), INT_MAX, INT_MIN, -1582276097);
    EXPECT_EQ(out[0], uint8_t(int64_t(63) * INT_MAX / 100));
    EXPECT_EQ(out[1], uint8_t(int64_t(63) * INT_MIN / 100));
    EXPECT_EQ(out[2], uint8_t(int64_t(63) * -1582276097 / 100));
    hg_palette_scale(source.data(), out.data(), 50, 100, 0);
    EXPECT_EQ(out[0], 31);
    EXPECT_EQ(out[1], 63);
    EXPECT_EQ(out[2], 0);
}

// A text that ends on a first byte: the walk took the zero after it for
// the second byte and went on reading past the end of the text.
TEST(Findings, ByteKindStopsAtTheEndAfterALeadByte) {
    const char text[] = "\x88\0\x88\x61";  // the text is "\x88"; what follows is not it
    EXPECT_EQ(hg_byte_kind(text, 0), 1);
    EXPECT_EQ(hg_byte_kind(text, 1), 2);  // the zero, as the missing second byte
    EXPECT_EQ(hg_byte_kind(text, 2), 0);
    EXPECT_EQ(hg_byte_kind(text, 3), 0);
}

// A negative title height lets a window through whose bottom is above its
// top; the size of its background block came out negative and was asked of
// the allocator as a huge one.
TEST(Findings, AnUpsideDownWindowAsksForNoHugeBlock) {
    static int calls;
    static size_t largest;
    calls = 0, largest = 0;
    hgl::allocate_block = [](size_t bytes) -> void * {
        ++calls, largest = std::max(largest, bytes);
        return std::malloc(bytes);
    };
    // Upside down, and corners so far apart that the block's size
    // overflowed even in 64 bits.
    for (const std::array<int, 4> &c : {std::array<int, 4>{100, 100, 200, 94},
                                        std::array<int, 4>{-1073741824, -1073741824, INT_MAX - 1, INT_MAX - 1}}) {
        hg_window w{};
        hg_define_window("", c[0], c[1], c[2], c[3], -2, 0x0F07, 0x0F08, 7, 2, 0, 1, &w);
        w.saved = nullptr;
        const int rc = hg_open_window(&w);
        EXPECT_LE(largest, size_t(INT32_MAX));
        if (rc == 0) hg_close_window(&w);
        EXPECT_EQ(w.saved, nullptr);
    }
    hgl::allocate_block = std::malloc;
}

// A character drawn at the right end of the int range: the pen's advance
// overflowed and wrapped to the far left.
TEST(Findings, ThePenDoesNotWrapAtTheEndOfTheIntRange) {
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
TEST(Findings, BlockSizeOfTheWholeIntRange) {
    EXPECT_EQ(hg_block_size(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(hg_block_size(INT_MAX, INT_MAX, INT_MIN, INT_MIN), INT_MAX);
    EXPECT_EQ(hg_block_size(0, 0, 9, 9), 100);
}

// A viewport far larger than the page: its scroll asked for a block of the
// whole viewport (gigabytes), and without it ended the program, though
// only what lies in the frame buffer can move.
TEST(Findings, ScrollingAHugeViewportAsksForNoMoreThanThePicture) {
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

namespace {

// A line length of INT_MIN on the virtual screen makes the drawable width
// INT_MIN: the largest coordinate was one less than that, which no int holds.
TEST(Findings, SizeQueriesOfTheSmallestInt) {
    hgl::screen = hgl::ScreenContext{};
    hgl::screen.screen_width = hgl::screen.screen_height = INT_MIN;
    hgl::screen.visible_width = hgl::screen.visible_height = INT_MIN;
    EXPECT_EQ(hg_max_x(), INT_MIN);
    EXPECT_EQ(hg_max_y(), INT_MIN);
    EXPECT_EQ(hg_visible_max_x(), INT_MIN);
    EXPECT_EQ(hg_visible_max_y(), INT_MIN);
    hgl::screen.screen_width = 640;
    EXPECT_EQ(hg_max_x(), 639);
    hgl::screen = hgl::ScreenContext{};
}

}  // namespace
