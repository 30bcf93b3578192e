#include "hgl/glyph/render.h"

#include <cstdint>

#include "hgl/core/context.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"
#include "hgl/text/attributes.h"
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
    static constexpr int half = 8, full = 16;
    static void half_glyph(uint8_t c) {
        latin_glyph16(c);
        if (screen.attribute_word) apply_attributes(16, 0);
    }
    static void full_glyph(uint8_t c, uint8_t s) {
        if (composed(c, s)) return compose_hangul16(c, s, screen.attribute_word);
        fetch_glyph16(c, s);
        if (screen.attribute_word) apply_attributes(32, 1);
    }
};

struct Text24 {
    static constexpr int half = 12, full = 24;
    static void half_glyph(uint8_t c) {
        latin_glyph24(c);
        if (screen.attribute_word) apply_attributes(48, 0);
    }
    static void full_glyph(uint8_t c, uint8_t s) {
        if (composed(c, s)) return compose_hangul24(c, s, screen.attribute_word);
        fetch_glyph24(c, s);
        if (screen.attribute_word) apply_attributes(72, 1);
    }
};

struct Page16 : Text16 {
    static int limit() { return screen.screen_width; }
    static void put_half(int x, int y) { put_glyph_bits(x, y, 8, 16, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph16(x, y, 16, glyph_buffer); }
};

struct Page24 : Text24 {
    static int limit() { return screen.screen_width; }
    static void put_half(int x, int y) { put_glyph12(x, y, 12, 24, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph_bits(x, y, 24, 24, glyph_buffer); }
};

struct Viewport16 : Text16 {
    static int limit() { return screen.viewport_right; }
    static void put_half(int x, int y) { put_glyph_bits_in_viewport(x, y, 8, 16, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph16_in_viewport(x, y, 16, glyph_buffer); }
};

struct Viewport24 : Text24 {
    static int limit() { return screen.viewport_right; }
    static void put_half(int x, int y) { put_glyph12_in_viewport(x, y, 12, 24, glyph_buffer); }
    static void put_full(int x, int y) { put_glyph_bits_in_viewport(x, y, 24, 24, glyph_buffer); }
};

// The walk stops before a cell that would start at or beyond the limit, so
// a long line costs nothing past the edge; the slot clips the cell that
// straddles it.
template <class Face>
void draw_plain(int x, int y, const char *text) {
    const auto *p = reinterpret_cast<const uint8_t *>(text);
    screen.pen_x = x;
    screen.pen_y = y;
    for (uint8_t c; (c = *p++) != 0;) {
        if (screen.pen_x >= Face::limit()) return;
        if (c < 0x80) {
            Face::half_glyph(c);
            Face::put_half(screen.pen_x, screen.pen_y);
            screen.pen_x = advance(screen.pen_x, Face::half);
        } else {
            const uint8_t s = *p++;
            Face::full_glyph(c, s);
            Face::put_full(screen.pen_x, screen.pen_y);
            screen.pen_x = advance(screen.pen_x, Face::full);
            // A first byte right before the terminator was drawn as (c, 0)
            // and ends the text; nothing past the terminator is read.
            if (s == 0) return;
        }
    }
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
