// The Hanja, symbol and Latin sets, taken from bitmap fonts (and the
// pictograph page from an outline font).
#pragma once

#include <string>
#include <vector>

#include "cell.h"

namespace fontgen {

// KS X 1001 bitmap font (PCF, KSC5601.1987-0): the 4888 Hanja.
std::vector<Cell> make_hanja(const std::string &pcf, int size);

// The 1177 symbols: group 0 from the pictographs U+2600.. of `pictographs`,
// groups 1..6 from the KS X 1001 bitmap font.
std::vector<Cell> make_symbols(const std::string &pcf, const std::string &pictographs, int size);

// Latin: 256 glyphs of `width` x `height` from a Unicode bitmap font, in the
// order of code page 437.
std::vector<Cell> make_latin(const std::string &pcf, int width, int height);

}  // namespace fontgen
