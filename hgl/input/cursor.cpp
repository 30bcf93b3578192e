// The text cursor: a block that shows the glyph of the cell under it and
// blinks by drawing that glyph inverted and plain in turn.
//
// It keeps its own copy of the glyph, because the glyph buffer belongs to
// whatever is drawn next, and the pixels it covers, so that hiding it puts
// the cell back as it was. The blink is paced by the BIOS tick count,
// which the key step polls while it waits for a key.
#include <cstring>

#include "hgl/core/arguments.h"
#include "hgl/core/context.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"
#include "hgl/input/automaton.h"
#include "hgl/input/editor.h"
#include "hgl/video/backends.h"
#include "hgl/video/platform.h"

namespace hgl {

TextCursor text_cursor;

namespace {

// The glyph of the cell: the syllable being composed, else the character.
// Returns the width in cells.
int cell_glyph(int size, uint16_t cell) {
    const bool big = size == 24;
    if (composing()) {
        const uint16_t code = hg_compose_code();
        big ? compose_hangul24(code >> 8, code & 0xFF) : compose_hangul16(code >> 8, code & 0xFF);
        return 2;
    }
    if (cell >= 0x8000) {
        big ? fetch_glyph24(cell >> 8, cell & 0xFF) : fetch_glyph16(cell >> 8, cell & 0xFF);
        return 2;
    }
    big ? latin_glyph24(uint8_t(cell)) : latin_glyph16(uint8_t(cell));
    return 1;
}

void show(int size, int x, int y, uint16_t cell) {
    TextCursor &c = text_cursor;
    const int width = cell_glyph(size, cell);
    const int cell_width = size == 24 ? 12 : 8;
    std::memcpy(c.bitmap, glyph_buffer, size == 24 ? 72 : 32);
    c.size = size;
    c.x = x;
    c.y = y;
    c.right = clamped(int64_t(x) + int64_t(cell_width) * width);
    c.bottom = clamped(int64_t(y) + size);
    hg_get_block(c.x, c.y, c.right, c.bottom, c.saved);
    c.next_toggle = bios_ticks();
    c.shown_width = width;
}

// The tick count starts again from 0 at midnight; a count that went back
// is taken as due, so the cursor does not stop blinking for a day.
bool blink_due(uint32_t now, uint32_t next) { return now >= next || now + BLINK_TICKS < next; }

void blink(int size, int x, int y, uint16_t cell) {
    TextCursor &c = text_cursor;
    if (!c.shown_width) show(size, x, y, cell);
    const uint32_t now = bios_ticks();
    if (!blink_due(now, c.next_toggle)) return;
    c.next_toggle = now + BLINK_TICKS;
    for (uint8_t &b : c.bitmap) b = uint8_t(~b);
    if (c.size == 24) {
        if (c.shown_width == 2)
            put_glyph_bits(c.x, c.y, 24, 24, c.bitmap);
        else
            put_glyph12(c.x, c.y, 12, 24, c.bitmap);
    } else {
        if (c.shown_width == 2)
            put_glyph16(c.x, c.y, 16, c.bitmap);
        else
            put_glyph_bits(c.x, c.y, 8, 16, c.bitmap);
    }
}

// The saved rectangle goes back whatever size hides it.
void hide() {
    TextCursor &c = text_cursor;
    if (!c.shown_width) return;
    if (screen.screen_put) screen.screen_put(c.x, c.y, c.right, c.bottom, c.saved);
    c.shown_width = 0;
}

}  // namespace

}  // namespace hgl

using namespace hgl;

void hg_blink_cursor16(int x, int y, uint16_t cell) { blink(16, x, y, cell); }
void hg_blink_cursor24(int x, int y, uint16_t cell) { blink(24, x, y, cell); }
void hg_hide_cursor16(void) { hide(); }
void hg_hide_cursor24(void) { hide(); }
