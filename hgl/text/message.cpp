// The message box: a one-line notice in the middle of the drawing page that
// waits for a key and takes itself away again.
//
//   x - 12                  x + 8n + 12
//     ┌───────────────────────┐  y - 6     raised white / dark grey frame,
//     │ ┌───────────────────┐ │            sunken ring 3 pixels in, filled
//     │ │ text (16 size)    │ │  y         with box_colour
//     │ └───────────────────┘ │
//     └───────────────────────┘  y + 22
//
// The saved area reaches two rows further up and one further down than the
// frame. The box is not clipped to the page: a text too long for it is cut
// where the frame buffer's mapping ends.
#include <cstring>

#include "hgl/core/arguments.h"
#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/windows.h"
#include "hgl/video/platform.h"

using namespace hgl;

int hg_message_box(const char *text, int text_colour, int box_colour) {
    constexpr int FRAME_COLOURS = 0x080F, DEPTH = 3;
    text = text_or_empty(text);
    const int64_t n = int64_t(std::strlen(text));
    const int64_t x = screen.screen_width / 2 - 4 * n, y = screen.screen_height / 2;
    text_colour &= 0xFF;
    box_colour &= 0xFF;

    const int saved = hg_save_area(clamped(x - 12), clamped(y - 8), clamped(8 * n + 25), 32);
    hg_bevel_box(2, clamped(x - 12), clamped(y - 6), clamped(x + 8 * n + 12), clamped(y + 22), DEPTH,
                 box_colour, FRAME_COLOURS);
    // Keeps the caller's colours in the one-level slot for the restore below.
    hg_set_colour(text_colour << 8 | box_colour);
    hg_puts16_c(clamped(x), clamped(y), text, box_colour << 8 | text_colour);
    wait_key();
    hg_restore_colour();
    return saved == 0 ? hg_restore_area() : -1;
}
