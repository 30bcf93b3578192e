#include "hgl/glyph/render.h"

#include <cstdint>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/core/fonts.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/syllable.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"
#include "hgl/text/attributes.h"
#include "hgl/text/effects.h"
#include "hgl/video/backends.h"

namespace hgl {

namespace {

// The pen moves right by a cell, held at the end of the int range: a text
// drawn at the far right ends there instead of wrapping to the far left.
constexpr int advance(int x, int by) { return x > INT32_MAX - by ? INT32_MAX : x + by; }

// What the plain renderers differ in: the glyph lookups of the size, the
// glyph puts of the coordinate space, and the right-edge limit.
// A two-byte code that fetch_glyph composes: neither symbol nor Hanja.
constexpr bool composed(uint8_t c, uint8_t s) {
    return !is_symbol_code(c, s) && !is_hanja_code(unsigned(c) << 8 | s);
}

// A syllable is composed with its attributes in one pass (compose.h);
// every other glyph is looked up, then the attribute step changes it.
struct Text16 {
    static constexpr int half = 8, full = 16, rows = 16, half_bytes = 16, full_bytes = 32;
    static void half_glyph(uint8_t c) {
        latin_glyph16(c);
        if (screen.attribute_word) apply_attributes(16, 0);
    }
    static void full_glyph(uint8_t c, uint8_t s) {
        if (composed(c, s)) return compose_hangul16(c, s, screen.attribute_word);
        fetch_glyph16(c, s);
        if (screen.attribute_word) apply_attributes(32, 1);
    }
    static const uint8_t *latin_set() { return font_store.latin16; }
    static void compose_into(uint8_t *out, uint8_t c, uint8_t s, int attr) {
        compose_hangul16_into(out, c, s, attr);
    }
    static void fetch(uint8_t c, uint8_t s) { fetch_glyph16(c, s); }
};

struct Text24 {
    static constexpr int half = 12, full = 24, rows = 24, half_bytes = 48, full_bytes = 72;
    static void half_glyph(uint8_t c) {
        latin_glyph24(c);
        if (screen.attribute_word) apply_attributes(48, 0);
    }
    static void full_glyph(uint8_t c, uint8_t s) {
        if (composed(c, s)) return compose_hangul24(c, s, screen.attribute_word);
        fetch_glyph24(c, s);
        if (screen.attribute_word) apply_attributes(72, 1);
    }
    static const uint8_t *latin_set() { return font_store.latin24; }
    static void compose_into(uint8_t *out, uint8_t c, uint8_t s, int attr) {
        compose_hangul24_into(out, c, s, attr);
    }
    static void fetch(uint8_t c, uint8_t s) { fetch_glyph24(c, s); }
};

struct Page16 : Text16 {
    static constexpr GlyphRows half_rows = GlyphRows::Packed, full_rows = GlyphRows::Sixteen;
    static int limit() { return screen.screen_width; }
    static void put_half(int x, int y) { put_glyph_bits(x, y, 8, 16, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph16(x, y, 16, glyph_buffer); }
    static void put_run(int y, const GlyphCell *cells, int n) { put_glyph_run(y, rows, cells, n); }
};

struct Page24 : Text24 {
    static constexpr GlyphRows half_rows = GlyphRows::Twelve, full_rows = GlyphRows::Packed;
    static int limit() { return screen.screen_width; }
    static void put_half(int x, int y) { put_glyph12(x, y, 12, 24, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph_bits(x, y, 24, 24, glyph_buffer); }
    static void put_run(int y, const GlyphCell *cells, int n) { put_glyph_run(y, rows, cells, n); }
};

struct Viewport16 : Text16 {
    static constexpr GlyphRows half_rows = GlyphRows::Packed, full_rows = GlyphRows::Sixteen;
    static int limit() { return screen.viewport_right; }
    static void put_half(int x, int y) { put_glyph_bits_in_viewport(x, y, 8, 16, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph16_in_viewport(x, y, 16, glyph_buffer); }
    static void put_run(int y, const GlyphCell *cells, int n) {
        put_glyph_run_in_viewport(y, rows, cells, n);
    }
};

struct Viewport24 : Text24 {
    static constexpr GlyphRows half_rows = GlyphRows::Twelve, full_rows = GlyphRows::Packed;
    static int limit() { return screen.viewport_right; }
    static void put_half(int x, int y) { put_glyph12_in_viewport(x, y, 12, 24, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph_bits_in_viewport(x, y, 24, 24, glyph_buffer); }
    static void put_run(int y, const GlyphCell *cells, int n) {
        put_glyph_run_in_viewport(y, rows, cells, n);
    }
};

// A blank glyph of every size, for a Latin set that is not installed.
constexpr uint8_t blank_glyph[GLYPH_BUFFER_SIZE] = {};

// The cells of a line collected for the run slot: each glyph is made where
// the cell keeps it (a Latin glyph without attributes is read straight from
// its set), and the run is handed over when it is full or the line ends.
// The glyph buffer is left as the character-by-character pipeline leaves
// it: each lookup writes the first bytes of its own kind, so what remains
// is the last full-width glyph, then over its first bytes the last
// half-width one if that came after it.
template <class Face>
struct Run {
    static constexpr int CELLS = 32;
    GlyphCell cells[CELLS];
    alignas(8) uint8_t glyphs[CELLS][Face::full_bytes];
    int count = 0, last_half = -1, last_full = -1;

