// Whatever the coordinates, page origin, line stride or viewport, no
// primitive writes outside the mapped frame buffer. The small canvas has
// canaries around its mapping; after hg_init the mapping is the virtual
// PC's whole aperture, whose ends AddressSanitizer watches.
#include <climits>
#include <cstring>

#include "canvas.h"
#include "hgl/video/primitives.h"

namespace {

using test::box;
using test::Canvas;

constexpr int C = '#';
constexpr int BIG[] = {INT_MIN, INT_MIN + 1, -100000, -1, 0, 1, 23, 100000, INT_MAX - 1, INT_MAX};

// Every primitive with one hostile value v in every position in turn
// (lines and ellipses with radii kept to what finishes quickly).
void draw_everything(int v) {
    const int s = 3;                            // a small size or position
    const int m = v == INT_MIN ? INT_MAX : -v;  // v's mirror
    hg_pixel(v, s, C), hg_pixel(s, v, C), hg_pixel(v, v, C);
    hg_hline(v, s, s, C), hg_hline(s, v, s, C), hg_hline(s, s, v, C), hg_hline(v, v, v, C);
    hg_vline(v, s, s, C), hg_vline(s, v, s, C), hg_vline(s, s, v, C), hg_vline(v, v, v, C);
    hg_line(v, v, v, v, C), hg_line(v, s, v, s + 9, C), hg_line(s, v, s + 30, v, C);
    hg_line(-100000, -50000, 100000, 70000, C);
    hg_rect(v, s, s, v, C), hg_rect(s, v, v, s, C), hg_rect(v, v, m, m, C),
        hg_rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_fill_rect(v, s, s, s, C), hg_fill_rect(s, v, s, s, C), hg_fill_rect(s, s, v, s, C);
    hg_fill_rect(s, s, s, v, C), hg_fill_rect(v, v, v, v, C);
    hg_fill_box(v, s, m, s, C), hg_fill_box(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_fill_area(v, v, s, s, C), hg_fill_area(INT_MAX, INT_MAX, INT_MIN, INT_MIN, C);
    hg_edges_top_left(v, v, m, m, C), hg_edges_bottom_right(v, v, m, m, C);
    hg_edges_top_left(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_edges_bottom_right(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_panel(v, v, s, s, C, C), hg_panel(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C, C);
    for (int kind = 0; kind <= 2; ++kind) {
        // (A raised box runs one ring per unit of depth until the rings
        // are empty, so hostile corners go with a small depth here.)
        hg_bevel_box(kind, v, v, s, s, 2, C, C);
        hg_bevel_box(kind, s, s, s + 6, s + 4, v, C, C);
        hg_bevel_box(kind, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3, C, C);
        hg_bevel_box(kind, s, s, v, v, 2, C, C);
    }
    hg_ellipse_points(v, v, v, v, C), hg_ellipse_points(s, s, v, v, C);
    hg_ellipse(v, s, 5, 4, C), hg_ellipse(s, v, 5, 4, C), hg_ellipse(s, s, v, 4, C),
        hg_ellipse(s, s, 4, v, C);
    hg_fill_ellipse(v, s, 5, 4, C), hg_fill_ellipse(s, v, 5, 4, C), hg_fill_ellipse(v, v, 7, 7, C);
    hg_fill_circle(v, s, 6, C), hg_fill_circle(s, v, 6, C), hg_fill_circle(v, v, 6, C);

    hg_wpixel(v, s, C), hg_wpixel(s, v, C);
    hg_whline(v, s, s, C), hg_whline(s, v, s, C), hg_whline(s, s, v, C), hg_whline(v, v, v, C);
    hg_wvline(v, s, s, C), hg_wvline(s, v, s, C), hg_wvline(s, s, v, C), hg_wvline(v, v, v, C);
    hg_wline(v, s, v, s + 9, C), hg_wline(s, v, s + 30, v, C);
    hg_wrect(v, v, m, m, C), hg_wrect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_wfill_rect(v, v, v, v, C), hg_wfill_rect(s, s, v, v, C);
    hg_wfill_box(v, v, m, m, C), hg_wfill_box(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_wellipse_points(v, v, v, v, C);
    hg_wellipse(v, s, 5, 4, C), hg_wellipse(s, s, 4, v, C);
    hg_wfill_ellipse(v, s, 5, 4, C), hg_wfill_ellipse(s, v, 5, 4, C);
#if HGL_EDITION == 2
    hg_wedges_top_left(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_wedges_bottom_right(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C);
    hg_wpanel(v, v, m, m, C, C), hg_wpanel(INT_MIN, INT_MIN, INT_MAX, INT_MAX, C, C);
#endif
}

class Mapping : public Canvas {};

TEST_F(Mapping, HostileArgumentsStayInsideTheMapping) {
    viewport(2, 2, 20, 12);
    for (int v : BIG) {
        SCOPED_TRACE(v);
        draw_everything(v);
        ASSERT_TRUE(canaries_intact());
    }
}

TEST_F(Mapping, HostileContextStaysInsideTheMapping) {
    struct Context {
        const char *what;
        int origin_x, origin_y, stride;
        int left, top, right, bottom;
    };
    const Context contexts[] = {
        {"origin far right", INT_MAX, 0, STRIDE, 2, 2, 20, 12},
        {"origin far down", 0, INT_MAX, STRIDE, 2, 2, 20, 12},
        {"origin far up and left", INT_MIN, INT_MIN, STRIDE, 2, 2, 20, 12},
        {"origin one line down", 0, 1, STRIDE, 2, 2, 20, 12},
        {"stride 0", 0, 0, 0, 2, 2, 20, 12},
        {"stride negative", 0, 5, -STRIDE, 2, 2, 20, 12},
        {"stride huge", 0, 0, INT_MAX, 2, 2, 20, 12},
        {"viewport everything", 0, 0, STRIDE, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"viewport inside out", 0, 0, STRIDE, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {"viewport past the mapping", 0, 0, STRIDE, 0, 0, 1000, 1000},
    };
    for (const Context &c : contexts) {
        SCOPED_TRACE(c.what);
        hgl::screen.page_origin_x = c.origin_x, hgl::screen.page_origin_y = c.origin_y;
        hgl::screen.line_stride = c.stride;
        viewport(c.left, c.top, c.right, c.bottom);
        for (int v : {INT_MIN, -7, 0, 5, INT_MAX}) draw_everything(v);
        ASSERT_TRUE(canaries_intact());
    }
}

TEST_F(Mapping, HugeRadiiFinishAndStayInside) {
    viewport(2, 2, 20, 12);
    for (int r : {INT_MAX, int(hgl::MAX_RADIUS) + 1, INT_MIN}) {
        SCOPED_TRACE(r);
        hg_ellipse(10, 8, r, r, C);
        hg_fill_ellipse(10, 8, r, 3, C);
        hg_fill_ellipse(10, 8, 3, r, C);
        hg_fill_circle(10, 8, r, C);
        hg_wellipse(5, 5, r, 2, C);
        hg_wfill_ellipse(5, 5, r, r, C);
        ASSERT_TRUE(canaries_intact());
    }
    // A filled circle larger than the page covers the page and nothing
    // past it.
    clear();
    hg_fill_circle(10, 8, INT_MAX, C);
    EXPECT_EQ(drawn(), box(0, 0, W - 1, H - 1));
}

TEST_F(Mapping, NothingIsDrawnBeforeAModeIsSet) {
    hgl::screen = hgl::ScreenContext{};
    draw_everything(5);
    std::fill(fb(), fb() + MAPPED, CANARY);
    EXPECT_TRUE(canaries_intact());
    EXPECT_TRUE(std::all_of(fb(), fb() + MAPPED, [](uint8_t b) { return b == CANARY; }));
}

// The same on a mode set by start-up: the drawing lands in video memory
// where the page says, and hostile calls stay inside the aperture.
TEST(PrimitivesInAMode, DrawIntoTheFrameBufferOfTheMode) {
    pc::Machine machine;
    machine.attach();
    hgl::screen = hgl::ScreenContext{};
    ASSERT_EQ(hg_init(1), 0);
    ASSERT_EQ(hgl::screen.screen_width, 640);
    uint8_t *vram = machine.vram();
    std::memset(vram, 0, 640 * 481);
    hg_fill_box(0, 0, 639, 479, 7);
    EXPECT_TRUE(std::all_of(vram, vram + 640 * 480, [](uint8_t b) { return b == 7; }));
    EXPECT_EQ(vram[640 * 480], 0);
    hg_line(0, 0, 639, 479, 9);
    EXPECT_EQ(vram[0], 9);
    EXPECT_EQ(vram[640 * 480 - 1], 9);
    for (int v : BIG) draw_everything(v);
    hg_fill_rect(0, 0, INT_MAX, INT_MAX, 1);  // the whole mapping, and not a byte more
    hg_close();
    hgl::screen = hgl::ScreenContext{};
}

}  // namespace
