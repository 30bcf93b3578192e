// The keys a person types on a US keyboard, with the two-set Hangul layout
// on, to enter a UTF-8 text: what the headless script's `hangul` command
// types.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// Each Hangul syllable becomes its initial's key, its vowel's key or keys
// (two for ㅘ and the other compound vowels) and its final's key or keys
// (two for ㄺ and the other double finals); a lone jamo (ㄱ, ㅏ) becomes its
// keys, and spaces and ASCII stay as they are. So typed one after the
// other, the keys compose the text again: the two-set automaton carries a
// final over to the next syllable when a vowel follows it. False, with
// *error naming the character, for malformed UTF-8 or a character that is
// neither ASCII nor Hangul.
bool two_set_keys(std::string_view utf8, std::string *keys, std::string *error);

// The UTF-8 character that starts at text[at] (one byte when malformed),
// for messages.
std::string utf8_character_at(std::string_view text, size_t at);

}  // namespace pc
