/*
 * Reads two PNG files into buffers of three bytes a pixel and walks them in step, counting the
 * pixels that differ while filling a third buffer. A failed read or unequal sizes return early, so
 * that one index serves both pictures in the walk. Only a difference leads on to the message and
 * the diff file; equal pictures leave both untouched.
 */
#include "tests/demo/picture_compare.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "pc/png.h"

namespace hgl_test {

namespace {

std::string colour(const uint8_t *p) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

}  // namespace

int compare_png_files(const std::string &got, const std::string &golden, const std::string &diff_png,
                      std::string *message) {
    int w = 0, h = 0, gw = 0, gh = 0;
    std::vector<uint8_t> a, b;
    if (!pc::read_png(got, &w, &h, &a)) {
        *message = "cannot read " + got;
        return 2;
    }
    if (!pc::read_png(golden, &gw, &gh, &b)) {
        *message = "cannot read " + golden;
        return 2;
    }
    if (w != gw || h != gh) {
        *message = got + " is " + std::to_string(w) + " x " + std::to_string(h) + ", " + golden + " " +
                   std::to_string(gw) + " x " + std::to_string(gh);
        return 2;
    }
    std::vector<uint8_t> diff(a.size());
    long count = 0;
    size_t first = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        bool same = a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
        // The count rises only on a difference, so first is set once.
        if (!same && count++ == 0) first = i;
        // A dimmed channel is at most 255 / 4 = 63, so no golden colour passes for magenta.
        for (int c = 0; c < 3; ++c) diff[i + c] = same ? uint8_t(b[i + c] / 4) : (c == 1 ? 0 : 255);
    }
    if (count == 0) return 0;
    // With w = 40, offset 876 is pixel 292: column 292 % 40 = 12, row 292 / 40 = 7.
    size_t pixel = first / 3;
    *message = got + ": " + std::to_string(count) + (count == 1 ? " pixel differs" : " pixels differ") +
               " from " + golden + ", the first at (" + std::to_string(pixel % size_t(w)) + ", " +
               std::to_string(pixel / size_t(w)) + "): " + colour(&a[first]) + " where the golden has " +
               colour(&b[first]) + "; the difference picture ";
    if (pc::write_png(diff_png, w, h, diff.data()))
        *message += "is " + diff_png + " (differences in magenta)";
    else
        *message += "could not be written to " + diff_png;
    return 1;
}

}  // namespace hgl_test
