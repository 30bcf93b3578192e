// The Hangul input automata and their shared composition state.
//
// Jamo codes go in one at a time; the syllable in progress is the code of
// the last history entry. Each absorbed key appends an entry holding the
// state it reached, the key as typed and the syllable after it, so that
// Backspace takes back exactly one key. A key that does not fit finishes
// the syllable and leaves on the re-feed stack what starts the next one.
#pragma once

#include <cstdint>

namespace hgl {

// All three fields at their fill values: the syllable before any key.
inline constexpr uint16_t EMPTY_SYLLABLE = 0x8441;

// Two-set syllables take at most five keys (initial, two vowels, two
// finals), three-set ones six (two of each). At most two keys carry over.
inline constexpr int HISTORY_SLOTS = 6;
inline constexpr int REFEED_SLOTS = 2;

struct ComposeEntry {
    int16_t state;  // reached by this key
    uint16_t key;   // the jamo code as typed, not the combined letter
    uint16_t code;  // the syllable after this key
};

struct ComposeState {
    int16_t state;  // 0: nothing in progress
    ComposeEntry history[HISTORY_SLOTS];
    int16_t history_count;
    uint16_t refeed[REFEED_SLOTS];  // the last pushed is fed first
    int16_t refeed_count;
};

extern ComposeState composition;

inline bool composing() { return composition.history_count > 0; }

}  // namespace hgl
