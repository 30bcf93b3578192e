// The renderers' shortcut for a cell that lies wholly inside the page: the
// glyph's bits go straight into the frame buffer, eight pixels a store,
// instead of through the pixel block and the slot.
//
// Preconditions, every one checked; when one fails, put_glyph_direct draws
// nothing and returns false, and the caller uses the glyph put, which is the
// reference:
//   - screen_put is one of the two page backends (a caller's own slot is
//     always called);
//   - the cell [x, x + width) x [y, y + rows) lies inside the page, and all
//     its bytes inside the mapping, with a positive line stride;
//   - width is 8, 12, 16, 24, 32 or 48 (whole bytes, or whole bytes and
//     the high half of one more), rows at most 48.
// Then the pixels are exactly the glyph put's: ink in fg_colour, the rest in
// the background the glyph put fills with (0 in transparent mode), and the
// transparent backend's rule that a 0 byte is not written.
//
// The pixel block is not filled on this path; it keeps the pixels of the
// last glyph that went through a glyph put.
#pragma once

#include <cstdint>

namespace hgl {

// Off: every cell goes through the glyph puts. Tests compare the two.
extern bool direct_puts;

bool put_glyph_direct(int x, int y, int width, int rows, int row_bytes, const uint8_t *bits);

}  // namespace hgl
