// Windows and the viewport stack.
//
// A window is drawn with the page primitives, from the outside in:
//
//   L,T ┌──────────────────────────────┐  0: outer frame (hg_rect)
//       │┌────────────────────────────┐│  15 top/left, 26 bottom/right, 29 body
//       ││┌──────────────────────────┐││  title bar: raised panel, fill and
//       │││ [=]      title           │││    text in title_colour, close box
//       ││└──────────────────────────┘││
//       ││ ┌────────────────────────┐ ││  interior panel at border b, sunken;
//       ││ │ viewport               │ ││    the viewport lies inside its edges
//       ││ └────────────────────────┘ ││
//       │└────────────────────────────┘│
//       └──────────────────────────────┘ R,B
//
// Page primitives do not clip to the page, so a window is expected to lie
// on it; whatever its corners, nothing is written outside the mapping.
// Corner sums are taken in 64 bits and saturated into the int arguments.
#include "hgl/text/windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "hgl/core/arguments.h"
#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/primitives.h"

namespace hgl {

ViewportStack viewport_stack;
Allocate allocate_block = std::malloc;

namespace {

constexpr int BODY = 29, SHADE = 26, LIGHT = 15, FRAME = 0;
constexpr int CLOSE_BOX_FILL = 7;

// The title's start in the title bar: centred, never left of the bar, and
// right of the close box when there is one.
int64_t title_x(int64_t width, size_t length, int64_t cell, bool close_box, int64_t after_box) {
    int64_t tx = (width - 8) / 2 - cell / 2 * int64_t(length);
    if (tx < 0) tx = 0;
    if (close_box && tx < after_box) tx = after_box;
    return tx;
}

void draw_title(const hg_window &w) {
    const int64_t L = w.left, T = w.top, R = w.right, h = w.title_height;
    hg_panel(clamped(L + 3), clamped(T + 3), clamped(R - 3), clamped(T + 4 + h), w.title_colour >> 8,
             (w.bevel_colour & 0xFF) << 8 | ((w.bevel_colour >> 8) & 0xFF));

    const int left = screen.viewport_left, top = screen.viewport_top;
    const int right = screen.viewport_right, bottom = screen.viewport_bottom;
    hg_set_viewport(clamped(L + 4), clamped(T + 4), clamped(R - 4), clamped(T + 3 + h));
    const char *title = w.title ? w.title : "";
    if (screen.ui_text16)
        hg_wputs16_c(clamped(title_x(R - L, std::strlen(title), 8, w.close_box, 22)), 0, title,
                     w.title_colour);
    else
        hg_wputs24_c(clamped(title_x(R - L, std::strlen(title), 12, w.close_box, 32)), 0, title,
                     w.title_colour);
    hg_set_viewport(left, top, right, bottom);

    if (!w.close_box) return;
    if (screen.ui_text16) {
        hg_bevel_box(1, clamped(L + 7), clamped(T + 7), clamped(L + 23), clamped(T + h), 1, CLOSE_BOX_FILL,
                     w.bevel_colour);
        hg_bevel_box(1, clamped(L + 10), clamped(T + 10), clamped(L + 20), clamped(T + h - 3), 1,
                     CLOSE_BOX_FILL, 0);
    } else {
        hg_bevel_box(1, clamped(L + 8), clamped(T + 8), clamped(L + 32), clamped(T + h - 1), 1,
                     CLOSE_BOX_FILL, w.bevel_colour);
        hg_bevel_box(1, clamped(L + 12), clamped(T + 12), clamped(L + 27), clamped(T + h - 5), 2,
                     CLOSE_BOX_FILL, 0);
    }
}

// The body, hg_fill_rect(x, y, w, h, BODY), but for the pixels of the
// interior panel's rectangle, which the panel's fill covers a few calls
// later with nothing reading them between: the same picture, with each
// byte of the interior filled once instead of twice.
void fill_body(int x, int y, int w, int h, const int (&panel)[4]) {
    if (h < 0) return;
    const int64_t left = x, right = int64_t(x) + w, top = y, bottom = int64_t(y) + h;  // inclusive
    const int64_t pl = panel[0], pt = panel[1], pr = panel[2], pb = panel[3];
    auto rows = [&](int64_t from, int64_t to, int64_t l, int64_t r) {
        if (from <= to && l <= r) fill_rows(l, from, r - l + 1, to - from + 1, BODY);
    };
    if (pl > pr || pt > pb) return rows(top, bottom, left, right);
    rows(top, std::min(bottom, pt - 1), left, right);
    const int64_t from = std::max(top, pt), to = std::min(bottom, pb);
    rows(from, to, left, std::min(right, pl - 1));
    rows(from, to, std::max(left, pr + 1), right);
    rows(std::max(top, pb + 1), bottom, left, right);
}

}  // namespace

}  // namespace hgl

using namespace hgl;

