// Screens F to J: random shapes on the page and in a window, page flipping,
// the virtual screen with its scroll view, and palette rotation.
#include <cstdint>
#include <cstring>
#include <utility>

#include "demo/demo.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"

using namespace hgl::literals;

namespace demo {

namespace {

// The six sections of F and G, each a title and one kind of random shape.
enum Shape { Pixels, Lines, Rects, FilledRects, Ellipses, FilledEllipses };
// The order of Shape ties three things together: SECTION_TITLES is indexed by it, the section
// loops cast 0 to 5 into it, and both drawing functions branch on it. A new shape needs a title at
// the same position and a case in each function.
constexpr int SHAPE_COUNT = 6;
const char *const SECTION_TITLES[SHAPE_COUNT] = {
    "점 찍기"_johab,       "선 긋기"_johab,
    "사각형 그리기"_johab, "칠해진 사각형 그리기"_johab,
    "타원 그리기"_johab,   "칠해진 타원 그리기"_johab,
};

// Shapes cycle through colours 1 to 254, then 0.
int next_colour(int &c) { return c = (c + 1) % 255; }

// The result runs from 0 to n - 1 and n must be at least 1, since random_below takes a remainder
// by it.
int r(int n) { return random_below(n); }

// The random numbers of a shape are drawn in the order of its arguments,
// left to right, so the pictures do not depend on the compiler.

void page_shape(Shape s, int c) {
    // mx and my are the last column and row, W and H the counts, so r(W) can reach the right edge
    // while r(mx) stops one column short of it.
    const int mx = hg_max_x(), my = hg_max_y(), W = mx + 1, H = my + 1;
    switch (s) {
    case Pixels: {
        // Declarators in one declaration are evaluated left to right, but the arguments of a call
        // are not ordered. Moving r() into the hg_ call would lose the fixed sequence.
        const int x = r(W), y = r(H);
        hg_pixel(x, y, c);
        break;
    }
    case Lines: {
        const int x1 = r(W), y1 = r(H), x2 = r(W), y2 = r(H);
        hg_line(x1, y1, x2, y2, c);
        break;
    }
    case Rects: {
        // The corners are not sorted: x2 may lie left of x1 and y2 above y1.
        const int x1 = r(mx), y1 = r(my), x2 = r(W), y2 = r(H);
        hg_rect(x1, y1, x2, y2, c);
        break;
    }
    case FilledRects: {
        const int x1 = r(mx), y1 = r(my), x2 = r(W), y2 = r(H);
        hg_fill_box(x1, y1, x2, y2, c);
        break;
    }
    case Ellipses: {
        const int xc = r(W) / 2 + mx / 4, yc = r(H) / 2 + my / 4;
        const int a = r(mx) / 4 + 1, b = r(my) / 4 + 1;
        hg_ellipse(xc, yc, a, b, c);
        break;
    }
    case FilledEllipses: {
        // At 640 x 480 the centre falls in columns 160 to 479 and the half-axis a is 1 to 160, so
        // the ellipse spans at most columns 0 to 639. The + 1 keeps a half-axis from being zero.
        const int xc = r(W) / 2 + W / 4, yc = r(H) / 2 + H / 4;
        const int a = r(mx) / 4 + 1, b = r(my) / 4 + 1;
        hg_fill_ellipse(xc, yc, a, b, c);
        break;
    }
    }
}

// Coordinates count from the viewport's corner, and its size is read anew for each shape, so the
// window must be open before this is called.
void window_shape(Shape s, int c) {
    const int vx = hg_viewport_max_x(), vy = hg_viewport_max_y();
    if (s == Pixels) {
        const int x = r(vx + 1), y = r(vy + 1);
        hg_wpixel(x, y, c);
        return;
    }
    // Pixels and ellipses return early because they draw their numbers differently; the three
    // shapes left share one set of four.
    if (s == Ellipses || s == FilledEllipses) {
        const int xc = r(vx + 1) / 2 + (vx + 1) / 4, yc = r(vy + 1) / 2 + (vy + 1) / 4;
        const int a = r(vx) / 4 + 1, b = r(vy) / 4 + 1;
        (s == Ellipses ? hg_wellipse : hg_wfill_ellipse)(xc, yc, a, b, c);
        return;
    }
    const int x1 = r(vx + 1), y1 = r(vy + 1), x2 = r(vx + 1), y2 = r(vy + 1);
    switch (s) {
    case Lines: hg_wline(x1, y1, x2, y2, c); break;
    case Rects: hg_wrect(x1, y1, x2, y2, c); break;
    // Only FilledRects can arrive here.
    default: hg_wfill_box(x1, y1, x2, y2, c); break;
    }
}

// Concentric ellipses that trade width for height, colour 0 first.
void fan(void (*ellipse)(int, int, int, int, int), int width, int height, int half_span) {
    // The two half-axes add up to half_span in each step. For 640 columns half_span is 319, so off
    // goes 0, 4, up to 316: 80 ellipses in colours 0 to 79, the first 0 by 319 and the last 316 by
    // 3.
    int i = 0;
    for (int off = 0; off < half_span; off += 4, ++i) ellipse(width / 2, height / 2, off, half_span - off, i);
}

// c is the caller's counter, so the next section carries on with the colour after the last one
// used here.
void shapes_until_key(void (*draw)(Shape, int), Shape s, int &c) {
    while (!hg_key_pressed()) draw(s, next_colour(c));
    // Takes the key that ended the loop; left waiting, it would end the next section before its
    // first shape.
    hg_wait_key();
}

void scroll_view(int step_x, int step_y) {
    const int stride = hg_get_line_length();
    // One byte is one pixel, so this is how many lines fit in video memory: 1024 KB at a stride of
    // 1280 gives 819.
    const int lines = hg_display_memory_kb() * 1024 / stride;
    const int mx = hg_max_x(), H = hg_max_y() + 1;
    int x = 0, y = 0;
    for (;;) {
        const int k = hg_read_key(1);
        if (k == 0x1B || k == 0x0D || k == 0x11B) break;
        switch (k) {
        case HG_KEY_LEFT:
            if (x - step_x >= 0) x -= step_x;
            break;
        case HG_KEY_RIGHT:
            // With a stride of 1280 and mx at 639 the limit is 641, so x stops at 640, where the
            // view covers columns 640 to 1279.
            if (x + step_x < stride - mx) x += step_x;
            break;
        case HG_KEY_UP:
            if (y - step_y >= 0) y -= step_y;
            // A remainder smaller than a step is closed at once: from 59 a step of 40 gives 19,
            // which then becomes 0.
            if (y > 0 && y - step_y < 0) y = 0;
            break;
        case HG_KEY_DOWN:
            if (y + step_y < lines - H) y += step_y;
            // The same at the bottom. With 819 lines and 480 visible the last start is 339; from
            // 280 the step gives 320, and as 360 would be too far, y goes on to 339.
            if (y < lines - H && y + step_y > lines - H) y = lines - H;
            break;
        // Continues the outer for loop, so a key that moves nothing does not set the display start
        // again.
        default: continue;
        }
        hg_set_display_start(x, y);
    }
    // Later screens draw from the origin, so the view has to be back there.
    hg_set_display_start(0, 0);
}

// The virtual screen's texts and grid; last_x is where the last line starts.
void virtual_texts_and_grid(int last_x) {
    // sy is the visible height, not the virtual one, so the texts stand around the middle of the
    // first view and can be read before scrolling down.
    const int mx = hg_max_x(), my = hg_max_y(), sy = hg_visible_max_y();
    hg_puts24(mx / 2 - 162, sy / 2, "UP   :   위, DOWN  : 아  래"_johab);
    hg_puts24(mx / 2 - 162, sy / 2 - 40, "LEFT : 왼쪽, RIGHT : 오른쪽"_johab);
    hg_printf24(mx / 2 - 200, sy / 2 + 40, "가시 화면폭 : %d, 가시 화면높이 : %d"_johab,
                hg_visible_max_x() + 1, sy + 1);
    hg_printf24(last_x, sy / 2 + 80, "가상 화면폭 : %d, 가상 화면높이 : %d"_johab, mx + 1, my + 1);
    for (int i = 0; i <= my / 100; ++i) hg_hline(0, 100 * i, mx, 14);
    for (int i = 0; i < mx / 100; ++i) hg_vline(100 * i, 0, my, 3);
}

const char *const BORDER_TEXT = "경계가 깨지는지 알아봅시다abcde....."_johab;

// Colour rotation: red rising, red to green, green to blue, blue falling.
void rainbow(uint8_t *p) {
    // Each component stays within 0 to 63, the six bits of a VGA palette register. The bands meet
    // without a jump: entry 63 is red 63, and so is entry 64. Entries 0 and 255 are both black, so
    // the rotation shows no seam where it wraps.
    for (int i = 0; i < 256; ++i) {
        uint8_t *e = p + 3 * i;
        if (i < 64) {
            e[0] = uint8_t(i), e[1] = 0, e[2] = 0;
        } else if (i < 128) {
            e[0] = uint8_t(127 - i), e[1] = uint8_t(i - 64), e[2] = 0;
        } else if (i < 192) {
            e[0] = 0, e[1] = uint8_t(191 - i), e[2] = uint8_t(i - 128);
        } else {
            e[0] = 0, e[1] = 0, e[2] = uint8_t(255 - i);
        }
    }
}

// Entry 255 moves to 0, every other one up by one.
void rotate(uint8_t *p) {
    uint8_t last[3];
    std::memcpy(last, p + 255 * 3, 3);
    // Source and target overlap by 254 entries, which memmove allows and memcpy does not. Entry
    // 255 is overwritten here, hence the copy taken first.
    std::memmove(p + 3, p, 255 * 3);
    std::memcpy(p, last, 3);
}

}  // namespace

void demo_graphics() {
    seed_from_clock();
    int c = 0;
    for (int s = 0; s < SHAPE_COUNT; ++s) {
        hg_clear_screen(0);
        notice(SECTION_TITLES[s]);
        shapes_until_key(page_shape, Shape(s), c);
    }
    const int W = hg_max_x() + 1, H = hg_max_y() + 1, half = hg_max_x() / 2;
    hg_clear_screen(0);
    fan(hg_ellipse, W, H, half);
    hg_wait_key();
    hg_clear_screen(0);
    fan(hg_fill_ellipse, W, H, half);
    hg_wait_key();
    hg_clear_screen(0);
}

void demo_window_graphics() {
    seed_from_clock();
    hg_window w;
    hg_define_window("윈도우 그래픽 함수 데모"_johab, 0, 0, hg_max_x(), hg_max_y(), 19, 0x0701, 0x180F, 0, 3,
                     0, 0, &w);
    hg_open_window(&w);
    int c = 0;
    for (int s = 0; s < SHAPE_COUNT; ++s) {
        hg_clear_viewport(7);
        notice(SECTION_TITLES[s]);
        shapes_until_key(window_shape, Shape(s), c);
    }
    // Measured while the window is open, so the fans are centred in its viewport and not on the
    // page.
    const int vx = hg_viewport_max_x(), vy = hg_viewport_max_y();
    hg_clear_viewport(7);
    fan(hg_wellipse, vx + 1, vy + 1, vx / 2);
    hg_wait_key();
    hg_clear_viewport(7);
    fan(hg_wfill_ellipse, vx + 1, vy + 1, vx / 2);
    hg_wait_key();
    hg_close_window(&w);
}

void demo_pages() {
    const int n = hg_page_count();
    if (n <= 1) {
        notice("페이지가 하나 밖에 없읍니다."_johab);
        return;
    }
    const int mx = hg_max_x(), my = hg_max_y();
    hg_clear_screen(0);
    hg_set_colour(15);
    int p = 0, x = 0, y = 0;
    int c1 = 14, c2 = 10, c3 = 13, c4 = 9;
    while (!hg_key_pressed()) {
        // Drawing goes to page p while the page shown last is still on display; hg_show_page
        // follows only when the picture is complete and the retrace has come.
        hg_set_draw_page(0, p);
        hg_clear_screen(0);
        hg_printf16(10, 10, "현재 페이지 %2d/%2d"_johab, p + 1, n);
        hg_line(x, 0, mx - x, my, c1);
        hg_line(mx - x, 0, x, my, c2);
        hg_vline(x, 0, my, c1);
        hg_vline(mx - x, 0, my, c2);
        hg_line(0, y, mx, my - y, c3);
        hg_line(0, my - y, mx, y, c4);
        hg_hline(0, y, mx, c3);
        hg_hline(0, my - y, mx, c4);
        hg_rect(0, 0, mx, my, 15);
        hg_wait_retrace();
        hg_show_page(0, p);
        // At the far edge the two mirrored lines have changed places. Restarting at 0 with their
        // colours swapped puts each colour where it already was, so the movement seems to go on.
        if ((x += 2) >= mx) x = 0, std::swap(c1, c2);
        if ((y += 2) >= my) y = 0, std::swap(c3, c4);
        if (++p == n) p = 0;
    }
    // Both the drawing page and the shown page return to 0, or the menu could be drawn where
    // nobody sees it.
    hg_set_draw_page(0, 0);
    hg_show_page(0, 0);
    hg_restore_colour();
    // The key that stopped the flipping is the menu's next choice.
}

void demo_virtual_screen() {
    hg_set_line_length(1280);
    hg_enter_virtual();
    hg_clear_screen(0x97);
    hg_set_colour(0x070E);
    int mx = hg_max_x();
    virtual_texts_and_grid(mx / 2 - 200);
    // The starts run from -255 to -1 in steps of 2, so the left edge cuts the text at a different
    // place on each line.
    for (int k = 0; k <= 127; ++k) hg_puts24(-255 + 2 * k, 24 * k, BORDER_TEXT);
    // The right edge in the same way: 120 lines, starting at mx - 124 and moving left by 3 down to
    // mx - 481.
    for (int k = 0; mx - 124 - 3 * k >= mx - 482; ++k) hg_puts24(mx - 124 - 3 * k, 24 * k, BORDER_TEXT);
    hg_leave_virtual();
    scroll_view(40, 40);

    hg_enter_virtual();
    hg_clear_screen(0x97);
    mx = hg_max_x();
    virtual_texts_and_grid((mx + 1) / 2 - 200);
    for (int k = 0; k <= 127; ++k) hg_puts16(-255 + 2 * k, 16 * k, BORDER_TEXT);
    for (int k = 0; mx - 25 - 2 * k >= mx - 290; ++k) hg_puts16(mx - 25 - 2 * k, 16 * k, BORDER_TEXT);
    hg_leave_virtual();
    scroll_view(40, 40);
    hg_set_line_length(hg_visible_max_x() + 1);
    hg_restore_colour();
}

void demo_palette() {
    uint8_t saved[768], p[768];
    hg_get_palette(saved);
    // Hides the drawing until the loop sets the first rotated palette. The palette must be saved
    // before this.
    hg_black_palette();
    const int mx = hg_max_x(), my = hg_max_y();
    for (int row = 0; row <= my / 2; ++row) {
        hg_hline(0, row, mx, row % 256);
        hg_hline(0, my - row, mx, row % 256);
    }
    const int qx = mx / 2, qy = my / 2, dx = mx / 4, dy = my / 4;
    int n = 1;
    // Largest radius first, so each smaller circle leaves a ring of the one before. n rises while
    // radius falls, so under rotation the rings coloured by n move inward and those coloured by
    // radius move outward.
    for (int radius = my / 4 - 1; radius >= 1; --radius) {
        hg_fill_circle(qx - dx, qy - dy, radius, radius + 64);
        hg_fill_circle(qx + dx, qy - dy, radius, n++);
        hg_fill_circle(qx - dx, qy + dy, radius, n + 64);
        hg_fill_circle(qx + dx, qy + dy, radius, radius);
    }
    rainbow(p);
    while (!hg_key_pressed()) {
        rotate(p);
        hg_set_palette(p);
    }
    // Cleared before the palette returns, so the picture does not flash up in the ordinary
    // colours.
    hg_clear_screen(0);
    hg_set_palette(saved);
    hg_wait_key();
}

}  // namespace demo
