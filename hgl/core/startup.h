// Start-up and shutdown: the resolution table.
#pragma once

#include <cstdint>

namespace hgl {

struct Resolution {
    int width, height;
};

// Indexed by the mode index of hg_init and hg_set_mode. The last two match
// no mode; an index outside the table reads as them.
// clang-format off
constexpr Resolution resolutions[] = {
    {640, 400},   // 0
    {640, 480},   // 1
    {800, 600},   // 2
    {1024, 768},  // 3
    {1280, 1024}, // 4
    {320, 200},   // 5
    {320, 240},   // 6
    {400, 300},   // 7
    {512, 384},   // 8
    {640, 350},   // 9
    {0, 0},       // 10
    {0, 0},       // 11
};
// clang-format on
static_assert(sizeof resolutions / sizeof resolutions[0] == 12);

}  // namespace hgl
