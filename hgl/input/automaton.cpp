// The two Hangul input automata.
//
// Both run over one composition state and share a frame: the syllable so
// far and the previous key come from the last history entry, a move table
// picks the next state from the current state and the key's class, and the
// new state says which field of the syllable the key fills, or how the key
// (and for the two-set layout, the final before it) carries over into the
// next syllable. The layouts differ only in their move tables.
#include "hgl/input/automaton.h"

#include <span>

#include "hgl/hgl.h"
#include "hgl/input/keys.h"
#include "hgl/input/layouts.h"

namespace hgl {

ComposeState composition{};

namespace {

// One rule each: the first row whose (previous, key) matches gives the
// combined letter.
struct Combination {
    uint8_t previous, key, combined;
};

// clang-format off
constexpr Combination compound_vowels[] = {
    {0xAD, 0xA3, 0xAE},  // ㅗ + ㅏ = ㅘ
    {0xAD, 0xA4, 0xAF},  // ㅗ + ㅐ = ㅙ
    {0xAD, 0xBD, 0xB2},  // ㅗ + ㅣ = ㅚ
    {0xB4, 0xA7, 0xB5},  // ㅜ + ㅓ = ㅝ
    {0xB4, 0xAA, 0xB6},  // ㅜ + ㅔ = ㅞ
    {0xB4, 0xBD, 0xB7},  // ㅜ + ㅣ = ㅟ
    {0xBB, 0xBD, 0xBC},  // ㅡ + ㅣ = ㅢ
};
// clang-format on

// The two-set layout types every consonant as an initial; the pair that
// makes a double final is two initials, and the result a final.
// clang-format off
constexpr Combination two_set_double_finals[] = {
    {0x82, 0x8B, 0xC4},  // ㄱ + ㅅ = ㄳ
    {0x84, 0x8E, 0xC6},  // ㄴ + ㅈ = ㄵ
    {0x84, 0x94, 0xC7},  // ㄴ + ㅎ = ㄶ
    {0x87, 0x82, 0xCA},  // ㄹ + ㄱ = ㄺ
    {0x87, 0x88, 0xCB},  // ㄹ + ㅁ = ㄻ
    {0x87, 0x89, 0xCC},  // ㄹ + ㅂ = ㄼ
    {0x87, 0x8B, 0xCD},  // ㄹ + ㅅ = ㄽ
    {0x87, 0x92, 0xCE},  // ㄹ + ㅌ = ㄾ
    {0x87, 0x93, 0xCF},  // ㄹ + ㅍ = ㄿ
    {0x87, 0x94, 0xD0},  // ㄹ + ㅎ = ㅀ
    {0x89, 0x8B, 0xD4},  // ㅂ + ㅅ = ㅄ
};
// clang-format on

// Finals typed on final keys. ㄲ and ㅆ have keys of their own as well.
// clang-format off
constexpr Combination three_set_double_finals[] = {
    {0xC2, 0xC2, 0xC3},  // ㄱ + ㄱ = ㄲ
    {0xC2, 0xD5, 0xC4},  // ㄱ + ㅅ = ㄳ
    {0xC5, 0xD8, 0xC6},  // ㄴ + ㅈ = ㄵ
    {0xC5, 0xDD, 0xC7},  // ㄴ + ㅎ = ㄶ
    {0xC9, 0xC2, 0xCA},  // ㄹ + ㄱ = ㄺ
    {0xC9, 0xD1, 0xCB},  // ㄹ + ㅁ = ㄻ
    {0xC9, 0xD3, 0xCC},  // ㄹ + ㅂ = ㄼ
    {0xC9, 0xD5, 0xCD},  // ㄹ + ㅅ = ㄽ
    {0xC9, 0xDB, 0xCE},  // ㄹ + ㅌ = ㄾ
    {0xC9, 0xDC, 0xCF},  // ㄹ + ㅍ = ㄿ
    {0xC9, 0xDD, 0xD0},  // ㄹ + ㅎ = ㅀ
    {0xD3, 0xD5, 0xD4},  // ㅂ + ㅅ = ㅄ
    {0xD5, 0xD5, 0xD6},  // ㅅ + ㅅ = ㅆ
};
// clang-format on

// The three-set layout has no keys for the doubled initials.
// clang-format off
constexpr Combination three_set_double_initials[] = {
    {0x82, 0x82, 0x83},  // ㄱ + ㄱ = ㄲ
    {0x85, 0x85, 0x86},  // ㄷ + ㄷ = ㄸ
    {0x89, 0x89, 0x8A},  // ㅂ + ㅂ = ㅃ
    {0x8B, 0x8B, 0x8C},  // ㅅ + ㅅ = ㅆ
    {0x8E, 0x8E, 0x8F},  // ㅈ + ㅈ = ㅉ
};
// clang-format on

// Two-set: the final an initial becomes when it closes a syllable.
// Indexed by initial jamo code - 0x82; 0 for the three that never close.
// clang-format off
constexpr uint8_t initial_to_final[19] = {
    0xC2,  // ㄱ
    0xC3,  // ㄲ
    0xC5,  // ㄴ
    0xC8,  // ㄷ
    0,     // ㄸ
    0xC9,  // ㄹ
    0xD1,  // ㅁ
    0xD3,  // ㅂ
    0,     // ㅃ
    0xD5,  // ㅅ
    0xD6,  // ㅆ
    0xD7,  // ㅇ
    0xD8,  // ㅈ
    0,     // ㅉ
    0xD9,  // ㅊ
    0xDA,  // ㅋ
    0xDB,  // ㅌ
    0xDC,  // ㅍ
    0xDD,  // ㅎ
};
// clang-format on

int combine(std::span<const Combination> rules, uint16_t previous, uint16_t key) {
    for (const Combination &r : rules)
        if (r.previous == previous && r.key == key) return r.combined;
    return 0;
}

// A move: go to `to`; or, with rules, to `to` when the previous key and
// this one combine, else to `misfit`, the automaton's does-not-fit state.
struct Move {
    int8_t to;
    std::span<const Combination> rules = {};
};

// Two-set, by the key's class: vowel, consonant that can close a syllable,
// and ㄸ ㅃ ㅉ, which cannot. State 6 finishes the syllable and carries the
// key over; state 7 carries the final before it over as well, so that the
// vowel takes it as its initial.
constexpr int TWO_SET_MISFIT = 6;
// clang-format off
constexpr Move two_set_moves[6][3] = {
    //  vowel                       consonant                        ㄸ ㅃ ㅉ
    {{2},                         {1},                             {1}},  // 0 empty
    {{2},                         {6},                             {6}},  // 1 initial
    {{3, compound_vowels},        {4},                             {6}},  // 2 vowel
    {{6},                         {4},                             {6}},  // 3 compound vowel
    {{7},                         {5, two_set_double_finals},      {6}},  // 4 final
    {{7},                         {6},                             {6}},  // 5 double final
};
// clang-format on

// Three-set, by the key's class. State 7 finishes the syllable and carries
// the key over.
constexpr int THREE_SET_MISFIT = 7;
// clang-format off
constexpr Move three_set_moves[7][3] = {
    //  initial                         vowel                    final
    {{1},                             {3},                     {5}},                           // 0 empty
    {{2, three_set_double_initials},  {3},                     {5}},                           // 1 initial
    {{7},                             {3},                     {5}},                           // 2 double initial
    {{7},                             {4, compound_vowels},    {5}},                           // 3 vowel
    {{7},                             {7},                     {5}},                           // 4 compound vowel
    {{7},                             {7},                     {6, three_set_double_finals}},  // 5 final
    {{7},                             {7},                     {7}},                           // 6 double final
};
// clang-format on

constexpr uint16_t with_initial(uint16_t code, int index) { return uint16_t((code & 0x83FF) | index << 10); }
constexpr uint16_t with_vowel(uint16_t code, int index) { return uint16_t((code & 0xFC1F) | index << 5); }
constexpr uint16_t with_final(uint16_t code, int index) { return uint16_t((code & 0xFFE0) | index); }

uint16_t base_code() {
    return composing() ? composition.history[composition.history_count - 1].code : EMPTY_SYLLABLE;
}
uint16_t previous_key() { return composing() ? composition.history[composition.history_count - 1].key : 0; }

// The next state, and in letter the key or the letter it combined into.
// A state a move table does not know (a syllable already finished, or one
// begun under the other layout) finishes the syllable.
template <size_t States>
int next_state(const Move (&moves)[States][3], int column, int misfit, uint16_t key, uint16_t &letter) {
    letter = key;
    if (composition.state < 0 || size_t(composition.state) >= States) return misfit;
    const Move &m = moves[composition.state][column];
    if (m.rules.empty()) return m.to;
    int combined = combine(m.rules, previous_key(), key);
    if (!combined) return misfit;
    letter = uint16_t(combined);
    return m.to;
}

void push_refeed(uint16_t key) {
    if (composition.refeed_count < REFEED_SLOTS) composition.refeed[composition.refeed_count++] = key;
}

int finish(int state) {
    composition.state = int16_t(state);
    return 1;
}

// Neither layout builds a syllable of more keys than the history holds; one
// begun under the other layout might, and is finished instead.
int absorb(int state, uint16_t key, uint16_t code) {
    if (composition.history_count == HISTORY_SLOTS) {
        push_refeed(key);
        return finish(THREE_SET_MISFIT);
    }
    composition.history[composition.history_count++] = {int16_t(state), key, code};
    composition.state = int16_t(state);
    return 0;
}

}  // namespace

}  // namespace hgl

