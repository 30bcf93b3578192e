// The VGA ports of the virtual PC: the DAC, the default palette, the
// picture through the DAC, and the status port's timing.
#include <array>
#include <cmath>
#include <string>

#include "machine_fixture.h"

namespace {

using namespace pctest;

class Vga : public MachineTest {};

void set_entry(int i, uint8_t r, uint8_t g, uint8_t b) {
    hgl::port_out(0x3C8, uint8_t(i));
    hgl::port_out(0x3C9, r);
    hgl::port_out(0x3C9, g);
    hgl::port_out(0x3C9, b);
}

TEST_F(Vga, DacAutoIncrementsAndKeepsSixBits) {
    // Writes run on across entries, and from 255 round to 0.
    hgl::port_out(0x3C8, 254);
    const uint8_t in[9] = {1, 2, 3, 0x40 | 4, 0xFF, 0x80 | 6, 7, 8, 9};
    for (uint8_t v : in) hgl::port_out(0x3C9, v);
    const uint8_t *dac = m.dac();
    EXPECT_EQ(dac[254 * 3 + 0], 1);
    EXPECT_EQ(dac[254 * 3 + 2], 3);
    EXPECT_EQ(dac[255 * 3 + 0], 4);
    EXPECT_EQ(dac[255 * 3 + 1], 63);
    EXPECT_EQ(dac[255 * 3 + 2], 6);
    EXPECT_EQ(dac[0], 7);
    EXPECT_EQ(dac[2], 9);

    // Reads run on the same way, from their own index.
    hgl::port_out(0x3C7, 255);
    uint8_t out[6];
    for (uint8_t &v : out) v = hgl::port_in(0x3C9);
    const uint8_t want[6] = {4, 63, 6, 7, 8, 9};
    EXPECT_EQ(std::string(out, out + 6), std::string(want, want + 6));

    // Setting an index starts a new entry even after a partial one.
    hgl::port_out(0x3C8, 10);
    hgl::port_out(0x3C9, 33);
    set_entry(11, 1, 2, 3);
    EXPECT_EQ(dac[10 * 3], 33);
    EXPECT_EQ(dac[11 * 3 + 1], 2);
}

TEST_F(Vga, DefaultPaletteLoadedByModeSet) {
    set_entry(7, 0, 0, 0);
    hgl::RealModeRegs r = regs_ax(0x4F02);
    hgl::set_lo16(r.ebx, 0x4101);  // 640x480x8
    hgl::real_mode_interrupt(0x10, r);
    ASSERT_EQ(ax_of(r), 0x004F);

    auto entry = [&](int i) {
        const uint8_t *e = m.dac() + 3 * i;
        return std::array<int, 3>{e[0], e[1], e[2]};
    };
    using E = std::array<int, 3>;
    // The colours the library takes for granted.
    EXPECT_EQ(entry(0), (E{0, 0, 0}));
    EXPECT_EQ(entry(1), (E{0, 0, 42}));
    EXPECT_EQ(entry(6), (E{42, 21, 0}));  // brown, not dark yellow
    EXPECT_EQ(entry(7), (E{42, 42, 42}));
    EXPECT_EQ(entry(8), (E{21, 21, 21}));
    EXPECT_EQ(entry(15), (E{63, 63, 63}));
    // The grey ramp rises from black to white.
    EXPECT_EQ(entry(16), (E{0, 0, 0}));
    EXPECT_EQ(entry(26), (E{36, 36, 36}));
    EXPECT_EQ(entry(29), (E{50, 50, 50}));
    EXPECT_EQ(entry(31), (E{63, 63, 63}));
    for (int i = 17; i < 32; ++i) EXPECT_GT(entry(i)[0], entry(i - 1)[0]);
    // Hue blocks: blue, magenta, red, yellow, green, cyan every 4 steps,
    // in three intensities.
    EXPECT_EQ(entry(32), (E{0, 0, 63}));
    EXPECT_EQ(entry(36), (E{63, 0, 63}));
    EXPECT_EQ(entry(40), (E{63, 0, 0}));
    EXPECT_EQ(entry(44), (E{63, 63, 0}));
    EXPECT_EQ(entry(48), (E{0, 63, 0}));
    EXPECT_EQ(entry(52), (E{0, 63, 63}));
    EXPECT_EQ(entry(55), (E{0, 16, 63}));
    EXPECT_EQ(entry(56), (E{31, 31, 63}));
    EXPECT_EQ(entry(104), (E{0, 0, 28}));
    EXPECT_EQ(entry(176), (E{0, 0, 16}));
    EXPECT_EQ(entry(247), (E{11, 12, 16}));
    for (int i = 248; i < 256; ++i) EXPECT_EQ(entry(i), (E{0, 0, 0}));
}

// The picture's 8-bit components are the DAC's 6-bit ones scaled and
// rounded, checked over every value against the formula in floating point.
TEST_F(Vga, PictureScalesEverySixBitValue) {
    hgl::RealModeRegs r = regs_ax(0x4F02);
    hgl::set_lo16(r.ebx, 0x4101);
    hgl::real_mode_interrupt(0x10, r);
    for (int v = 0; v < 64; ++v) {
        set_entry(v, uint8_t(v), uint8_t(63 - v), uint8_t(v));
        m.vram()[v] = uint8_t(v);
    }
    int w, h;
    std::string rgb = m.picture_rgb(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    for (int v = 0; v < 64; ++v) {
        EXPECT_EQ(uint8_t(rgb[3 * v]), std::lround(v * 255.0 / 63)) << v;
        EXPECT_EQ(uint8_t(rgb[3 * v + 1]), std::lround((63 - v) * 255.0 / 63)) << v;
    }
}

// Under the virtual clock each read of 3DAh moves time by a microsecond:
// a retrace begins every 1/70 s, lasts a little, is always blanked, and
// the lines between show short horizontal blanks.
TEST_F(Vga, StatusPortRetraceCycles) {
    uint64_t starts[4];
    int found = 0;
    uint64_t retrace_us = 0, blank_toggles = 0;
    bool was_retrace = true, was_blank = true;
    while (found < 4) {
        uint8_t s = hgl::port_in(0x3DA);
        bool retrace = s & 0x08, blank = s & 0x01;
        if (retrace) {
            EXPECT_TRUE(blank);
            if (found > 0) ++retrace_us;
        }
        if (retrace && !was_retrace) starts[found++] = m.now_us();
        if (blank != was_blank && found == 1) ++blank_toggles;
        was_retrace = retrace;
        was_blank = blank;
        ASSERT_LT(m.now_us(), 100000u) << "no retrace in 100 ms";
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(double(starts[i] - starts[i - 1]), 1e6 / 70, 2.0);
    }
    EXPECT_GT(retrace_us / 3, 30u);  // two lines of ~32 us each
    EXPECT_LT(retrace_us / 3, 200u);
    EXPECT_GT(blank_toggles, 2u * 300);  // hundreds of lines, each with its blank
}

}  // namespace
