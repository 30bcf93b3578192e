// VESA set-up on the virtual PC: controller detection, the mode search
// and its failures, in both editions' order.
#include <gtest/gtest.h>

#include <string>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/vesa.h"
#include "tests/video/machine_fixture.h"

namespace {

using hgl::screen;
using test::MachineTest;

// Runs controller detection, then the mode search, against a freshly booted virtual PC, and checks
// return codes, the screen context and the BIOS calls the spy recorded. Detection fills the mode
// list that the search walks, so most tests assert it first and only then inject a fault or start
// the search. One build covers one edition; this constant picks the expected value where the two
// differ.
constexpr bool EDITION2 = HGL_EDITION == 2;

class Vesa : public MachineTest {};

TEST_F(Vesa, DetectFailures) {
    struct Case {
        const char *name;
        // A pointer to member, so the loop can raise a different fault flag on each round's
        // machine.
        bool pc::Faults::*fault;
        int result;
    } const cases[] = {
        {"no VBE", &pc::Faults::no_vbe, -1},
        {"no VESA signature", &pc::Faults::bad_signature, -1},
        {"version 1.2", &pc::Faults::old_version, -2},
        {"real-mode call refused", &pc::Faults::refuse_real_mode_call, -1},
    };
    for (const Case &c : cases) {
        // A new machine for each case clears the previous fault and gives a fresh screen context.
        boot();
        machine->faults.*c.fault = true;
        EXPECT_EQ(hgl::detect_vbe(), c.result) << c.name;
        EXPECT_EQ(screen.display_memory_kb, 0) << c.name;
        EXPECT_EQ(screen.mode_list[0], -1) << c.name;
    }
}

TEST_F(Vesa, DetectReadsMemoryAndModeList) {
    // 1 MB is 1,048,576 bytes: 1280x1024 at 8 bits needs 1,310,720 and drops out, while 800x600 at
    // 16 bits needs 960,000 and stays.
    boot(1024);
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hg_display_memory_kb(), 1024);
    // The card's list in its order, without the modes that do not fit in
    // 1 MB (1600x1200, 1024x768 at 16 bits, 1280x1024).
    const int16_t want[] = {0x13A, 0x100, 0x111, 0x135, 0x101, 0x114, 0x102, 0x103, 0x105, 0x10E,
                            0x130, 0x141, 0x131, 0x142, 0x132, 0x143, 0x133, 0x144, 0x134, -1};
    // The closing -1 is compared too, so a list that runs on too long fails as well.
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(screen.mode_list[i], want[i]) << i;
    // Asked for the 2.0 block at the transfer area.
    const auto &call = spy->video_calls.at(0);
    // A real-mode address is segment times 16 plus offset; the spy copied the registers before the
    // call could change them.
    EXPECT_EQ(uint32_t(call.es) * 16 + hgl::lo16(call.edi), hgl::transfer_linear());
}

TEST_F(Vesa, LongModeListIsCutAt511) {
    for (int n = 0; n < 600; ++n) spy->mode_list.push_back(uint16_t(0x200 + n));
    // The list's end mark sits at index 600, beyond the cut, so the -1 expected at index 511
    // cannot come from it.
    spy->mode_list.push_back(0xFFFF);
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(screen.mode_list[510], 0x200 + 510);
    EXPECT_EQ(screen.mode_list[511], -1);
}

// The first edition takes AH = 0 as success of 4F00h and 4F01h; the second
// wants AX = 004Fh.
TEST_F(Vesa, EditionsTestInformationCallsDifferently) {
    // The real call still runs and fills its block; only the status in AX is rewritten afterwards.
    spy->ax_after[0x4F00] = 0x0000;
    EXPECT_EQ(hgl::detect_vbe(), EDITION2 ? -1 : 0);

    // Booting replaces the spy and with it the 4F00h rewrite, so detection succeeds and only 4F01h
    // is altered.
    boot();
    ASSERT_EQ(hgl::detect_vbe(), 0);
    spy->ax_after[0x4F01] = 0x0000;
    EXPECT_EQ(hgl::find_and_set_mode(640, 480), EDITION2 ? -4 : 0);
}