using namespace hgl;

int hg_feed_two_set(uint16_t key) {
    // Finals come only from the three-set layout, and the initial-to-final
    // map is indexed by initials: a final here has no meaning, like any
    // byte no layout types.
    JamoKind kind = jamo_kind(key);
    if (kind == JamoKind::none || kind == JamoKind::final) return -1;
    int column = kind == JamoKind::vowel ? 0 : initial_to_final[key - 0x82] ? 1 : 2;
    uint16_t letter;
    int state = next_state(two_set_moves, column, TWO_SET_MISFIT, key, letter);
    uint16_t code = base_code();
    switch (state) {
    case 1: return absorb(state, key, with_initial(code, jamo_index(key)));
    case 2:
    case 3: return absorb(state, key, with_vowel(code, letter - 0xA0));
    case 4: return absorb(state, key, with_final(code, initial_to_final[key - 0x82] - 0xC0));
    case 5: return absorb(state, key, with_final(code, letter - 0xC0));
    case 7: {
        // The consonant that closed the syllable opens the next one with
        // this vowel: it is fed first, so it is pushed last.
        uint16_t previous = previous_key();
        push_refeed(key);
        push_refeed(previous);
        if (composing()) --composition.history_count;
        return finish(state);
    }
    default: push_refeed(key); return finish(state);
    }
}

