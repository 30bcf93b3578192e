// The palette through the DAC of the virtual PC, the palettes derived in
// memory, and the three file loaders.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "hgl/hgl.h"
#include "hgl/video/palette.h"
#include "hgl/video/platform.h"
#include "pc/pc.h"

namespace {

namespace fs = std::filesystem;
using Palette = std::array<uint8_t, hgl::PALETTE_BYTES>;

constexpr uint64_t FRAME_US = 1000000 / 70;  // the virtual PC's display runs at 70 Hz

Palette pattern() {
    Palette p;
    for (int i = 0; i < hgl::PALETTE_BYTES; ++i) p[i] = uint8_t((i * 7 + i / 3) % 64);
    return p;
}

Palette filled(uint8_t v) {
    Palette p;
    p.fill(v);
    return p;
}

Palette dac_of(const pc::Machine &m) {
    Palette p;
    std::copy(m.dac(), m.dac() + hgl::PALETTE_BYTES, p.begin());
    return p;
}

// A machine with a drive folder of its own, which the test writes files into.
class PaletteTest : public ::testing::Test {
protected:
    PaletteTest()
        : drive_(fs::temp_directory_path() /
                 ("hgl-palette-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          machine_(make_config(drive_)) {
        machine_.attach();
    }
    ~PaletteTest() override {
        std::error_code ec;
        fs::remove_all(drive_, ec);
    }

    static pc::Config make_config(const fs::path &drive) {
        fs::create_directories(drive / "HGL");
        pc::Config c;
        c.drive = drive.string();
        return c;
    }

    // A file in the program's current directory (\HGL).
    void write_file(const std::string &name, const std::vector<uint8_t> &bytes) {
        std::ofstream f(drive_ / "HGL" / name, std::ios::binary);
        f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path drive_;
    pc::Machine machine_;
};

TEST_F(PaletteTest, WholePaletteGoesToTheDacAndComesBack) {
    const Palette p = pattern();
    hg_set_palette(p.data());
    EXPECT_EQ(dac_of(machine_), p);

    Palette back = filled(0xEE);
    hg_get_palette(back.data());
    EXPECT_EQ(back, p);
}

TEST_F(PaletteTest, SetPaletteWaitsForTheNextRetrace) {
    hg_wait_retrace();
    uint64_t t0 = machine_.now_us();
    // Still inside the retrace we just found: the next wait must let it end
    // and find the following one, a whole frame later.
    hg_set_palette(pattern().data());
    uint64_t frame = machine_.now_us() - t0;
    EXPECT_GT(frame, FRAME_US * 9 / 10);
    EXPECT_LT(frame, FRAME_US * 11 / 10);
    EXPECT_TRUE(hgl::port_in(hgl::INPUT_STATUS_1) & hgl::STATUS_VERTICAL_RETRACE);
}

// With no host the status port reads 0xFF, "blanked" for ever: the wait
// must still come back, and so must everything that waits on it.
TEST(PaletteWithoutHost, RetraceWaitsReturn) {
    ASSERT_EQ(hgl::installed_host, nullptr);
    hg_wait_retrace();
    hg_set_palette(pattern().data());
}

TEST_F(PaletteTest, OneEntryUsesTheLowBytesAndTouchesNoOther) {
    hg_black_palette();
    hg_set_palette_entry(256 + 5, 63, 64 + 10, 0x100 + 33);  // the DAC keeps 6 bits
    uint8_t r = 0xEE, g = 0xEE, b = 0xEE;
    hg_get_palette_entry(5, &r, &g, &b);
    EXPECT_EQ(r, 63);
    EXPECT_EQ(g, 10);
    EXPECT_EQ(b, 33);
    Palette expect = filled(0);
    expect[15] = 63, expect[16] = 10, expect[17] = 33;
    EXPECT_EQ(dac_of(machine_), expect);

    // The read index is its own: a set in between does not move it.
    hg_get_palette_entry(4, &r, &g, &b);
    EXPECT_EQ(r, 0);
}

TEST_F(PaletteTest, BlackAndWhiteCoverEveryEntry) {
    hg_set_palette(pattern().data());
    hg_white_palette();
    EXPECT_EQ(dac_of(machine_), filled(63));
    hg_black_palette();
    EXPECT_EQ(dac_of(machine_), filled(0));
}

TEST_F(PaletteTest, FadesStopOneStepShortAndLastHundredFrames) {
    Palette p = pattern();
    p[0] = 63, p[1] = 10, p[2] = 0, p[3] = 1, p[4] = 50, p[5] = 99;

    hg_wait_retrace();
    uint64_t t0 = machine_.now_us();
    hg_fade_in(p.data());
    uint64_t took = machine_.now_us() - t0;
    EXPECT_GT(took, 99 * FRAME_US);
    EXPECT_LT(took, 101 * FRAME_US);
    Palette in = dac_of(machine_);
    EXPECT_EQ(in[0], 62);  // 99 % of 63
    EXPECT_EQ(in[1], 9);
    EXPECT_EQ(in[2], 0);
    EXPECT_EQ(in[3], 0);
    EXPECT_EQ(in[4], 49);
    EXPECT_EQ(in[5], 98 % 64);  // out of DAC range: 98 written, 6 bits kept
    for (int i = 0; i < hgl::PALETTE_BYTES; ++i) ASSERT_EQ(in[i], (99 * p[i] / 100) & 63) << i;

    hg_fade_out(p.data());
    Palette out = dac_of(machine_);
    EXPECT_EQ(out[0], 0);  // 1 % of 63
    for (int i = 0; i < hgl::PALETTE_BYTES; ++i) ASSERT_EQ(out[i], (p[i] / 100) & 63) << i;
}

TEST_F(PaletteTest, StepMovesEveryComponentOneUnitTowardTheTarget) {
    const Palette before = dac_of(machine_);
    Palette cur = filled(0);
    const Palette top = filled(63);
    for (int n = 1; n <= 63; ++n) {
        hg_palette_step(cur.data(), top.data());
        ASSERT_EQ(cur, filled(uint8_t(n)));
    }
    hg_palette_step(cur.data(), top.data());
    EXPECT_EQ(cur, top);

    // Down as well as up, each component on its own; equal stays.
    Palette mixed = filled(20);
    Palette target = filled(20);
    target[0] = 0, target[1] = 40, target[3] = 255;
    hg_palette_step(mixed.data(), target.data());
    EXPECT_EQ(mixed[0], 19);
    EXPECT_EQ(mixed[1], 21);
    EXPECT_EQ(mixed[2], 20);
    EXPECT_EQ(mixed[3], 21);
    EXPECT_EQ(dac_of(machine_), before);  // no port touched
}

TEST_F(PaletteTest, GreyWeighsTheComponents) {
    Palette src = filled(0);
    src[0] = 63;                            // (63, 0, 0)
    src[3] = 63, src[4] = 63, src[5] = 63;  // (63, 63, 63)
    src[6] = 10, src[7] = 20, src[8] = 30;  // (3 + 11.8 + 3.3)
    Palette dst = filled(0xEE);
    hg_palette_grey(src.data(), dst.data());
    EXPECT_EQ((std::array{dst[0], dst[1], dst[2]}), (std::array<uint8_t, 3>{18, 18, 18}));
    EXPECT_EQ((std::array{dst[3], dst[4], dst[5]}), (std::array<uint8_t, 3>{63, 63, 63}));
    EXPECT_EQ((std::array{dst[6], dst[7], dst[8]}), (std::array<uint8_t, 3>{18, 18, 18}));

    // In place, green and blue are computed from the entry as already
    // changed: (63, 0, 0) becomes (18, 5, 8).
    hg_palette_grey(src.data(), src.data());
    EXPECT_EQ((std::array{src[0], src[1], src[2]}), (std::array<uint8_t, 3>{18, 5, 8}));
    EXPECT_EQ((std::array{src[3], src[4], src[5]}), (std::array<uint8_t, 3>{63, 63, 63}));
}

TEST_F(PaletteTest, ScaleTakesAPercentageOfEachChannel) {
    const Palette src = filled(63);
    Palette dst = filled(0xEE);
    hg_palette_scale(src.data(), dst.data(), 50, 100, 0);
    for (int e = 0; e < hgl::PALETTE_BYTES; e += 3) {
        ASSERT_EQ(dst[e], 31);
        ASSERT_EQ(dst[e + 1], 63);
        ASSERT_EQ(dst[e + 2], 0);
    }
}

// The loaders, each with a normal, a short and a missing file.
struct LoaderCase {
    const char *name;
    int (*load)(const char *, uint8_t *);
    size_t skip;     // bytes of the file before the palette
    bool eight_bit;  // file components 0..255
};

const LoaderCase LOADERS[] = {
    {"raw", hg_load_palette, 0, false},
    {"header6", hg_load_palette6, 6, false},
    {"tail", hg_load_palette_tail, 40, true},  // 40 bytes of something else first
};

std::vector<uint8_t> file_bytes(const LoaderCase &c, size_t palette_bytes) {
    std::vector<uint8_t> f(c.skip, 0xA5);
    for (size_t i = 0; i < palette_bytes; ++i) f.push_back(uint8_t(c.eight_bit ? 255 - i % 256 : i % 64));
    return f;
}

uint8_t expected_byte(const LoaderCase &c, size_t i) {
    return c.eight_bit ? uint8_t((255 - i % 256) >> 2) : uint8_t(i % 64);
}

TEST_F(PaletteTest, LoadersReadTheirLayout) {
    for (const LoaderCase &c : LOADERS) {
        SCOPED_TRACE(c.name);
        write_file("PAL.DAT", file_bytes(c, hgl::PALETTE_BYTES));
        Palette p = filled(0xEE);
        EXPECT_EQ(c.load("PAL.DAT", p.data()), 0);
        for (size_t i = 0; i < p.size(); ++i) ASSERT_EQ(p[i], expected_byte(c, i)) << i;
    }
    // The eight-bit values come down by two bits.
    std::vector<uint8_t> tail(hgl::PALETTE_BYTES, 0);
    tail[0] = 0xFF, tail[1] = 0x80, tail[2] = 0x03;
    write_file("TAIL.DAT", tail);
    Palette p = filled(0xEE);
    ASSERT_EQ(hg_load_palette_tail("TAIL.DAT", p.data()), 0);
    EXPECT_EQ(p[0], 63);
    EXPECT_EQ(p[1], 32);
    EXPECT_EQ(p[2], 0);
}

TEST_F(PaletteTest, ShortFilesFillWhatTheyHave) {
    for (const LoaderCase &c : LOADERS) {
        SCOPED_TRACE(c.name);
        // A tail file shorter than a palette has no room for anything else.
        const LoaderCase short_case = {c.name, c.load, c.eight_bit ? 0 : c.skip, c.eight_bit};
        write_file("SHORT.DAT", file_bytes(short_case, 100));
        Palette p = filled(0xEE);
        EXPECT_EQ(c.load("SHORT.DAT", p.data()), 0);
        for (size_t i = 0; i < 100; ++i) ASSERT_EQ(p[i], expected_byte(c, i)) << i;
        for (size_t i = 100; i < p.size(); ++i) ASSERT_EQ(p[i], 0xEE) << i;  // the rest untouched
    }
    // A header with no palette behind it reads nothing.
    write_file("HEADER.DAT", {1, 2, 3});
    Palette p = filled(0xEE);
    EXPECT_EQ(hg_load_palette6("HEADER.DAT", p.data()), 0);
    EXPECT_EQ(p, filled(0xEE));
}

TEST_F(PaletteTest, MissingFileGivesOneAndLeavesTheBuffer) {
    for (const LoaderCase &c : LOADERS) {
        SCOPED_TRACE(c.name);
        Palette p = pattern();
        EXPECT_EQ(c.load("NOSUCH.PAL", p.data()), 1);
        EXPECT_EQ(p, pattern());
    }
}

}  // namespace
