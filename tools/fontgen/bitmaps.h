// The Hanja, symbol and Latin sets, from bitmap fonts (PCF, BDF: a strike
// of the cell's height) or outline fonts (TrueType, OpenType) rendered at
// the cell's height; the pictograph page from an outline font.
#pragma once

#include <string>
#include <vector>

#include "cell.h"
#include "raster.h"

namespace fontgen {

// The 4888 Hanja of KS X 1001.
std::vector<Cell> make_hanja(const FontFile &font, int size);

// The 1177 symbols: group 0 from the pictographs U+2600.. (from `font`
// where it has them, else from `pictographs`), groups 1..6 the symbols of
// KS X 1001.
std::vector<Cell> make_symbols(const FontFile &font, const FontFile &pictographs, int size);

// Latin: 256 glyphs of `width` x `height`, in the order of code page 437.
std::vector<Cell> make_latin(const FontFile &font, int width, int height);

// Why the font cannot give a set of this height ("" when it can): it does
// not open, or is a bitmap font without a strike of that height.
std::string set_problem(const FontFile &font, int height);

}  // namespace fontgen