TEST_F(Vesa, EmptyModeListNeedsNoModeInformation) {
    EXPECT_EQ(hgl::find_and_set_mode(640, 480), -4);  // never detected
    // The list must hold at least its end mark: with an empty vector the spy leaves the card's own
    // list in place.
    spy->mode_list = {0xFFFF};
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hgl::find_and_set_mode(640, 480), -4);
    EXPECT_EQ(spy->count(0x4F01), 0);
}

TEST_F(Vesa, SetsFirstAcceptableModeAfterSkippingOthers) {
    ASSERT_EQ(hgl::detect_vbe(), 0);
    ASSERT_EQ(hgl::find_and_set_mode(640, 480), 0);
    // 1600x1200, 640x400 (twice), 640x480 at 16 bits and banked-only come first.
    EXPECT_EQ(spy->count(0x4F01), 6);
    EXPECT_EQ(current_mode(), 0x101);
    // 0x4101 is mode 0x101 with bit 14 (0x4000) set, the request for the linear frame buffer.
    EXPECT_EQ(spy->modes_set().at(0), 0x4101);
    EXPECT_EQ(screen.frame_buffer, machine->vram());
    // 4096 KB is 0x400000 bytes; the second edition maps one byte less.
    EXPECT_EQ(screen.frame_buffer_size, EDITION2 ? 0x3FFFFFu : 0x400000u);
    EXPECT_EQ(spy->mapped_sizes, std::vector<uint32_t>{EDITION2 ? 0x3FFFFFu : 0x400000u});
    EXPECT_EQ(screen.line_stride, 640);
    EXPECT_EQ(screen.screen_width, 640);
    EXPECT_EQ(screen.screen_height, 480);
    pc::Display d = machine->display();
    EXPECT_TRUE(d.graphics);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.line_length, 640);
}

TEST_F(Vesa, FirstMatchWinsAndItsFailureEndsTheSearch) {
    // 0x1FF answers as 640x480 but the card cannot set it.
    spy->mode_alias[0x1FF] = 0x101;
    spy->mode_list = {0x1FF, 0x101, 0xFFFF};
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hgl::find_and_set_mode(640, 480), -3);
    EXPECT_EQ(spy->modes_set(), std::vector<uint16_t>{0x41FF});
    // One query shows that the search stopped at 0x1FF and never asked about 0x101.
    EXPECT_EQ(spy->count(0x4F01), 1);

    boot();
    spy->mode_alias[0x1FF] = 0x101;
    spy->mode_list = {0x101, 0x1FF, 0xFFFF};
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hgl::find_and_set_mode(640, 480), 0);
    EXPECT_EQ(spy->modes_set().at(0), 0x4101);
}

TEST_F(Vesa, SecondEditionAlsoWantsSupportedBit) {
    // 1600x1200 is listed with the linear bit but not the supported bit.
    ASSERT_EQ(hgl::detect_vbe(), 0);
    // The first edition accepts the mode and fails at setting it (-3); the second finds no match
    // (-4).
    EXPECT_EQ(hgl::find_and_set_mode(1600, 1200), EDITION2 ? -4 : -3);
}

