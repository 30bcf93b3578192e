// A 640 x 480 mode on the virtual PC with a patterned page, for the window,
// message box and scroll tests. The pattern gives neighbouring pixels
// different colours, so a pixel put back in the wrong place shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/windows.h"
#include "tests/text/ink_font.h"
#include "tests/video/machine_fixture.h"

namespace test {

// The viewport with what the viewport stack keeps of it.
struct Viewport {
    int left, top, right, bottom, fill, pen_x, pen_y;
    bool operator==(const Viewport &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const Viewport &v) {
    return os << "(" << v.left << ", " << v.top << ", " << v.right << ", " << v.bottom << ") fill " << v.fill
              << " pen " << v.pen_x << ", " << v.pen_y;
}

class WindowTest : public MachineTest {
protected:
    static constexpr int W = 640, H = 480;
    InkFont font{InkFont::Solid};

    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_EQ(hg_init(1), 0);
        hgl::viewport_stack = {};
        paint();
    }
    void TearDown() override {
        hgl::viewport_stack = {};
        hgl::allocate_block = std::malloc;
        MachineTest::TearDown();
    }

    static uint8_t pattern(int x, int y) { return uint8_t(32 + (x * 7 + y * 13) % 211); }

    void paint() {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) at(x, y) = pattern(x, y);
    }

    uint8_t &at(int x, int y) { return hgl::screen.frame_buffer[y * hgl::screen.line_stride + x]; }

    // Everything mapped, page and the video memory after it.
    std::vector<uint8_t> mapped() const {
        return {hgl::screen.frame_buffer, hgl::screen.frame_buffer + hgl::screen.frame_buffer_size};
    }

    // Mapped bytes that differ from before.
    static long changed(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after) {
        long n = 0;
        for (size_t i = 0; i < before.size(); ++i) n += before[i] != after[i];
        return n;
    }

    static Viewport viewport() {
        const hgl::ScreenContext &s = hgl::screen;
        return {s.viewport_left, s.viewport_top, s.viewport_right, s.viewport_bottom,
                s.viewport_fill, s.pen_x,        s.pen_y};
    }

    static void *no_memory(size_t) { return nullptr; }
};

}  // namespace test
