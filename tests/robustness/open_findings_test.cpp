// What the fuzz harnesses found that is not yet mended, each as the
// smallest case that shows it: a test of its own program, so that one that
// ends the program under the sanitizers leaves the others to report. Each
// moves to findings_test.cpp when its fault is fixed.
#include <gtest/gtest.h>

#include <climits>

#include "hgl/core/context.h"
#include "hgl/hgl.h"

namespace {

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
