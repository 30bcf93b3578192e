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
    uint8_t *frame_buffer;
    size_t frame_buffer_size;  // bytes mapped at frame_buffer: nothing is written past them
    int line_stride;
    int screen_width, screen_height;
    int display_memory_kb;
    // The controller's mode numbers in its order, ended by 0xFFFF (-1);
    // empty (first entry -1) until the controller has been detected.
    int16_t mode_list[MODE_LIST_CAPACITY];
    int visible_width, visible_height;  // saved while the virtual screen is active
    int page_origin_x, page_origin_y;

    // Colours and their one-level save.
    int fg_colour, bg_colour;
    int prev_fg_colour, prev_bg_colour;
    int screen_bg_colour, prev_screen_bg_colour;

    // Drawing backends.
    int transparent_mode;
    PutBlock screen_put;
    PutBlock viewport_put;

    // Viewport: inclusive corners of the current window interior, page-relative.
    int viewport_left, viewport_top, viewport_right, viewport_bottom;
    int viewport_fill;

    // Text.
    int pen_x, pen_y;
    int attribute_word, prev_attribute_word;

    KeyService key_service;

    // Label style: box kind, interior colour, bevel colour word, bevel depth.
    int label_kind, label_fill, label_bevel_colours, label_bevel_depth;

    int ui_text16;  // 1: the library's own texts use the 16 size, 0: the 24 size
};

extern ScreenContext screen;

}  // namespace hgl