int hg_feed_three_set(uint16_t key) {
    JamoKind kind = jamo_kind(key);
    if (kind == JamoKind::none) return -1;
    int column = kind == JamoKind::initial ? 0 : kind == JamoKind::vowel ? 1 : 2;
    uint16_t letter;
    int state = next_state(three_set_moves, column, THREE_SET_MISFIT, key, letter);
    uint16_t code = base_code();
    switch (state) {
    case 1:
    case 2: return absorb(state, key, with_initial(code, letter - 0x80));
    case 3:
    case 4: return absorb(state, key, with_vowel(code, letter - 0xA0));
    case 5:
    case 6: return absorb(state, key, with_final(code, letter - 0xC0));
    default: push_refeed(key); return finish(state);
    }
}

int hg_feed_jamo(uint16_t key) {
    return keyboard.layout == 1 ? hg_feed_three_set(key) : hg_feed_two_set(key);
}

uint16_t hg_compose_code(void) {
    return composing() ? composition.history[composition.history_count - 1].code : 0;
}

void hg_compose_backspace(void) {
    if (!composing()) return;
    --composition.history_count;
    composition.state = composing() ? composition.history[composition.history_count - 1].state : 0;
}

void hg_compose_restart(void) {
    composition.state = 0;
    composition.history_count = 0;
    // Taken off the stack before feeding: the carried keys always fit an
    // empty syllable, but if the layout changed in between and one does
    // not, what it pushes waits for the next restart instead of being fed
    // again here.
    uint16_t keys[REFEED_SLOTS];
    int n = 0;
    while (composition.refeed_count > 0) keys[n++] = composition.refeed[--composition.refeed_count];
    for (int i = 0; i < n; ++i) hg_feed_jamo(keys[i]);
}

void hg_compose_reset(void) {
    composition.state = 0;
    composition.history_count = 0;
    composition.refeed_count = 0;
}
