// The calls of one size for the input screens' own texts (the line editor,
// the selection windows, the symbol menu), so that a screen chooses its
// size once, from the UI text size flag, instead of at every call.
#pragma once

#include <cstdint>

#include "hgl/core/context.h"
#include "hgl/hgl.h"

namespace hgl {

struct UiFace {
    int cell;  // a half-width cell: 8 or 12 pixels
    void (*puts)(int x, int y, const char *text);
    void (*puts_a)(int x, int y, const char *text, int attr);
    void (*putascii)(int x, int y, unsigned char byte);
    void (*blink_cursor)(int x, int y, uint16_t cell);
    void (*hide_cursor)();
    int (*select_code)(const uint16_t *list, int count, const char *title);
    void (*graphic_menu)();
};

inline constexpr UiFace ui_face16 = {8,
                                     hg_puts16,
                                     hg_puts16_a,
                                     hg_putascii16,
                                     hg_blink_cursor16,
                                     hg_hide_cursor16,
                                     hg_select_code16,
                                     hg_graphic_menu16};
inline constexpr UiFace ui_face24 = {12,
                                     hg_puts24,
                                     hg_puts24_a,
                                     hg_putascii24,
                                     hg_blink_cursor24,
                                     hg_hide_cursor24,
                                     hg_select_code24,
                                     hg_graphic_menu24};

// The face of the UI text size now.
inline const UiFace &ui_face() { return screen.ui_text16 ? ui_face16 : ui_face24; }

}  // namespace hgl
