// What the fuzz harnesses found, each as the smallest case that shows it.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "hgl/hgl.h"

namespace {

// Percentages of any int: the product of a component and the percentage
// overflowed an int.
TEST(Findings, PaletteScaleTakesAnyPercentage) {
    std::array<uint8_t, 768> source, out;
    source.fill(63);
    hg_palette_scale(source.data(), out.data(), INT_MAX, INT_MIN, -1582276097);
    EXPECT_EQ(out[0], uint8_t(int64_t(63) * INT_MAX / 100));
    EXPECT_EQ(out[1], uint8_t(int64_t(63) * INT_MIN / 100));
    EXPECT_EQ(out[2], uint8_t(int64_t(63) * -1582276097 / 100));
    hg_palette_scale(source.data(), out.data(), 50, 100, 0);
    EXPECT_EQ(out[0], 31);
    EXPECT_EQ(out[1], 63);
    EXPECT_EQ(out[2], 0);
}

}  // namespace