    // The count is read once: every byte store into a glyph may alias it.
    void half(int x, uint8_t c) {
        const int n = count;
        const int attr = screen.attribute_word;
        const uint8_t *set = Face::latin_set();
        const uint8_t *bits = set ? set + size_t(c) * Face::half_bytes : blank_glyph;
        if (attr) {
            // Changed on the way from the set, so that the words are not
            // read back right after they were stored.
            effects::apply_effects<Face::half_bytes / Face::rows, Face::rows>(bits, glyphs[n], attr);
            bits = glyphs[n];
        }
        cells[n] = {x, uint8_t(Face::half), Face::half_rows, bits};
        last_half = n;
        count = n + 1;
    }

    void full(int x, uint8_t c, uint8_t s) {
        const int n = count;
        uint8_t *g = glyphs[n];
        const int attr = screen.attribute_word;
        // Symbols and Hanja start at 0xD4: below, every code is composed.
        if (c < 0xD4 || composed(c, s)) {
            Face::compose_into(g, c, s, attr);
        } else {
            Face::fetch(c, s);
            if (attr)
                effects::apply_effects<Face::full_bytes / Face::rows, Face::rows>(glyph_buffer, g, attr);
            else
                std::memcpy(g, glyph_buffer, Face::full_bytes);
        }
        cells[n] = {x, uint8_t(Face::full), Face::full_rows, g};
        last_full = n;
        count = n + 1;
    }

