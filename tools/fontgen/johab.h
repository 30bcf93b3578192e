// Where the Johab positions of the font files sit in the sources: the
// Hanja and symbol codes in KS X 1001, the syllables' jamo indices.
// Shared by the generator, the specimen sheets and the tests; the order of
// the files themselves is the library's (hgl/glyph).
#pragma once

#include <vector>

#include "hgl/glyph/johab.h"

namespace fontgen {

// KS X 1001 position: row and column, both 1..94 (EUC-KR bytes 0xA0 + row,
// 0xA0 + column).
struct KsCode {
  int row, col;
};

// A Johab symbol (lead 0xD9..0xDE) or Hanja (lead 0xE0..0xF9) code: each
// lead byte holds two rows of the standard, the first in second bytes
// 0x31..0x7E, 0x91..0xA0, the second in 0xA1..0xFE.
constexpr KsCode ks_of_johab(int code) {
  int lead = code >> 8, column = hgl::column_of(code & 0xFF);
  int first_row = lead < 0xE0 ? 1 + 2 * (lead - 0xD9) : 42 + 2 * (lead - 0xE0);
  return {first_row + column / 94, 1 + column % 94};
}

constexpr int symbol_count = 1177;

// The Johab code of every glyph of the symbol set.
std::vector<int> symbol_codes();

// Hangul partial glyphs: 8 x 20 initials, 4 x 22 medials, 4 x 28 finals.
constexpr int initial_slots = 20, medial_slots = 22, final_slots = 28;
constexpr int medial_area = 8 * initial_slots, final_area = medial_area + 4 * medial_slots;
constexpr int hangul_glyphs = final_area + 4 * final_slots;

// Glyph numbers in the Hangul file of the partial glyphs of the syllable
// of jamo indices (i, v, t) (0 for none), -1 where it has none.
struct Slots {
  int initial, medial, final;
};
Slots slots_of(int i, int v, int t);

}  // namespace fontgen
