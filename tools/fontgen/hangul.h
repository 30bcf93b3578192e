// The Hangul partial glyphs: taken from the jamo components of an outline
// font whose syllables are composites, one component per slot of the 8/4/4
// scheme, chosen so that the composed syllables collide as little as
// possible.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "cell.h"

namespace fontgen {

// Syllables (of all 11172) whose pieces overlap or only touch, by pair.
struct Collisions {
  enum Pair { initial_medial, medial_final, initial_final, pairs };
  std::array<int, pairs> overlap{}, touch{};
};

// A replacement bitmap for one glyph of the Hangul file at one size.
struct Correction {
  int size, glyph;
  Cell cell;
};

struct HangulFont {
  std::array<Cell, 360> glyphs;
  Collisions ours, source;
};

// `ks` marks the 2350 syllables of KS X 1001 (by offset from U+AC00),
// which weigh more in every choice.
HangulFont make_hangul(const std::string &ttf, int size, const std::vector<bool> &ks,
                       const std::vector<Correction> &corrections);

// Counts collisions of the syllables composed from a Hangul file's glyphs.
Collisions collisions_of(const std::array<Cell, 360> &glyphs);

// The correction overlay: blocks of `#`/`.` art, each under a line
// "<size> <initial|medial|final> <variant> <jamo>".
std::vector<Correction> read_corrections(const std::string &path);

// Jamo letters by index (UTF-8), for the overlay and for messages.
extern const std::array<const char *, 20> initial_names;
extern const std::array<const char *, 22> medial_names;
extern const std::array<const char *, 28> final_names;

}  // namespace fontgen
