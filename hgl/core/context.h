// The screen context: the library's whole display state in one global
// record. Every drawing, text, window and key call reads `screen` directly,
// so that the inner loops need no handle and no lookup.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hgl {

// A backend slot: put the pixel block [left, right) x [top, bottom), one
// colour index per byte, row after row. Each installed backend clips it
// (to the drawable area or to the viewport) and to the mapping.
using PutBlock = void (*)(int left, int top, int right, int bottom, const uint8_t *pixels);

// How the rows of a 1-bit glyph are laid out (most significant bit leftmost):
//   Packed   (width + 7) / 8 bytes a row, width pixels of ink;
//   Sixteen  2 bytes a row, 16 pixels (the block is 16 wide);
//   Twelve   2 bytes a row of which 12 pixels are ink, the rest of the width background.
enum class GlyphRows : uint8_t { Packed, Sixteen, Twelve };

// A glyph slot, beside each block slot: put a glyph of `rows` rows, `width`
// pixels wide, at (x, y) in the current colours, clipped as its block slot
// clips. The library's backends (backends.h) fill both slots together.
using PutGlyph = void (*)(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout);

// One cell of a run of glyphs: where it starts, how wide it is, and its
// bitmap with the layout of its rows, as a glyph slot takes them.
struct GlyphCell {
    int x;
    uint8_t width;
    GlyphRows layout;
    const uint8_t *bits;
};

// A glyph run slot, beside each glyph slot: the cells of a line of text,
// all `rows` rows high at row y, drawn in order exactly as one call of the
// glyph slot per cell would draw them. The string renderers hand over a
// line's cells this way, so that the clip and the mapping are looked at
// once for the run instead of once per cell.
using PutGlyphRun = void (*)(int y, int rows, const GlyphCell *cells, int count);

// The keyboard BIOS service that key reading goes through. The command is
// the int 16h function; the result is what the BIOS leaves in AX.
enum KeyCommand : int {
    KEY_READ = 0x00,         // AH = scan code, AL = character (0 for an extended key)
    KEY_SHIFT_STATE = 0x02,  // AL = the BIOS shift flags
};
using KeyService = uint16_t (*)(int command);

constexpr int MODE_LIST_CAPACITY = 512;

struct ScreenContext {
    // Filled by the mode set-up; changed by the page and virtual-screen calls.
    uint8_t *frame_buffer = nullptr;
    size_t frame_buffer_size = 0;  // bytes mapped at frame_buffer: nothing is written past them
    int line_stride = 0;
    int screen_width = 0, screen_height = 0;
    int display_memory_kb = 0;
    // The controller's mode numbers in its order, ended by 0xFFFF (-1);
    // empty (first entry -1) until the controller has been detected.
    int16_t mode_list[MODE_LIST_CAPACITY] = {-1};
    int visible_width = 0, visible_height = 0;  // saved while the virtual screen is active
    int page_origin_x = 0, page_origin_y = 0;

    // Colours and their one-level save.
    int fg_colour = 0, bg_colour = 0;
    int prev_fg_colour = 0, prev_bg_colour = 0;
    int screen_bg_colour = 0, prev_screen_bg_colour = 0;

    // Drawing backends.
    int transparent_mode = 0;
    PutBlock screen_put = nullptr;
    PutBlock viewport_put = nullptr;
    PutGlyph screen_glyph = nullptr;
    PutGlyph viewport_glyph = nullptr;
    PutGlyphRun screen_glyph_run = nullptr;
    PutGlyphRun viewport_glyph_run = nullptr;

    // Viewport: inclusive corners of the current window interior, page-relative.
    int viewport_left = 0, viewport_top = 0, viewport_right = 0, viewport_bottom = 0;
    int viewport_fill = 0;

    // Text.
    int pen_x = 0, pen_y = 0;
    int attribute_word = 0, prev_attribute_word = 0;

    KeyService key_service = nullptr;

    // Label style: box kind, interior colour, bevel colour word, bevel depth.
    int label_kind = 0, label_fill = 0, label_bevel_colours = 0, label_bevel_depth = 0;

    int ui_text16 = 1;  // 1: the library's own texts use the 16 size, 0: the 24 size
};

extern ScreenContext screen;

}  // namespace hgl
