// No drawing call takes memory from the heap: a primitive may be called
// from anywhere (a hotkey handler, a loop drawing thousands of shapes) and
// has no way to report a failed allocation. This program replaces the
// global operator new with one that counts, and draws every primitive, on
// the page, far off it and wrapping through the mapping, while counting.
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include "canvas.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void *operator new(std::size_t n) {
    ++allocations;
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) { return operator new(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

using test::Canvas;

constexpr int C = '#';

void draw_everything() {
    const int M = 1 << 20;
    for (int x : {2, -M, INT_MIN, INT_MAX - 40}) {
        const int y = x / 2;
        hg_pixel(x, y, C);
        hg_hline(x, y, 17, C), hg_vline(x, y, 9, C), hg_vline(x, INT_MIN, INT_MAX, C);
        hg_line(x, y, 20, 13, C), hg_line(x, ~y, x + 3, y, C);
        hg_rect(x, y, 20, 13, C), hg_fill_rect(x, y, 9, 5, C), hg_fill_box(x, y, ~x, ~y, C);
        hg_fill_area(x, y, 20, 13, C), hg_panel(x, y, 20, 13, C, C);
        hg_edges_top_left(x, y, 20, 13, C), hg_edges_bottom_right(x, y, 20, 13, C);
        for (int kind = 0; kind <= 2; ++kind) {
            hg_bevel_box(kind, 2, 2, 20, 13, 3, C, C);  // on the page
            hg_bevel_box(kind, x, y, 20, 13, 50, C, C);
            hg_bevel_box(kind, ~x / 2, y, x / 2, ~y, INT_MAX, C, C);  // far larger than the mapping
        }
        hg_ellipse(x, 8, 6, 5, C), hg_fill_ellipse(x, 8, M / 64, 5, C), hg_fill_circle(x, y, 40, C);
        hg_ellipse_points(x, y, 3, 3, C);
        hg_label16(x, y, "ab");
        hg_wpixel(x, y, C), hg_whline(x, y, 17, C), hg_wvline(x, y, 9, C);
        hg_wline(x, y, 20, 13, C), hg_wrect(x, y, 20, 13, C), hg_wfill_rect(x, y, 9, 5, C);
        hg_wfill_box(x, y, 20, 13, C), hg_wellipse(x, 8, 6, 5, C), hg_wfill_ellipse(x, 8, 6, 5, C);
        hg_wellipse_points(x, y, 3, 3, C);
    }
}

using Allocation = Canvas;

TEST_F(Allocation, NoDrawingCallTakesHeapMemory) {
    for (int stride : {STRIDE, 1, 0, -STRIDE, 1 << 20}) {
        hgl::screen.line_stride = stride;
        for (auto v : {std::array{0, 0, 23, 15}, std::array{-100, -50, 1 << 30, 1 << 30}}) {
            viewport(v[0], v[1], v[2], v[3]);
            const long before = allocations;
            draw_everything();
            EXPECT_EQ(allocations - before, 0)
                << "stride " << stride << ", viewport " << v[0] << ", " << v[1];
        }
    }
}

}  // namespace
