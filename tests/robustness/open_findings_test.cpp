// What the fuzz harnesses found that is not yet mended, each as the
// smallest case that shows it: a test of its own program, so that one that
// ends the program under the sanitizers leaves the others to report. Each
// moves to findings_test.cpp when its fault is fixed.
#include <gtest/gtest.h>

#include <climits>

#include "hgl/core/context.h"
#include "hgl/hgl.h"

namespace {

// A text that ends on a lead byte: the walk took the zero after it for
// the second byte and went on reading past the end of the text.
TEST(Findings, ByteKindStopsAtTheEndAfterALeadByte) {
    const char text[] = "\x88\0\x88\x61";  // the text is "\x88"; what follows is not it
    EXPECT_EQ(hg_byte_kind(text, 0), 1);
    EXPECT_EQ(hg_byte_kind(text, 1), 0);
    EXPECT_EQ(hg_byte_kind(text, 2), 0);
    EXPECT_EQ(hg_byte_kind(text, 3), 0);
}

// A character drawn at the right end of the int range: the pen's advance
// overflowed and wrapped to the far left.
TEST(Findings, ThePenDoesNotWrapAtTheEndOfTheIntRange) {
    hgl::screen = hgl::ScreenContext{};
    hg_putascii16(INT_MAX - 1, 0, 'A');
    EXPECT_GE(hgl::screen.pen_x, INT_MAX - 1);
    hg_putascii24(INT_MAX - 5, 0, 'A');
    EXPECT_GE(hgl::screen.pen_x, INT_MAX - 5);
    uint16_t code = 0x8861;
    hg_putch24(INT_MAX - 20, 0, &code);
    EXPECT_GE(hgl::screen.pen_x, INT_MAX - 20);
    hgl::screen = hgl::ScreenContext{};
}

}  // namespace
