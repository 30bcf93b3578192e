// Glyph lookup for Latin, Hanja and symbol characters: index arithmetic on
// the sets of the font store and one copy into the glyph buffer.
#include "hgl/glyph/johab.h"

#include <cstring>

#include "hgl/core/fonts.h"
#include "hgl/glyph/compose.h"

namespace hgl {

alignas(4) uint8_t glyph_buffer[GLYPH_BUFFER_SIZE];

namespace {

// The symbol set's seven groups, one per first byte. Groups 1..6 are the
// KS X 1001 symbol rows 1..12, two rows a first byte, without the undefined
// positions at the end of each second row (and, in group 1, without the
// ideographic space in the first position). Group 0 is a page of our own.
struct SymbolGroup {
    int first;        // first byte
    int skip;         // leading columns without a glyph
    int count;        // glyphs in the group
    int first_glyph;  // glyph number of its first glyph
};

//                                         first  skip count first glyph   second bytes with glyphs
constexpr SymbolGroup symbol_groups[7] = {{0xD4, 1, 125, 0},      // 0x81..0xFD
                                          {0xD9, 1, 162, 125},    // 0x32..0x7E, 0x91..0xE5
                                          {0xDA, 0, 188, 287},    // 0x31..0x7E, 0x91..0xFE
                                          {0xDB, 0, 162, 475},    // 0x31..0x7E, 0x91..0xE4
                                          {0xDC, 0, 188, 637},    // 0x31..0x7E, 0x91..0xFE
                                          {0xDD, 0, 177, 825},    // 0x31..0x7E, 0x91..0xF3
                                          {0xDE, 0, 175, 1002}};  // 0x31..0x7E, 0x91..0xF1
constexpr int SYMBOL_COUNT = 1177;
static_assert(symbol_groups[6].first_glyph + symbol_groups[6].count == SYMBOL_COUNT);

// Out-of-range numbers (a Hanja call handed a code of another class, a
// symbol position without a glyph) read nothing and give a blank glyph.
void copy_glyph(const uint8_t *set, int index, int glyphs, int glyph_bytes) {
    if (set && index >= 0 && index < glyphs)
        std::memcpy(glyph_buffer, set + size_t(index) * size_t(glyph_bytes), size_t(glyph_bytes));
    else
        std::memset(glyph_buffer, 0, size_t(glyph_bytes));
}

}  // namespace

int symbol_index(int first, int second) {
    // Second bytes 0x7F..0x90 are no Johab second bytes; like any other
    // second byte they go through the column rule and repeat glyphs of
    // their group rather than fall outside it.
    const int group = first == 0xD4 ? 0 : first - 0xD8;
    if (group < 0 || group > 6) return -1;
    const SymbolGroup &g = symbol_groups[group];
    const int column = (group == 0 ? second - 0x80 : column_of(second)) - g.skip;
    if (column < 0 || column >= g.count) return -1;
    return g.first_glyph + column;
}

void latin_glyph16(uint8_t byte) { copy_glyph(font_store.latin16, byte, 256, 16); }
void latin_glyph24(uint8_t byte) { copy_glyph(font_store.latin24, byte, 256, 48); }

void hanja_glyph16(uint8_t first, uint8_t second) {
    copy_glyph(font_store.hanja16, hanja_index(first, second), HANJA_COUNT, 32);
}
void hanja_glyph24(uint8_t first, uint8_t second) {
    copy_glyph(font_store.hanja24, hanja_index(first, second), HANJA_COUNT, 72);
}

void symbol_glyph16(uint8_t first, uint8_t second) {
    copy_glyph(font_store.symbol16, symbol_index(first, second), SYMBOL_COUNT, 32);
}
void symbol_glyph24(uint8_t first, uint8_t second) {
    copy_glyph(font_store.symbol24, symbol_index(first, second), SYMBOL_COUNT, 72);
}

void fetch_glyph16(uint8_t first, uint8_t second) {
    if (is_symbol_code(first, second))
        symbol_glyph16(first, second);
    else if (is_hanja_code(unsigned(first) << 8 | second))
        hanja_glyph16(first, second);
    else
        compose_hangul16(first, second);
}

void fetch_glyph24(uint8_t first, uint8_t second) {
    if (is_symbol_code(first, second))
        symbol_glyph24(first, second);
    else if (is_hanja_code(unsigned(first) << 8 | second))
        hanja_glyph24(first, second);
    else
        compose_hangul24(first, second);
}

}  // namespace hgl
