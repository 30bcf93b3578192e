// What the fuzz harnesses found, each as the smallest case that shows it.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/input/editor.h"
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
    for (const std::array<int, 4> &c :
         {std::array<int, 4>{100, 100, 200, 94},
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

namespace {

// A null text is the empty text in every call that takes one: each draws,
// returns and leaves the page as it does for "".
TEST(Findings, NullTextIsEmptyText) {
    pc::Config config;
    config.vram_kb = 1024;
    pc::Machine machine(config);
    machine.attach();
    hgl::screen = hgl::ScreenContext{};
    ASSERT_EQ(hg_init(1), 0);
    hg_set_viewport(100, 100, 300, 200);
    const auto page = [] {
        const hgl::ScreenContext &s = hgl::screen;
        return std::vector<uint8_t>(s.frame_buffer, s.frame_buffer + size_t(s.line_stride) * s.screen_height);
    };
    using Call = std::function<int(const char *)>;
    // clang-format off
    const std::pair<const char *, Call> calls[] = {
        {"puts16", [](const char *t) { return hg_puts16(5, 5, t), 0; }},
        {"puts16_here", [](const char *t) { return hg_puts16_here(t), hgl::screen.pen_x; }},
        {"puts24_ca", [](const char *t) { return hg_puts24_ca(5, 5, t, 0x0102, ATTR_REVERSE), 0; }},
        {"wputs16_c", [](const char *t) { return hg_wputs16_c(5, 5, t, 0x0102), 0; }},
        {"wputs24_here", [](const char *t) { return hg_wputs24_here(t), hgl::screen.pen_x; }},
        {"printf16 format", [](const char *t) { return hg_printf16(5, 5, t, 7), 0; }},
        {"printf24_ca format", [](const char *t) { return hg_printf24_ca(5, 5, 0x0102, 1, t, 7), 0; }},
        {"wprintf16_a format", [](const char *t) { return hg_wprintf16_a(5, 5, 1, t, 7), 0; }},
        {"wprintf24 format", [](const char *t) { return hg_wprintf24(5, 5, t, 7), 0; }},
        {"bigputs16_a", [](const char *t) { return hg_bigputs16_a(5, 5, t, 1, ENLARGE_BOTH), 0; }},
        {"bigputs24_here", [](const char *t) { return hg_bigputs24_here(t, ENLARGE_WIDE), 0; }},
        {"wbigputs24_c", [](const char *t) { return hg_wbigputs24_c(5, 5, t, 0x0102, ENLARGE_TALL), 0; }},
        {"label16", [](const char *t) { return hg_label16(5, 5, t), 0; }},
        {"label24", [](const char *t) { return hg_label24(5, 5, t), 0; }},
        {"message_box", [&](const char *t) { return machine.push_key(0x39, ' '), hg_message_box(t, 15, 3); }},
        {"window title", [](const char *t) {
             hg_window w{};
             hg_define_window(t, 10, 10, 200, 200, 19, 0x0701, 0x080F, 7, 3, 1, 1, &w);
             const int rc = hg_open_window(&w);
             if (rc == 0) hg_close_window(&w);
             return rc;
         }},
        {"utf8_to_johab", [](const char *t) { char out[4] = "xyz"; return int(hg_utf8_to_johab(t, out, 4, nullptr)) + out[0]; }},
        {"johab_to_utf8", [](const char *t) { char out[4] = "xyz"; return int(hg_johab_to_utf8(t, out, 4, nullptr)) + out[0]; }},
        {"load_palette", [](const char *t) { uint8_t p[768] = {}; return hg_load_palette(t, p); }},
        {"load_palette6", [](const char *t) { uint8_t p[768] = {}; return hg_load_palette6(t, p); }},
        {"load_palette_tail", [](const char *t) { uint8_t p[768] = {}; return hg_load_palette_tail(t, p); }},
        {"byte_kind", [](const char *t) { return hg_byte_kind(t, 0); }},
        {"hanja_dictionary", [](const char *t) { return int(hg_hanja_dictionary(t)); }},
        {"convert_hanja", [](const char *t) { return hg_convert_hanja(const_cast<char *>(t)), hgl::edit.cursor; }},
        {"select_code16 title", [&](const char *t) {
             static const uint16_t list[] = {0xD480};
             machine.push_key(0x1C, 0x0D);
             return hg_select_code16(list, 1, t);
         }},
    };
    // clang-format on
    for (const auto &[what, call] : calls) {
        SCOPED_TRACE(what);
        hg_clear_screen(9);
        hgl::screen.pen_x = hgl::screen.pen_y = 30;
        const int empty_result = call("");
        const std::vector<uint8_t> empty = page();
        hg_clear_screen(9);
        hgl::screen.pen_x = hgl::screen.pen_y = 30;
        EXPECT_EQ(call(nullptr), empty_result);
        EXPECT_TRUE(page() == empty);
    }
    hgl::screen = hgl::ScreenContext{};
}

}  // namespace
