// The Hangul partial glyphs: for each size, every partial glyph of the
// 8/4/4 scheme is fitted so that the syllables composed from them look as
// much as possible like the source font's own precomposed syllables at
// that size, the common syllables counting most. The fit starts from the
// jamo components of a seed font (UnDotum), which for that font itself
// are kept as they are.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cell.h"
#include "raster.h"

namespace fontgen {

constexpr int syllable_count = 11172;

// Syllables (of all 11172) whose pieces overlap or only touch, by pair.
struct Collisions {
  enum Pair { initial_medial, medial_final, initial_final, pairs };
  std::array<int, pairs> overlap{}, touch{};
};

struct HangulFont {
  std::array<Cell, 360> glyphs;
  Collisions ours;
  // Pixels (weighted as the fit weighs them) where the composed syllables
  // differ from the source's, and the weighted ink of the source's.
  long long differing = 0, ink = 0;
};

// How much each syllable (by offset from U+AC00) counts in the fit.
std::vector<int> syllable_weights();

// The source's precomposed syllables at `size`, monochrome as FreeType
// renders them, the syllables' common box centred in the cell. Fails with
// a message when the font lacks Hangul syllables.
std::vector<Cell> render_syllables(const FontFile &font, int size);

// Checks that the font opens and has every syllable; the message otherwise.
std::string hangul_problem(const FontFile &font);

// One entry of the overlay at one size: a replacement bitmap for one glyph
// of the Hangul file, or (glyph -1) a syllable whose initial and vowel
// keep the pixels they share, drawn over each other there, where taking
// them apart would cost one of the two a stroke in every syllable it is in.
struct Correction {
  int size, glyph;
  Cell cell;
  int syllable = -1;  // offset from U+AC00
};

// The correction overlay of the seed font (overlay.txt, compiled in):
// blocks of `#`/`.` art, each under a line "<size> <initial|medial|final>
// <variant> <jamo>", and lines "<size> overlap <syllable>"; `name` is what
// messages call it.
std::vector<Correction> read_corrections(const std::string &name);

// Jamo letters by index (UTF-8), for the overlay and for messages.
extern const std::array<const char *, 20> initial_names;
extern const std::array<const char *, 22> medial_names;
extern const std::array<const char *, 28> final_names;

// `seed` is a font whose syllables are composites of jamo components
// (UnDotum): its components give the partial glyphs their places.
// The corrections apply when the font is the seed font.
HangulFont make_hangul(const FontFile &font, const FontFile &seed, int size,
                       const std::vector<int> &weights, const std::vector<Correction> &corrections);

// Counts collisions of the syllables composed from a Hangul file's glyphs.
Collisions collisions_of(const std::array<Cell, 360> &glyphs);

// The syllable of offset s from U+AC00 composed from a Hangul set.
Cell compose(const std::array<Cell, 360> &glyphs, int s);

}  // namespace fontgen
