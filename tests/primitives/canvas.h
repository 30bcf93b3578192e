// A small page on the virtual PC's video memory, for pixel-exact checks.
//
// The page is W x H pixels with lines STRIDE bytes apart, so every line has
// bytes past the page's right edge; the mapping covers EXTRA more lines
// below the page, which the page primitives may reach and the filled shapes
// may not; around the mapping lie canary bytes that nothing may touch.
//
// Colours in the tests are printable characters, so that picture() shows
// what was drawn with which colour ('.' for untouched).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "pc/pc.h"

namespace test {

// Written bytes as (x, y) in the mapping, x from 0 to the stride - 1.
using Pixels = std::set<std::pair<int, int>>;

inline Pixels box(int x0, int y0, int x1, int y1) {  // inclusive
    Pixels p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.insert({x, y});
    return p;
}

inline pc::Config small_card() {
    pc::Config c;
    c.vram_kb = 1024;
    return c;
}

class Canvas : public ::testing::Test {
protected:
    static constexpr int W = 24, H = 16, STRIDE = 32, EXTRA = 2;
    static constexpr size_t MAPPED = size_t(STRIDE) * (H + EXTRA);
    static constexpr size_t GUARD = 4096;
    static constexpr uint8_t CANARY = 0xA5;

    pc::Machine machine{small_card()};

    void SetUp() override {
        machine.attach();
        hgl::screen = hgl::ScreenContext{};
        std::fill(machine.vram(), machine.vram() + 2 * GUARD + MAPPED, CANARY);
        std::fill(fb(), fb() + MAPPED, 0);
        hgl::screen.frame_buffer = fb();
        hgl::screen.frame_buffer_size = MAPPED;
        hgl::screen.line_stride = STRIDE;
        hgl::screen.screen_width = W;
        hgl::screen.screen_height = H;
    }
    void TearDown() override {
        EXPECT_TRUE(canaries_intact()) << "a byte outside the mapping was written";
        hgl::screen = hgl::ScreenContext{};
    }

    uint8_t *fb() { return machine.vram() + GUARD; }

    bool canaries_intact() {
        const uint8_t *v = machine.vram();
        return std::all_of(v, v + GUARD, [](uint8_t b) { return b == CANARY; }) &&
               std::all_of(v + GUARD + MAPPED, v + 2 * GUARD + MAPPED, [](uint8_t b) { return b == CANARY; });
    }

    void clear() { std::fill(fb(), fb() + MAPPED, 0); }

    // The viewport, inclusive page corners.
    void viewport(int left, int top, int right, int bottom) {
        hgl::screen.viewport_left = left, hgl::screen.viewport_top = top;
        hgl::screen.viewport_right = right, hgl::screen.viewport_bottom = bottom;
    }

    uint8_t at(int x, int y) { return fb()[y * STRIDE + x]; }

    // Lines y0..y1 and columns x0..x1 of the mapping (inclusive), one text
    // line per row.
    std::string picture(int x0, int y0, int x1, int y1) {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) s += at(x, y) ? char(at(x, y)) : '.';
            s += '\n';
        }
        return s;
    }

    Pixels drawn() {
        Pixels p;
        for (size_t i = 0; i < MAPPED; ++i)
            if (fb()[i]) p.insert({int(i % STRIDE), int(i / STRIDE)});
        return p;
    }
};

// Pictures in the tests are written as lines joined by '\n'.
inline std::string rows(std::initializer_list<const char *> lines) {
    std::string s;
    for (const char *l : lines) s += std::string(l) + '\n';
    return s;
}

}  // namespace test
