// Johab characters: how a two-byte code is classified, and where the glyph
// of a Latin, Hanja or symbol character lies in the font store.
//
// A byte below 0x80 is a character by itself; a byte of 0x80 or more is the
// first of two, and the code is first * 256 + second. Every two-byte code
// is exactly one of symbol, Hanja or Hangul, tested in that order; whatever
// is neither symbol nor Hanja is composed as a Hangul syllable, valid or
// not, so any byte pair draws something.
//
// Hangul syllable code: bit 15 set, then three 5-bit fields:
//
//   15   14..10    9..5     4..0
//    1   initial   medial   final        fill ("none"): 1, 2, 1
#pragma once

#include <cstdint>

namespace hgl {

constexpr int GLYPH_BUFFER_SIZE = 72;  // the largest glyph, 24 x 24

// The one buffer holding the character being drawn. A lookup writes the
// first 16, 32, 48 or 72 bytes (by glyph kind) and leaves the rest alone;
// attributes change it in place; the glyph puts read it.
alignas(4) extern uint8_t glyph_buffer[GLYPH_BUFFER_SIZE];

constexpr int HANJA_COUNT = 4888;
constexpr int HANJA_COLUMNS = 188;  // second bytes 0x31..0x7E, 0x91..0xFE

// Column of a second byte within a 188-column row: 0x31..0x7E give 0..77,
// 0x91..0xFE give 78..187. Bytes between map onto 60..77 again.
constexpr int column_of(int second) { return second - 0x31 <= 77 ? second - 0x31 : second - 0x43; }

constexpr int is_symbol_code(int first, int second) {
    return (first == 0xD4 && second >= 0x80) || (first >= 0xD9 && first <= 0xDE && second >= 0x31);
}

constexpr int is_hanja_code(unsigned code) {
    const unsigned first = code >> 8, second = code & 0xFF;
    return first >= 0xE0 && first <= 0xF9 &&
           ((second >= 0x31 && second <= 0x7E) || (second >= 0x91 && second <= 0xFE));
}

// Glyph number of a Hanja code: the Hanja of KS X 1001 in code order.
constexpr int hanja_index(int first, int second) {
    return (first - 0xE0) * HANJA_COLUMNS + column_of(second);
}

// The code of Hanja number index (0..4887); the inverse of hanja_index.
constexpr int hanja_code_of(int index) {
    const int r = index % HANJA_COLUMNS;
    return (0xE0 + index / HANJA_COLUMNS) << 8 | (r < 78 ? r + 0x31 : r + 0x43);
}

// Glyph number of a symbol code in the symbol set, or -1 for a position
// without a glyph. Only meaningful when is_symbol_code.
int symbol_index(int first, int second);

// Copy a glyph of the set of that size into the glyph buffer. A set that is
// not installed gives a blank glyph, and so does a symbol position without
// a glyph.
void latin_glyph16(uint8_t byte);
void latin_glyph24(uint8_t byte);
void hanja_glyph16(uint8_t first, uint8_t second);
void hanja_glyph24(uint8_t first, uint8_t second);
void symbol_glyph16(uint8_t first, uint8_t second);
void symbol_glyph24(uint8_t first, uint8_t second);

// The glyph of any two-byte character: symbol, Hanja, else composed Hangul.
void fetch_glyph16(uint8_t first, uint8_t second);
void fetch_glyph24(uint8_t first, uint8_t second);

}  // namespace hgl
