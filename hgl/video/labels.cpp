// Labels: a bevelled box in the label style with a line of text inside,
// sized from the text's length in bytes (a Hangul character is two bytes
// and one 16-pixel cell, so the box fits either kind of text).
#include <algorithm>
#include <climits>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/hgl.h"

namespace {

// A box corner past a very long text is held at the largest int; the box
// is then cut by the frame buffer like any other.
int corner(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

void label_box(int x, int y, int64_t right, int64_t bottom) {
    using hgl::screen;
    hg_bevel_box(screen.label_kind, x, y, corner(right), corner(bottom), screen.label_bevel_depth,
                 screen.label_fill, screen.label_bevel_colours);
}

}  // namespace

extern "C" {

void hg_label16(int x, int y, const char *text) {
    if (!text) text = "";
    int64_t n = int64_t(std::strlen(text));
    label_box(x, y, int64_t(x) + 8 * (n + 1), int64_t(y) + 24);
    hg_puts16(corner(int64_t(x) + 4), corner(int64_t(y) + 4), text);
}

void hg_label24(int x, int y, const char *text) {
    if (!text) text = "";
    int64_t n = int64_t(std::strlen(text));
    label_box(x, y, int64_t(x) + 12 * n + 8, int64_t(y) + 32);
    hg_puts24(corner(int64_t(x) + 4), corner(int64_t(y) + 4), text);
}

}  // extern "C"