    void flush(int y) {
        if (count == 0) return;
        if (last_full >= 0) std::memcpy(glyph_buffer, cells[last_full].bits, Face::full_bytes);
        if (last_half > last_full) std::memcpy(glyph_buffer, cells[last_half].bits, Face::half_bytes);
        Face::put_run(y, cells, count);
        count = 0, last_half = last_full = -1;
    }
};

// The walk stops before a cell that would start at or beyond the limit, so
// a long line costs nothing past the edge; the slot clips the cell that
// straddles it. The cells go to the run slot a run at a time.
template <class Face>
void draw_plain(int x, int y, const char *text) {
    const auto *p = reinterpret_cast<const uint8_t *>(text);
    screen.pen_x = x;
    screen.pen_y = y;
    Run<Face> run;
    int pen = x;
    for (uint8_t c; (c = *p++) != 0;) {
        if (pen >= Face::limit()) break;
        if (c < 0x80) {
            run.half(pen, c);
            pen = advance(pen, Face::half);
        } else {
            const uint8_t s = *p++;
            run.full(pen, c, s);
            pen = advance(pen, Face::full);
            // A first byte right before the terminator was drawn as (c, 0)
            // and ends the text; nothing past the terminator is read.
            if (s == 0) break;
        }
        if (run.count == Run<Face>::CELLS) run.flush(y);
    }
    run.flush(y);
    screen.pen_x = pen;
}

// Enlarged cells are drawn from a local 48 x 48 buffer. It starts blank, so
// a mode without a size bit (which enlarges nothing) draws blank cells.
void draw_big16(int x, int y, const char *text, int mode) {
    const auto *p = reinterpret_cast<const uint8_t *>(text);
    const int w = mode & ENLARGE_WIDE ? 2 : 1, h = mode & ENLARGE_TALL ? 2 : 1;
    uint8_t big[ENLARGED_MAX_BYTES] = {};
    for (uint8_t c; (c = *p++) != 0;) {
        if (x >= screen.screen_width) return;
        if (c < 0x80) {
            Text16::half_glyph(c);
            enlarge16(1, mode, glyph_buffer, big);
            put_glyph_bits(x, y, 8 * w, 16 * h, big);
            x = advance(x, 8 * w);
        } else {
            const uint8_t s = *p++;
            Text16::full_glyph(c, s);
            enlarge16(2, mode, glyph_buffer, big);
            put_glyph_bits(x, y, 16 * w, 16 * h, big);
            if (s == 0) return;
            x = advance(x, 16 * w);
        }
    }
}

struct BigPuts {
    void (*bits)(int, int, int, int, const uint8_t *);
    void (*glyph16)(int, int, int, const uint8_t *);
    void (*glyph12)(int, int, int, int, const uint8_t *);
};

void draw_big24(int x, int y, const char *text, int mode, const BigPuts &put) {
    const auto *p = reinterpret_cast<const uint8_t *>(text);
    const int size_bits = mode & ENLARGE_BOTH;
    const int w = mode & ENLARGE_WIDE ? 2 : 1, h = mode & ENLARGE_TALL ? 2 : 1;
    uint8_t big[ENLARGED_MAX_BYTES] = {};
    for (uint8_t c; (c = *p++) != 0;) {
        if (x >= screen.screen_width) return;
        if (c < 0x80) {
            Text24::half_glyph(c);
            enlarge24_half(2, mode, glyph_buffer, big);
            // Height only keeps the 2-byte rows: a 16-pixel block whose last
            // four columns the next character covers (the advance stays 12).
            // Without a size bit the cell is the ordinary 12 x 24 one.
            if (size_bits == ENLARGE_TALL)
                put.glyph16(x, y, 48, big);
            else if (size_bits == 0)
                put.glyph12(x, y, 12, 24, big);
            else
                put.bits(x, y, 12 * w, 24 * h, big);
            x = advance(x, 12 * w);
        } else {
            const uint8_t s = *p++;
            Text24::full_glyph(c, s);
            enlarge24_full(3, mode, glyph_buffer, big);
            put.bits(x, y, 24 * w, 24 * h, big);
            if (s == 0) return;
            x = advance(x, 24 * w);
        }
    }
}

constexpr BigPuts page_puts{put_glyph_bits, put_glyph16, put_glyph12};
constexpr BigPuts viewport_puts{put_glyph_bits_in_viewport, put_glyph16_in_viewport, put_glyph12_in_viewport};

// The single characters: the pen moves to (x, y), one cell is drawn, the
// pen advances by its width.
template <class Face>
void put_half_char(int x, int y, uint8_t byte) {
    screen.pen_x = x;
    screen.pen_y = y;
    Face::half_glyph(byte);
    Face::put_half(x, y);
    screen.pen_x = advance(screen.pen_x, Face::half);
}

// The code word holds first byte then second byte; it is left swapped, so
// that afterwards it reads as the code in the host's byte order.
template <class Face>
void put_code_char(int x, int y, uint16_t *code) {
    auto *bytes = reinterpret_cast<uint8_t *>(code);
    const uint8_t high = bytes[0], low = bytes[1];
    bytes[0] = low;
    bytes[1] = high;
    if (high < 0x80) {
        // A one-byte character is 0x00 then the character. Codes 0x0100 to
        // 0x7FFF name no glyph of the 256-glyph Latin set; they draw the
        // Latin glyph of their low byte rather than reading past the set.
        put_half_char<Face>(x, y, low);
        return;
    }
    screen.pen_x = x;
    screen.pen_y = y;
    Face::full_glyph(high, low);
    Face::put_full(x, y);
    screen.pen_x = advance(screen.pen_x, Face::full);
}

}  // namespace

void draw_text16(int x, int y, const char *text) { draw_plain<Page16>(x, y, text); }
void draw_text24(int x, int y, const char *text) { draw_plain<Page24>(x, y, text); }
void draw_text16_in_viewport(int x, int y, const char *text) { draw_plain<Viewport16>(x, y, text); }
void draw_text24_in_viewport(int x, int y, const char *text) { draw_plain<Viewport24>(x, y, text); }

void draw_big_text16(int x, int y, const char *text, int mode) { draw_big16(x, y, text, mode); }
void draw_big_text24(int x, int y, const char *text, int mode) { draw_big24(x, y, text, mode, page_puts); }
void draw_big_text24_in_viewport(int x, int y, const char *text, int mode) {
    draw_big24(x, y, text, mode, viewport_puts);
}

}  // namespace hgl

using namespace hgl;

void hg_putch16(int x, int y, uint16_t *code) { put_code_char<Page16>(x, y, code); }
void hg_putch16_here(uint16_t *code) { put_code_char<Page16>(screen.pen_x, screen.pen_y, code); }
void hg_putascii16(int x, int y, unsigned char byte) { put_half_char<Page16>(x, y, byte); }
void hg_putascii16_here(unsigned char byte) { put_half_char<Page16>(screen.pen_x, screen.pen_y, byte); }
void hg_putch24(int x, int y, uint16_t *code) { put_code_char<Page24>(x, y, code); }
void hg_putch24_here(uint16_t *code) { put_code_char<Page24>(screen.pen_x, screen.pen_y, code); }
void hg_putascii24(int x, int y, unsigned char byte) { put_half_char<Page24>(x, y, byte); }
void hg_putascii24_here(unsigned char byte) { put_half_char<Page24>(screen.pen_x, screen.pen_y, byte); }