hg_window *hg_define_window(const char *title, int left, int top, int right, int bottom, int title_height,
                            int title_colour, int bevel_colour, int background, int border, int close_box,
                            int save_background, hg_window *record) {
    record->title = title;
    record->left = left;
    record->top = top;
    record->right = right;
    record->bottom = bottom;
    record->title_height = title_height;
    record->title_colour = title_colour;
    record->bevel_colour = bevel_colour;
    record->background = background;
    record->border = border;
    record->close_box = close_box != 0;
    record->save_background = save_background != 0;
    return record;
}

int hg_open_window(hg_window *record) {
    hg_window &w = *record;
    const int64_t L = w.left, T = w.top, R = w.right, B = w.bottom;
    const int64_t h = w.title_height, b = w.border;
    if (R - L < 32 || B - T < 4 * h) return -2;

    if (w.save_background) {
        // The rectangle with its right column and bottom row, in a block
        // of hg_block_size bytes; one whose corners or size leave the int
        // range cannot be read back through the block calls, and gets none,
        // nor does one turned upside down by a negative title height.
        const int64_t columns = R - L + 2, rows = B - T + 2;
        const bool fits = R < INT32_MAX && B < INT32_MAX && rows >= 0 && columns <= INT32_MAX &&
                          rows <= INT32_MAX / columns;
        void *block = fits ? allocate_block(size_t(columns * rows)) : nullptr;
        w.saved = static_cast<unsigned char *>(block);
        if (!block) return -1;
        hg_get_block(w.left, w.top, w.right + 1, w.bottom + 1, w.saved);
    }

    const int64_t g = h > 0 ? 2 * b : b;
    const int panel[] = {clamped(L + b), clamped(T + h + g), clamped(R - b), clamped(B - b)};
    fill_body(clamped(L + 2), clamped(T + 2), clamped(R - L - 4), clamped(B - T - 3), panel);
    hg_edges_bottom_right(clamped(L + 1), clamped(T + 1), clamped(R - 1), clamped(B - 1), SHADE);
    hg_edges_top_left(clamped(L + 1), clamped(T + 1), clamped(R - 1), clamped(B - 1), LIGHT);
    if (h > 0) draw_title(w);
    hg_panel(panel[0], panel[1], panel[2], panel[3], w.background, w.bevel_colour);
    hg_rect(w.left, w.top, w.right, w.bottom, FRAME);

    if (hg_push_viewport(clamped(L + b + 1), clamped(T + h + g + 1), clamped(R - b - 1),
                         clamped(B - b - 1))) {
        screen.viewport_fill = w.background;
        viewport_stack.entries[viewport_stack.depth - 1].window = record;
    }
    return 0;
}

void hg_close_window(hg_window *record) {
    hg_window &w = *record;
    if (!w.save_background) {
        hg_fill_area(w.left, w.top, w.right, w.bottom, screen.screen_bg_colour);
    } else if (w.saved) {
        // Through the slot, so that in transparent mode the saved colour-0
        // pixels leave what is on the page now.
        if (screen.screen_put)
            screen.screen_put(w.left, w.top, clamped(int64_t(w.right) + 1), clamped(int64_t(w.bottom) + 1),
                              w.saved);
        std::free(w.saved);
        w.saved = nullptr;
    }
    // Back to the state before this window's open, dropping whatever was
    // pushed by hand inside it and not popped; nothing when its entry is
    // gone or it never had one.
    ViewportStack &s = viewport_stack;
    for (int i = s.depth; i-- > 0;) {
        if (s.entries[i].window != record) continue;
        s.depth = i + 1;
        hg_pop_viewport();
        break;
    }
}

void hg_set_viewport(int left, int top, int right, int bottom) {
    screen.viewport_left = left;
    screen.viewport_top = top;
    screen.viewport_right = right;
    screen.viewport_bottom = bottom;
}

int hg_push_viewport(int left, int top, int right, int bottom) {
    ViewportStack &s = viewport_stack;
    if (s.depth == VIEWPORT_STACK_DEPTH) return 0;
    s.entries[s.depth++] = {
        screen.viewport_left, screen.viewport_top, screen.viewport_right, screen.viewport_bottom,
        screen.viewport_fill, screen.pen_x,        screen.pen_y,          nullptr};
    hg_set_viewport(left, top, right, bottom);
    return 1;
}

int hg_pop_viewport(void) {
    ViewportStack &s = viewport_stack;
    if (s.depth == 0) return 0;
    const ViewportEntry &e = s.entries[--s.depth];
    hg_set_viewport(e.left, e.top, e.right, e.bottom);
    screen.viewport_fill = e.fill;
    screen.pen_x = e.pen_x;
    screen.pen_y = e.pen_y;
    return 1;
}

void hg_clear_viewport(int colour) {
    hg_fill_area(screen.viewport_left, screen.viewport_top, screen.viewport_right, screen.viewport_bottom,
                 colour);
}

int hg_viewport_max_x(void) { return clamped(int64_t(screen.viewport_right) - screen.viewport_left); }
int hg_viewport_max_y(void) { return clamped(int64_t(screen.viewport_bottom) - screen.viewport_top); }
