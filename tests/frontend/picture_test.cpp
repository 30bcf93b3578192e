// The front-ends' copy of the displayed picture: every part the picture is
// made of counts as a change and nothing else does, the rows that changed
// are the ones named, and the conversion through the DAC's table gives what
// the machine's own picture gives, pixel for pixel, however few rows were
// converted at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "pc/picture.h"
#include "pc/textscreen.h"

namespace {

constexpr pc::PixelLayout RGBA{0, 8, 16, 0xFF000000u};

// The converted picture as RGB bytes, to compare with the machine's.
std::string rgb_of(const std::vector<uint32_t> &pixels) {
    std::string rgb;
    for (uint32_t p : pixels) rgb += {char(p & 0xFF), char(p >> 8 & 0xFF), char(p >> 16 & 0xFF)};
    return rgb;
}

void expect_machine_picture(pc::Machine &m, pc::Picture &picture, std::vector<uint32_t> &out,
                            const char *what) {
    SCOPED_TRACE(what);
    picture.take(m, {});
    picture.convert(out, RGBA);
    EXPECT_FALSE(picture.has_changes()) << "converted, the changes are forgotten";
    int w = 0, h = 0;
    std::string want = m.picture_rgb(&w, &h);
    ASSERT_EQ(picture.width(), w);
    ASSERT_EQ(picture.height(), h);
    EXPECT_TRUE(rgb_of(out) == want);
    std::vector<uint32_t> fresh;
    pc::Picture whole;
    whole.take(m, {});
    whole.convert(fresh, RGBA);
    EXPECT_TRUE(fresh == out) << "the rows converted one change at a time make the whole";
}

TEST(Picture, SeesEveryPartOfThePictureAndNothingElse) {
    pc::Config c;
    c.vram_kb = 1024;
    pc::Machine m(c);
    m.attach();
    pc::Picture picture;
    EXPECT_TRUE(picture.take(m, {})) << "nothing seen yet";
    EXPECT_TRUE(picture.is_text());
    EXPECT_FALSE(picture.take(m, {}));

    struct Step {
        const char *what;
        void (*change)(pc::Machine &);
        bool changes;
        int first, end;  // the rows named as changed (all: 0, 480)
    } steps[] = {
        {"a console line", [](pc::Machine &) { hgl::console_write("x\n", 2); }, true, 0, 400},
        {"the mode", [](pc::Machine &) { ASSERT_EQ(hg_init(1), 0); }, true, 0, 480},
        {"the last pixel in view", [](pc::Machine &m) { m.vram()[640 * 479 + 639] = 5; }, true, 479, 480},
        {"two rows apart", [](pc::Machine &m) { m.vram()[640 * 10] = m.vram()[640 * 20] = 7; }, true, 10, 21},
        {"memory far past the view", [](pc::Machine &m) { m.vram()[m.vram_size() - 1] = 5; }, false, 0, 0},
        {"a console line in graphics", [](pc::Machine &) { hgl::console_write("y\n", 2); }, false, 0, 0},
        {"a DAC entry",
         [](pc::Machine &) {
             hgl::port_out(0x3C8, 200);
             for (uint8_t v : {1, 2, 3}) hgl::port_out(0x3C9, v);
         },
         true, 0, 480},
        // Each row shows the line below it: those unlike their neighbour change.
        {"the display start", [](pc::Machine &) { ASSERT_EQ(hg_set_display_start(0, 1), 1); }, true, 9, 480},
        {"the time", [](pc::Machine &m) { m.advance_us(1'000'000); }, false, 0, 0},
    };
    std::vector<uint32_t> out;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change(m);
        EXPECT_EQ(picture.take(m, {}), s.changes);
        EXPECT_EQ(picture.first_changed(), s.first);
        EXPECT_EQ(picture.end_changed(), s.end);
        EXPECT_FALSE(picture.take(m, {})) << "taken once, it is the picture taken";
        picture.convert(out, RGBA);
    }
    picture.forget();
    EXPECT_TRUE(picture.take(m, {})) << "a forgotten picture is shown again";
    EXPECT_EQ(picture.end_changed(), 480);
    EXPECT_FALSE(picture.take(m, {}));
    hg_close();
}

TEST(Picture, ConvertsAsTheMachineShowsIt) {
    pc::Config c;
    c.vram_kb = 1024;
    pc::Machine m(c);
    m.attach();
    ASSERT_EQ(hg_init(1), 0);
    for (size_t i = 0; i < m.vram_size(); ++i) m.vram()[i] = uint8_t(i * 7 + i / 640);
    pc::Picture picture;
    std::vector<uint32_t> out;
    expect_machine_picture(m, picture, out, "8 bits");

    m.vram()[640 * 100 + 3] ^= 0xFF;
    expect_machine_picture(m, picture, out, "one row changed");
    hgl::port_out(0x3C8, m.vram()[0]);
    for (uint8_t v : {63, 0, 31}) hgl::port_out(0x3C9, v);
    expect_machine_picture(m, picture, out, "the DAC changed");
    // 1024 KB hold 1638 lines of 640: the view from line 1400 runs past
    // the end of video memory, where the card shows black.
    ASSERT_EQ(hg_set_display_start(5, 1400), 1);
    expect_machine_picture(m, picture, out, "past the end of video memory");

    // 640 x 480, 16 bits a pixel.
    hgl::RealModeRegs r{};
    r.eax = 0x4F02;
    r.ebx = 0x4111;
    ASSERT_EQ(hgl::real_mode_interrupt(0x10, r), 0);
    ASSERT_EQ(r.eax & 0xFFFF, 0x004Fu);
    for (size_t i = 0; i < m.vram_size(); ++i) m.vram()[i] = uint8_t(i * 13 + i / 1280);
    expect_machine_picture(m, picture, out, "16 bits");

    ASSERT_EQ(set_text_mode(), 0);
    picture.take(m, {});
    picture.convert(out, RGBA);
    EXPECT_TRUE(picture.is_text());
    EXPECT_EQ(picture.width(), pc::TEXT_WIDTH);
    EXPECT_TRUE(rgb_of(out) == pc::text_screen_rgb(m.console(), {}));
    hg_close();
}

}  // namespace
