// Start-up, resolution change and shutdown on the virtual PC.
#include <gtest/gtest.h>

#include <vector>

#include "hgl/core/context.h"
#include "hgl/core/startup.h"
#include "hgl/hgl.h"
#include "hgl/input/keys.h"
#include "hgl/video/backends.h"
#include "tests/video/machine_fixture.h"

namespace {

using hgl::screen;
using test::MachineTest;

// Picks the expected value wherever the two editions differ, so one set of tests serves both
// builds.
constexpr bool EDITION2 = HGL_EDITION == 2;

class Startup : public MachineTest {};

TEST_F(Startup, InitSetsModeBackendsAndColours) {
    // Values start-up must overwrite are set wrong first, so the zeros and the put functions
    // checked below can only come from hg_init.
    screen.viewport_right = screen.viewport_bottom = 50;
    screen.transparent_mode = 1;
    screen.screen_put = screen.viewport_put = nullptr;
    ASSERT_EQ(hg_init(1), 0);
    EXPECT_EQ(machine->display().width, 640);
    EXPECT_EQ(machine->display().height, 480);
    EXPECT_EQ(screen.screen_put, &hgl::put_block_opaque);
    // The opaque functions go in although transparent_mode still reads 1: start-up sets the
    // pointers without consulting or changing that flag.
    EXPECT_EQ(screen.viewport_put, &hgl::put_block_in_viewport_opaque);
    EXPECT_EQ(screen.transparent_mode, 1);  // not start-up's business
    // The OR is 0 only when all four edges are 0.
    EXPECT_EQ(screen.viewport_left | screen.viewport_top | screen.viewport_right | screen.viewport_bottom, 0);
    // High byte background 0, low byte foreground 15.
    EXPECT_EQ(hg_get_colour(), 0x000F);
    // The first edition saves 15 on 0 as the previous colours too; the
    // second's hg_set_colour saves what was there (0 on 0).
    EXPECT_EQ(screen.prev_fg_colour, EDITION2 ? 0 : 15);
    EXPECT_EQ(screen.prev_bg_colour, 0);
    EXPECT_EQ(screen.key_service, EDITION2 ? nullptr : &hgl::keyboard_bios);
}

TEST_F(Startup, EveryResolutionOfTheTable) {
    // Entries 0 to 9 can be set; 10 and 11 are refused with -4, as FailureCodes checks.
    for (int mode = 0; mode < 10; ++mode) {
        boot();
        ASSERT_EQ(hg_init(mode), 0) << mode;
        EXPECT_EQ(screen.screen_width, hgl::resolutions[mode].width);
        EXPECT_EQ(screen.screen_height, hgl::resolutions[mode].height);
        // Asks the machine too, since screen alone would show only what the library recorded.
        EXPECT_EQ(machine->display().width, hgl::resolutions[mode].width);
    }
}

TEST_F(Startup, FailureCodes) {
    struct Case {
        const char *name;
        // The fault to switch on, or null where the mode index alone makes the call fail.
        bool pc::Faults::*fault;
        int mode, result;
    } const cases[] = {
        {"no VBE", &pc::Faults::no_vbe, 1, -1},
        {"no VESA signature", &pc::Faults::bad_signature, 1, -1},
        {"version 1.2 (detect says -2)", &pc::Faults::old_version, 1, -1},
        {"real-mode call refused", &pc::Faults::refuse_real_mode_call, 1, -1},
        {"mode information refused", &pc::Faults::refuse_mode_info, 1, -4},
        {"set mode refused", &pc::Faults::refuse_set_mode, 1, -3},
        {"mapping refused", &pc::Faults::refuse_mapping, 1, -5},
        {"table entry 10", nullptr, 10, -4},
        {"table entry 11", nullptr, 11, -4},
        {"outside the table", nullptr, 12, -4},
        {"negative index", nullptr, -1, -4},
    };
    for (const Case &c : cases) {
        // The loop never clears a fault, so each case relies on boot() to start without the last
        // one's.
        boot();
        if (c.fault) machine->faults.*c.fault = true;
        // These differ from what start-up leaves: had it gone on, 0x0102 would read 0x000F and the
        // 9 would read 0.
        hg_set_colour(0x0102);
        screen.viewport_right = 9;
        hg_set_transparent(1);
        hgl::ScreenContext before = screen;
        EXPECT_EQ(hg_init(c.mode), c.result) << c.name;
        // Runs on the same machine with the fault still on, so the checks below cover both calls.
        EXPECT_EQ(hg_set_mode(c.mode), c.result) << c.name;
        // Nothing of start-up's own steps happened.
        EXPECT_EQ(screen.screen_put, before.screen_put) << c.name;
        EXPECT_EQ(screen.viewport_right, 9) << c.name;
        EXPECT_EQ(hg_get_colour(), 0x0102) << c.name;
        EXPECT_EQ(screen.key_service, nullptr) << c.name;
        EXPECT_EQ(screen.frame_buffer, nullptr) << c.name;
    }
}

TEST_F(Startup, SetModeKeepsColoursPenAndAttributes) {
    ASSERT_EQ(hg_init(1), 0);
    // Must follow hg_init, which sets the colours to 0x000F itself.
    hg_set_colour(0x0304);
    screen.pen_x = 11, screen.attribute_word = 0x10;
    screen.viewport_right = 100;
    // Page 1 of the 480-row mode starts at row 480. The first edition carries that origin
    // unchanged into the next mode.
    ASSERT_EQ(hg_set_draw_page(0, 1), 1);
    hg_set_transparent(1);
    set_text_mode();
    ASSERT_EQ(hg_set_mode(2), 0);
    EXPECT_EQ(screen.screen_width, 800);
    EXPECT_EQ(hg_get_colour(), 0x0304);
    EXPECT_EQ(screen.pen_x, 11);
    EXPECT_EQ(screen.attribute_word, 0x10);
    EXPECT_EQ(screen.viewport_right, 0);
    // Opaque again in spite of hg_set_transparent(1) above: a mode change reinstalls the put
    // function.
    EXPECT_EQ(screen.screen_put, &hgl::put_block_opaque);
    // Only the second edition's set-up puts the drawing page back to 0.
    EXPECT_EQ(screen.page_origin_y, EDITION2 ? 0 : 480);
}

TEST_F(Startup, KeyServiceReadsTheBios) {
    // The skip leaves the test here, so the null key_service is never called.
    if (EDITION2) GTEST_SKIP() << "the second edition installs no key service";
    ASSERT_EQ(hg_init(1), 0);
    machine->push_key(0x1E, 'a', pc::SHIFT_LEFT);
    // Scan code 0x1E in the high byte, 'a' (0x61) in the low.
    EXPECT_EQ(screen.key_service(hgl::KEY_READ), 0x1E61);
    EXPECT_EQ(screen.key_service(hgl::KEY_SHIFT_STATE), pc::SHIFT_LEFT);
}

TEST_F(Startup, DrawingBeforeStartUpDrawsNothing) {
    // 48 x 48 pixels at one bit each take 288 bytes; the 16-dot call is given the same array.
    static const uint8_t glyph[288] = {0xFF, 0xFF, 0x80};
    uint8_t block[16] = {1, 2, 3}, read[16] = {};
    hgl::put_glyph16(0, 0, 16, glyph);
    hgl::put_glyph_bits_in_viewport(0, 0, 48, 48, glyph);
    // Called with no mode set, so the pointer must already hold a function before start-up.
    screen.screen_put(0, 0, 4, 4, block);
    hg_clear_screen(7);
    hg_get_block(0, 0, 4, 4, read);
    EXPECT_EQ(read[0], 0);  // nothing to read from
    EXPECT_EQ(hg_save_area(0, 0, 4, 4), 0);
    EXPECT_EQ(hg_restore_area(), 0);
    // Every call aimed at the top left corner, so a stray write such as the block's 1 or the
    // clear's 7 would show in byte 0.
    EXPECT_EQ(machine->vram()[0], 0);
}

TEST_F(Startup, CloseReturnsToTextAndKeepsCallersFonts) {
    // Fonts in the caller's memory: shutdown must not release them (a
    // release of non-heap memory would fail under the sanitizers).
    static uint8_t hangul16[11520], latin16[4096];
    // Handed over before hg_init, so the fonts go through both start-up and shutdown.
    hg_set_memory_fonts16(hangul16, latin16);
    ASSERT_EQ(hg_init(1), 0);
    EXPECT_EQ(hg_close(), 0);
    EXPECT_FALSE(machine->display().graphics);
    hangul16[0] = latin16[0] = 1;  // still ours
}

}  // namespace