TEST_F(Vesa, FailuresInEachEditionsOrder) {
    struct Case {
        const char *name;
        bool pc::Faults::*fault;
        int result;
        // The first edition maps before it sets the mode, the second sets before it maps. The spy
        // records a request before passing it on, so refused attempts count too.
        bool mapped, mode_set;  // what was attempted before the failure
    } const cases[] = {
        {"mode information refused", &pc::Faults::refuse_mode_info, -4, false, false},
        {"set mode refused", &pc::Faults::refuse_set_mode, -3, !EDITION2, true},
        {"mapping refused", &pc::Faults::refuse_mapping, -5, true, EDITION2},
    };
    for (const Case &c : cases) {
        boot();
        ASSERT_EQ(hgl::detect_vbe(), 0);
        machine->faults.*c.fault = true;
        EXPECT_EQ(hgl::find_and_set_mode(640, 480), c.result) << c.name;
        EXPECT_EQ(spy->mapped_sizes.size(), c.mapped ? 1u : 0u) << c.name;
        EXPECT_EQ(spy->modes_set().size(), c.mode_set ? 1u : 0u) << c.name;
        EXPECT_EQ(screen.frame_buffer, nullptr) << c.name;
        EXPECT_EQ(screen.screen_width, 0) << c.name;
        if (c.fault == &pc::Faults::refuse_mapping) {
            // In the second edition the mode is already set when mapping fails, and the card stays
            // in graphics.
            EXPECT_EQ(machine->display().graphics, EDITION2) << c.name;
        }
    }
}

TEST_F(Vesa, NoModeOfThatSize) {
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hgl::find_and_set_mode(641, 480), -4);
    EXPECT_EQ(hgl::find_and_set_mode(0, 0), -4);
    EXPECT_TRUE(spy->modes_set().empty());
}

TEST_F(Vesa, SecondEditionEndsWithLineLengthAndPageZero) {
    ASSERT_EQ(hgl::detect_vbe(), 0);
    // Non-zero origins, so that a reset to page zero can be told from values left alone.
    screen.page_origin_x = 7, screen.page_origin_y = 480;
    ASSERT_EQ(hgl::find_and_set_mode(640, 480), 0);
    if (EDITION2) {
        EXPECT_EQ(spy->count(0x4F06), 1);
        EXPECT_EQ(spy->count(0x4F07), 1);
        EXPECT_EQ(screen.page_origin_x, 0);
        EXPECT_EQ(screen.page_origin_y, 0);
    } else {
        EXPECT_EQ(spy->count(0x4F06) + spy->count(0x4F07), 0);
        EXPECT_EQ(screen.page_origin_y, 480);
    }
}

TEST_F(Vesa, ModeNumberAndTextMode) {
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hgl::set_vbe_mode_number(0x101), 0);
    EXPECT_EQ(spy->modes_set(), std::vector<uint16_t>{0x101});  // no linear-frame-buffer bit
    EXPECT_EQ(current_mode(), 0x101);
    // Setting by number alone leaves the screen sizes in the context unfilled.
    EXPECT_EQ(screen.screen_width, 0);
    EXPECT_EQ(set_text_mode(), 0);
    EXPECT_FALSE(machine->display().graphics);
    machine->faults.refuse_real_mode_call = true;
    EXPECT_EQ(hgl::set_vbe_mode_number(0x101), -1);
    EXPECT_EQ(set_text_mode(), -1);
}

#if HGL_EDITION == 2
TEST_F(Vesa, ListModesPrintsUsableModesAndExits) {
    ASSERT_EQ(hgl::detect_vbe(), 0);
    try {
        hg_list_modes();
        FAIL() << "hg_list_modes returned";
    } catch (const pc::Exit &e) {
        EXPECT_EQ(e.status, 1);
    }
    // The whole text is compared, so order matters. 1600x1200 is absent, the mode this edition's
    // search also rejects.
    EXPECT_EQ(machine->console(),
              "Available 256 color video modes:\n"
              "     640 x  400 8 bits per pixel\n"
              "     640 x  480 8 bits per pixel\n"
              "     800 x  600 8 bits per pixel\n"
              "    1024 x  768 8 bits per pixel\n"
              "    1280 x 1024 8 bits per pixel\n"
              "     320 x  200 8 bits per pixel\n"
              "     320 x  240 8 bits per pixel\n"
              "     400 x  300 8 bits per pixel\n"
              "     512 x  384 8 bits per pixel\n"
              "     640 x  350 8 bits per pixel\n");
}
#endif

}  // namespace
