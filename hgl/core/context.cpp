// The screen context, the colour words and the screen clear.
#include "hgl/core/context.h"

#include <cstring>

#include "hgl/hgl.h"
#include "hgl/video/backends.h"
#include "hgl/video/mapping.h"

namespace hgl {

namespace {

// The opaque backends are in the slots from the first instruction on, so a
// drawing call made before start-up goes through them into a mapping of
// size zero and draws nothing, instead of calling through a null slot.
constexpr ScreenContext initial_screen() {
    ScreenContext s;
    s.screen_put = put_block_opaque;
    s.viewport_put = put_block_in_viewport_opaque;
    s.screen_glyph = put_glyph_opaque;
    s.viewport_glyph = put_glyph_in_viewport_opaque;
    s.screen_glyph_run = put_glyph_run_opaque;
    s.viewport_glyph_run = put_glyph_run_in_viewport_opaque;
    return s;
}

}  // namespace

constinit ScreenContext screen = initial_screen();

}  // namespace hgl

using namespace hgl;

void hg_set_colour(int word) {
    screen.prev_fg_colour = screen.fg_colour;
    screen.prev_bg_colour = screen.bg_colour;
    screen.fg_colour = word & 0xFF;
    screen.bg_colour = (word >> 8) & 0xFF;
}

int hg_get_colour(void) { return screen.bg_colour << 8 | screen.fg_colour; }

void hg_restore_colour(void) {
    screen.fg_colour = screen.prev_fg_colour;
    screen.bg_colour = screen.prev_bg_colour;
}

void hg_swap_colour(void) {
    int fg = screen.fg_colour;
    screen.fg_colour = screen.bg_colour;
    screen.bg_colour = fg;
}

#if HGL_EDITION == 1
void hg_set_colours(int fg, int bg) {
    screen.fg_colour = screen.prev_fg_colour = fg & 0xFF;
    screen.bg_colour = screen.prev_bg_colour = bg & 0xFF;
}
#endif

void hg_set_screen_colour(int word) {
    screen.prev_screen_bg_colour = screen.screen_bg_colour;
    screen.screen_bg_colour = (word >> 8) & 0xFF;
}

void hg_restore_screen_colour(void) { screen.screen_bg_colour = screen.prev_screen_bg_colour; }

void hg_clear_screen(int colour) {
    // One fill of line_stride x screen_height bytes from the page's first
    // pixel: the whole page with its margins, cut at the end of the mapping.
    int64_t start = page_offset(0, 0);
    Span span = mapped_span(start, int64_t(screen.line_stride) * screen.screen_height);
    if (!span.empty()) std::memset(screen.frame_buffer + span.begin, colour, size_t(span.size()));
}

void hg_set_label_style(int kind, int fill, int bevel_colours, int bevel_depth) {
    screen.label_kind = kind;
    screen.label_fill = fill;
    screen.label_bevel_colours = bevel_colours;
    screen.label_bevel_depth = bevel_depth;
}
