// The syllables of everyday Korean text: a list of our own, written from a
// reader's knowledge of which syllables come up most (particles, endings,
// the common Sino-Korean and native words), not taken from any corpus.
#pragma once

#include <vector>

namespace fontgen {

// Each syllable once, in the order of the list.
std::vector<char32_t> common_syllables();

}  // namespace fontgen
