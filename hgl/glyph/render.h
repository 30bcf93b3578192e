// The string renderers: a Johab string becomes glyphs in the glyph buffer,
// the attribute step changes them, the enlarged renderers double them, and
// a glyph put expands them into the current colours through a backend slot.
//
// Calltree, per character:
//   latin_glyph16/24 | fetch_glyph16/24 -> glyph buffer
//   -> apply_attributes (only when the attribute word is non-zero)
//   -> [enlarge16 | enlarge24_full | enlarge24_half -> local 48 x 48 buffer]
//   -> put_glyph16 | put_glyph12 | put_glyph_bits (| their _in_viewport forms)
// The plain string renderers do the same steps into the cells of a run (a
// syllable composed into its cell, a Latin glyph without attributes read
// from its set) and hand each run of up to 32 cells to put_glyph_run (or
// put_glyph_run_in_viewport), which draws them as the glyph puts would,
// one after the other; the glyph buffer ends as the per-character steps
// leave it. A block slot that changes the screen context in mid-string
// sees the change take effect from the next run on.
//
//   renderer                      size  coords    one-byte / two-byte cell  stops at x >=  pen
//   draw_text16                   16    page      8x16 / 16x16              screen_width    set, advanced
//   draw_text24                   24    page      12x24 / 24x24             screen_width    set, advanced
//   draw_text16_in_viewport       16    viewport  8x16 / 16x16              viewport_right  set, advanced
//   draw_text24_in_viewport       24    viewport  12x24 / 24x24             viewport_right  set, advanced
//   draw_big_text16               16    page      enlarged by mode          screen_width    untouched
//   draw_big_text24               24    page      enlarged by mode          screen_width    untouched
//   draw_big_text24_in_viewport   24    viewport  enlarged by mode          screen_width    untouched
//
// The viewport renderers compare their viewport-relative x with the page
// limit in the last column; clipping to the viewport is the slot's job.
#pragma once

namespace hgl {

void draw_text16(int x, int y, const char *text);
void draw_text24(int x, int y, const char *text);
void draw_text16_in_viewport(int x, int y, const char *text);
void draw_text24_in_viewport(int x, int y, const char *text);

// mode: bit 0 doubles the width, bit 1 the height; higher bits are ignored.
// With neither bit set the characters are drawn as blank cells of their
// normal size.
void draw_big_text16(int x, int y, const char *text, int mode);
void draw_big_text24(int x, int y, const char *text, int mode);
void draw_big_text24_in_viewport(int x, int y, const char *text, int mode);

}  // namespace hgl
