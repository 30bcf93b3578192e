// The front-ends' test of whether the displayed picture has changed: every
// part the picture is made of counts, and nothing else does.
#include <gtest/gtest.h>

#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "pc/picture.h"

namespace {

TEST(PictureWatch, SeesEveryPartOfThePictureAndNothingElse) {
    pc::Config c;
    c.vram_kb = 1024;
    pc::Machine m(c);
    m.attach();
    pc::PictureWatch watch;
    EXPECT_TRUE(watch.changed(m)) << "nothing seen yet";
    EXPECT_FALSE(watch.changed(m));

    struct Step {
        const char *what;
        void (*change)(pc::Machine &);
        bool changes;
    } steps[] = {
        {"a console line", [](pc::Machine &) { hgl::console_write("x\n", 2); }, true},
        {"the mode", [](pc::Machine &) { ASSERT_EQ(hg_init(1), 0); }, true},
        {"the last pixel in view", [](pc::Machine &m) { m.vram()[640 * 479 + 639] = 5; }, true},
        {"memory far past the view", [](pc::Machine &m) { m.vram()[m.vram_size() - 1] = 5; },
         false},
        {"a DAC entry",
         [](pc::Machine &) {
             hgl::port_out(0x3C8, 200);
             for (uint8_t v : {1, 2, 3}) hgl::port_out(0x3C9, v);
         },
         true},
        {"the display start", [](pc::Machine &) { ASSERT_EQ(hg_set_display_start(0, 1), 1); },
         true},
        {"the time", [](pc::Machine &m) { m.advance_us(1'000'000); }, false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change(m);
        EXPECT_EQ(watch.changed(m), s.changes);
        EXPECT_FALSE(watch.changed(m)) << "seen once, it is the picture seen";
    }
    watch.forget();
    EXPECT_TRUE(watch.changed(m)) << "a forgotten picture is shown again";
    EXPECT_FALSE(watch.changed(m));
    hg_close();
}

}  // namespace
