// Golden pictures are compared by their pixels, not by their file bytes, so
// that another encoder (a zlib or libpng update) changes nothing.
#pragma once

#include <string>

namespace hgl_test {

// Compares the PNG files got and golden pixel by pixel. Returns 0 when they
// show the same picture, 1 when they differ: then *message names the count
// and the first differing pixel (in reading order) with both colours, and
// the difference picture is written to diff_png (the golden, dimmed, with
// every differing pixel in magenta). 2 when a file cannot be read or the
// sizes differ, with *message saying which.
int compare_png_files(const std::string &got, const std::string &golden, const std::string &diff_png,
                      std::string *message);

}  // namespace hgl_test
