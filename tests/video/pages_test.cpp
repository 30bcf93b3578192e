// Display pages and the virtual screen on the virtual PC, and the bound of
// every write by the mapping when video memory is larger than the mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/backends.h"
#include "hgl/video/vesa.h"
#include "tests/video/machine_fixture.h"

namespace {

using hgl::screen;
using test::MachineTest;

class Pages : public MachineTest {};

TEST_F(Pages, CountFollowsVideoMemory) {
    struct Case {
        int mode, pages;
    } const cases[] = {{1, 3}, {2, 2}, {3, 1}};  // 640x480, 800x600, 1024x768 in 1 MB
    for (Case c : cases) {
        boot(1024);
        ASSERT_EQ(hg_init(c.mode), 0);
        EXPECT_EQ(hg_page_count(), c.pages) << "mode " << c.mode;
    }
    boot();
    EXPECT_EQ(hg_page_count(), 0);  // nothing set yet
}

TEST_F(Pages, DrawAndShowOnlyExistingPages) {
    boot(1024);
    ASSERT_EQ(hg_init(1), 0);
    int origin_y = screen.page_origin_y;
    EXPECT_EQ(hg_set_draw_page(0, 3), 0);
    EXPECT_EQ(hg_set_draw_page(0, -1), 0);
    EXPECT_EQ(screen.page_origin_y, origin_y);
    EXPECT_EQ(hg_set_draw_page(5, 2), 1);
    EXPECT_EQ(screen.page_origin_x, 5);
    EXPECT_EQ(screen.page_origin_y, 960);

    int calls = spy->count(0x4F07);
    EXPECT_EQ(hg_show_page(0, 3), 0);
    EXPECT_EQ(spy->count(0x4F07), calls);
    EXPECT_EQ(hg_show_page(8, 1), 1);
    EXPECT_EQ(machine->display().start_x, 8);
    EXPECT_EQ(machine->display().start_y, 480);

    machine->faults.refuse_display_start = true;
    EXPECT_EQ(hg_set_display_start(0, 0), 0);
    EXPECT_EQ(hg_show_page(0, 2), 1);  // whatever the BIOS said
    EXPECT_EQ(machine->display().start_y, 480);
}

TEST_F(Pages, LineLength) {
    ASSERT_EQ(hg_init(1), 0);
    EXPECT_EQ(hg_set_line_length(1280), 1);
    EXPECT_EQ(screen.line_stride, 1280);
    EXPECT_EQ(hg_get_line_length(), 1280);
    EXPECT_EQ(machine->display().line_length, 1280);

    machine->faults.refuse_line_length = true;
    EXPECT_EQ(hg_set_line_length(800), 0);
    EXPECT_EQ(screen.line_stride, 800);  // kept although refused
    EXPECT_EQ(hg_get_line_length(), -1);
}

TEST_F(Pages, VirtualScreen) {
    boot(1024);
    ASSERT_EQ(hg_init(1), 0);
    hg_leave_virtual();  // nothing saved yet: nothing changes
    EXPECT_EQ(screen.screen_width, 640);
    EXPECT_EQ(screen.screen_height, 480);

    ASSERT_EQ(hg_set_line_length(1280), 1);
    hg_enter_virtual();
    EXPECT_EQ(screen.screen_width, 1280);
    EXPECT_EQ(screen.screen_height, 819);
    EXPECT_EQ(screen.visible_width, 640);
    EXPECT_EQ(screen.visible_height, 480);
    EXPECT_EQ(hg_page_count(), 1);
    hg_leave_virtual();
    EXPECT_EQ(screen.screen_width, 640);
    EXPECT_EQ(screen.screen_height, 480);
    EXPECT_EQ(screen.line_stride, 1280);  // the line length stays

    // Entering twice saves the virtual sizes as the visible ones.
    hg_enter_virtual();
    hg_enter_virtual();
    hg_leave_virtual();
    EXPECT_EQ(screen.screen_width, 1280);
    EXPECT_EQ(screen.screen_height, 819);
}

#if HGL_EDITION == 2
TEST_F(Pages, SecondEditionDisplayStartAndStride) {
    ASSERT_EQ(hg_init(1), 0);
    ASSERT_EQ(hg_set_display_start(16, 32), 1);
    int x = -1, y = -1;
    hg_get_display_start(&x, &y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 32);

    machine->faults.refuse_real_mode_call = true;
    x = y = -1;
    hg_get_display_start(&x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    machine->faults.refuse_real_mode_call = false;

    int calls = int(spy->video_calls.size());
    hg_set_stride(1024);
    EXPECT_EQ(screen.line_stride, 1024);
    EXPECT_EQ(int(spy->video_calls.size()), calls);
}
#endif

// 8 MB of video memory, 4 MB (or a byte less) mapped: pages and the virtual
// screen reach past the mapping, and nothing may be written there.
TEST_F(Pages, WritesStopAtEndOfMappingWithMoreMemory) {
    boot(8192);
    ASSERT_EQ(hg_init(1), 0);
    const size_t mapped = screen.frame_buffer_size;
    EXPECT_EQ(hg_page_count(), 27);

    std::vector<uint8_t> block(64 * 64, 0x33);
    auto draw_everything = [&] {
        hg_clear_screen(0x44);
        for (int y = 0; y < screen.screen_height; y += 60) {
            screen.screen_put(-8, y, 56, y + 64, block.data());
            hgl::put_glyph_bits(screen.screen_width - 20, y, 48, 48, block.data());
        }
    };
    ASSERT_EQ(hg_set_draw_page(0, 20), 1);
    draw_everything();
    ASSERT_EQ(hg_set_draw_page(0, 13), 1);  // straddles the end of the mapping
    draw_everything();
    ASSERT_EQ(hg_set_draw_page(0, 0), 1);
    ASSERT_EQ(hg_set_line_length(2048), 1);
    hg_enter_virtual();
    EXPECT_EQ(screen.screen_height, 4096);
    draw_everything();

    const uint8_t *vram = machine->vram();
    EXPECT_NE(vram[mapped - 1], 0);  // the last mapped byte is drawn on
    size_t outside =
        size_t(std::count_if(vram + mapped, vram + machine->vram_size(), [](uint8_t b) { return b != 0; }));
    EXPECT_EQ(outside, 0u) << "bytes written past the mapping";
}

}  // namespace
