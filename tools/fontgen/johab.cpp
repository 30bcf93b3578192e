/*
 * Builds two lookups on the library's Johab numbering: the code behind each symbol glyph, and the
 * Hangul-file slots of a syllable's pieces.
 */
#include "johab.h"

#include "hgl/glyph/compose.h"
#include "hgl/glyph/utf8.h"

namespace fontgen {

std::vector<int> symbol_codes() {
  std::vector<int> codes(symbol_count, 0);
  for (int lead : {0xD4, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE})
    for (int second = 0x31; second <= 0xFE; ++second) {
      if (second > 0x7E && second < 0x91 && lead != 0xD4) continue;
      if (!hgl::is_symbol_code(lead, second)) continue;
      int n = hgl::symbol_index(lead, second);
      // The first code to reach a glyph number keeps it; 0 marks a number no code has claimed yet.
      if (n >= 0 && !codes[n]) codes[n] = lead << 8 | second;
    }
  return codes;
}

Slots slots_of(int i, int v, int t) {
  unsigned code = hgl::utf8::johab_of_jamo(i, v, t);
  hgl::PartialGlyphs p = hgl::partial_glyphs(code >> 8, code & 0xFF);
  return {p.initial, p.medial < 0 ? -1 : medial_area + p.medial,
          p.final < 0 ? -1 : final_area + p.final};
}

}  // namespace fontgen
