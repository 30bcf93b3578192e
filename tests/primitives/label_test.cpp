// Labels: the box in the label style, sized from the text, and the text at
// (4, 4) inside it. No fonts are loaded, so the text shows as blank cells in
// the background colour.
#include <gtest/gtest.h>

#include <algorithm>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "pc/pc.h"

namespace {

class Label : public ::testing::Test {
protected:
    pc::Machine machine;
    void SetUp() override {
        machine.attach();
        hgl::screen = hgl::ScreenContext{};
        ASSERT_EQ(hg_init(1), 0);
        hg_set_colour(0x0B0A);
        hg_set_label_style(0, 'f', 'l' | 'd' << 8, 2);
    }
    void TearDown() override {
        hg_close();
        hgl::screen = hgl::ScreenContext{};
    }
    uint8_t at(int x, int y) { return machine.vram()[y * 640 + x]; }

    // The kind-0 frame from (x1, y1) to (x2, y2) in the light colour,
    // filled inside.
    void expect_box(int x1, int y1, int x2, int y2) {
        for (int x = x1; x <= x2; ++x) {
            ASSERT_EQ(at(x, y1), 'l') << x;
            ASSERT_EQ(at(x, y2), 'l') << x;
        }
        for (int y = y1; y <= y2; ++y) {
            ASSERT_EQ(at(x1, y), 'l') << y;
            ASSERT_EQ(at(x2, y), 'l') << y;
        }
        EXPECT_EQ(at(x1 + 1, y1 + 1), 'f');
        EXPECT_EQ(at(x2 - 1, y2 - 1), 'f');
        EXPECT_EQ(at(x2 + 1, y1), 0);
        EXPECT_EQ(at(x1, y2 + 1), 0);
    }
};

TEST_F(Label, Label16BoxIsOneCellWiderThanTheText) {
    hg_label16(10, 20, "abc");
    expect_box(10, 20, 10 + 8 * 4, 20 + 24);
    EXPECT_EQ(at(14, 24), 0x0B);            // the first cell
    EXPECT_EQ(at(14 + 23, 24 + 15), 0x0B);  // the last pixel of the third
    EXPECT_EQ(at(14 + 24, 24), 'f');        // past the text
    EXPECT_EQ(at(14, 24 + 16), 'f');        // below it
}

TEST_F(Label, Label24BoxFitsTwelvePixelCells) {
    hg_label24(10, 20, "ab");
    expect_box(10, 20, 10 + 12 * 2 + 8, 20 + 32);
    EXPECT_EQ(at(14, 24), 0x0B);
    EXPECT_EQ(at(14 + 23, 24 + 23), 0x0B);
    EXPECT_EQ(at(14 + 24, 24), 'f');
}

TEST_F(Label, TheStyleDecidesTheBox) {
    hg_set_label_style(3, 'f', 'l' | 'd' << 8, 2);  // no such kind: no box
    hg_label16(10, 20, "abc");
    EXPECT_EQ(at(10, 20), 0);
    EXPECT_EQ(at(14, 24), 0x0B);  // the text is drawn all the same
}

// The small modes' menu draws its labels from x = -1: the left edge runs
// down the last column of the lines above, and the byte before the frame
// buffer is not touched.
TEST_F(Label, LabelsLeftOfThePageWrapIntoTheLineAbove) {
    ASSERT_EQ(hg_set_mode(5), 0);  // 320 x 200
    ASSERT_EQ(hgl::screen.line_stride, 320);
    std::fill(machine.vram(), machine.vram() + 320 * 200, 0);
    hg_label16(-1, 0, "0.  640 x  400");
    const uint8_t *v = machine.vram();
    EXPECT_EQ(v[0], 'l');               // the top edge from x = 0 on
    EXPECT_EQ(v[319], 'l');             // (-1, 1) is the last pixel of line 0
    EXPECT_EQ(v[23 * 320 + 319], 'l');  // and so on down to (-1, 24), the bottom corner
    EXPECT_EQ(v[24 * 320 + 319], 0);    // (-1, 25)
}

}  // namespace
