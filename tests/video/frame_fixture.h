// A small frame buffer in host memory, with canary bytes around the mapped
// part, standing in for a mapped mode; the screen context points at it.
// Tests of clipping need no machine, only the context.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/backends.h"

namespace test {

constexpr uint8_t CANARY = 0xEE;
constexpr uint8_t PAPER = 0x11;
constexpr size_t GUARD = 256;

struct Frame {
    std::vector<uint8_t> bytes;  // GUARD, mapped, GUARD
    size_t mapped;

    // A page of width x height with rows `stride` bytes apart, of which
    // the first `mapped` bytes are mapped.
    Frame(int width, int height, int stride, size_t mapped_size) : mapped(mapped_size) {
        bytes.assign(GUARD + mapped + GUARD, CANARY);
        std::fill(bytes.begin() + GUARD, bytes.begin() + long(GUARD + mapped), PAPER);
        hgl::screen.frame_buffer = bytes.data() + GUARD;
        hgl::screen.frame_buffer_size = mapped;
        hgl::screen.line_stride = stride;
        hgl::screen.screen_width = width;
        hgl::screen.screen_height = height;
        hgl::screen.page_origin_x = hgl::screen.page_origin_y = 0;
        hg_set_transparent(0);
    }
    ~Frame() {
        hgl::screen.frame_buffer = nullptr;
        hgl::screen.frame_buffer_size = 0;
    }

    uint8_t *mapped_bytes() { return bytes.data() + GUARD; }

    // The page's pixels without the margins of its rows (origin 0, 0).
    std::vector<uint8_t> page() const {
        std::vector<uint8_t> p;
        for (int y = 0; y < hgl::screen.screen_height; ++y)
            for (int x = 0; x < hgl::screen.screen_width; ++x)
                p.push_back(bytes[GUARD + size_t(y * hgl::screen.line_stride + x)]);
        return p;
    }

    // Every byte outside the mapping still holds its canary.
    ::testing::AssertionResult guards_intact() const {
        for (size_t i = 0; i < bytes.size(); ++i) {
            bool outside = i < GUARD || i >= GUARD + mapped;
            if (outside && bytes[i] != CANARY)
                return ::testing::AssertionFailure()
                       << "byte " << (long(i) - long(GUARD)) << " outside the mapping was written";
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace test
