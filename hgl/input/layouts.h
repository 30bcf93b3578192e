// Keyboard layouts and the jamo code.
//
// A layout turns the ASCII byte of a printable key into what Hangul mode
// types instead: a jamo code, or another ASCII byte where the layout moves a
// character to a different key. Each is 96 bytes indexed by the ASCII code
// minus 0x20 (Space to DEL); positions a layout leaves alone map to
// themselves.
//
// Jamo code: one byte that carries a Hangul letter to the automaton. The
// top three bits say which field of the syllable code the letter fills, the
// low five bits are its Johab index in that field:
//
//   100x xxxx  initial consonant   0x82 ㄱ .. 0x94 ㅎ
//   101x xxxx  vowel               0xA3 ㅏ .. 0xBD ㅣ (Johab gaps kept)
//   110x xxxx  final consonant     0xC2 ㄱ .. 0xDD ㅎ (no 0xD2)
//
// Keeping the Johab index in the code lets the automaton fill a field with
// a mask and a shift, with no table between key and syllable.
#pragma once

#include <cstdint>

namespace hgl {

enum class JamoKind { none, initial, vowel, final };

// The Johab indexes of real letters, one bit each (see the field table of
// the Johab code): initials 2..20, vowels in four runs, finals 2..17 and
// 19..29. Any other value is a byte no layout produces.
inline constexpr uint32_t initial_indexes = 0x001FFFFCu;
inline constexpr uint32_t vowel_indexes = 0x000000F8u | 0x0000FC00u | 0x00FC0000u | 0x3C000000u;
inline constexpr uint32_t final_indexes = 0x0003FFFCu | 0x3FF80000u;

constexpr JamoKind jamo_kind(uint16_t code) {
    if (code < 0x80 || code > 0xDF) return JamoKind::none;
    uint32_t bit = 1u << (code & 0x1F);
    switch (code >> 5) {
    case 4: return (initial_indexes & bit) ? JamoKind::initial : JamoKind::none;
    case 5: return (vowel_indexes & bit) ? JamoKind::vowel : JamoKind::none;
    default: return (final_indexes & bit) ? JamoKind::final : JamoKind::none;
    }
}

constexpr int jamo_index(uint16_t code) { return code & 0x1F; }

// The national standard two-set arrangement. It types initial consonants
// and plain vowels only; the automaton decides which consonants end up as
// finals. Capitals without a doubled letter stay ASCII, so Shift+A is "A".
// clang-format off
inline constexpr uint8_t two_set_layout[96] = {
    ' ',   // Space
    '!',   // !
    '"',   // "
    '#',   // #
    '$',   // $
    '%',   // %
    '&',   // &
    '\'',  // '
    '(',   // (
    ')',   // )
    '*',   // *
    '+',   // +
    ',',   // ,
    '-',   // -
    '.',   // .
    '/',   // /
    '0',   // 0
    '1',   // 1
    '2',   // 2
    '3',   // 3
    '4',   // 4
    '5',   // 5
    '6',   // 6
    '7',   // 7
    '8',   // 8
    '9',   // 9
    ':',   // :
    ';',   // ;
    '<',   // <
    '=',   // =
    '>',   // >
    '?',   // ?
    '@',   // @
    'A',   // A
    'B',   // B
    'C',   // C
    'D',   // D
    0x86,  // E     ㄸ
    'F',   // F
    'G',   // G
    'H',   // H
    'I',   // I
    'J',   // J
    'K',   // K
    'L',   // L
    'M',   // M
    'N',   // N
    0xA6,  // O     ㅒ
    0xAC,  // P     ㅖ
    0x8A,  // Q     ㅃ
    0x83,  // R     ㄲ
    'S',   // S
    0x8C,  // T     ㅆ
    'U',   // U
    'V',   // V
    0x8F,  // W     ㅉ
    'X',   // X
    'Y',   // Y
    'Z',   // Z
    '[',   // [
    '\\',  // backslash
    ']',   // ]
    '^',   // ^
    '_',   // _
    '`',   // `
    0x88,  // a     ㅁ
    0xBA,  // b     ㅠ
    0x90,  // c     ㅊ
    0x8D,  // d     ㅇ
    0x85,  // e     ㄷ
    0x87,  // f     ㄹ
    0x94,  // g     ㅎ
    0xAD,  // h     ㅗ
    0xA5,  // i     ㅑ
    0xA7,  // j     ㅓ
    0xA3,  // k     ㅏ
    0xBD,  // l     ㅣ
    0xBB,  // m     ㅡ
    0xB4,  // n     ㅜ
    0xA4,  // o     ㅐ
    0xAA,  // p     ㅔ
    0x89,  // q     ㅂ
    0x82,  // r     ㄱ
    0x84,  // s     ㄴ
    0x8B,  // t     ㅅ
    0xAB,  // u     ㅕ
    0x93,  // v     ㅍ
    0x8E,  // w     ㅈ
    0x92,  // x     ㅌ
    0xB3,  // y     ㅛ
    0x91,  // z     ㅋ
    '{',   // {
    '|',   // |
    '}',   // }
    '~',   // ~
    0x7F,  // DEL
};
// clang-format on

// The three-set arrangement: separate keys for initials, vowels and finals,
// so each letter knows its place before the automaton sees it. The digits
// it displaces move to the shifted letters. Shift+G gives "/" and Shift+T
// ";": "/" has no other key once / types ㅗ, and ":" keeps its own key.
// clang-format off
inline constexpr uint8_t three_set_layout[96] = {
    ' ',   // Space
    0xD8,  // !     final ㅈ
    '"',   // "
    '#',   // #
    '$',   // $
    '%',   // %
    '&',   // &
    0x92,  // '     initial ㅌ
    '(',   // (
    ')',   // )
    '*',   // *
    '+',   // +
    ',',   // ,
    '-',   // -
    '.',   // .
    0xAD,  // /     ㅗ
    0x91,  // 0     initial ㅋ
    0xDD,  // 1     final ㅎ
    0xD6,  // 2     final ㅆ
    0xD3,  // 3     final ㅂ
    0xB3,  // 4     ㅛ
    0xBA,  // 5     ㅠ
    0xA5,  // 6     ㅑ
    0xAC,  // 7     ㅖ
    0xBC,  // 8     ㅢ
    0xB4,  // 9     ㅜ
    ':',   // :
    0x89,  // ;     initial ㅂ
    '2',   // <     "2"
    '=',   // =
    '3',   // >     "3"
    '?',   // ?
    '@',   // @
    0xC8,  // A     final ㄷ
    '!',   // B     "!"
    0xCB,  // C     final ㄻ
    0xCA,  // D     final ㄺ
    0xDA,  // E     final ㅋ
    0xC3,  // F     final ㄲ
    '/',   // G     "/"
    '\'',  // H     "'"
    '8',   // I     "8"
    '4',   // J     "4"
    '5',   // K     "5"
    '6',   // L     "6"
    '1',   // M     "1"
    '0',   // N     "0"
    '9',   // O     "9"
    '>',   // P     ">"
    0xDC,  // Q     final ㅍ
    0xA6,  // R     ㅒ
    0xC7,  // S     final ㄶ
    ';',   // T     ";"
    '7',   // U     "7"
    0xD0,  // V     final ㅀ
    0xDB,  // W     final ㅌ
    0xD4,  // X     final ㅄ
    '<',   // Y     "<"
    0xD9,  // Z     final ㅊ
    '[',   // [
    '\\',  // backslash
    ']',   // ]
    '^',   // ^
    '_',   // _
    '`',   // `
    0xD7,  // a     final ㅇ
    0xB4,  // b     ㅜ
    0xAA,  // c     ㅔ
    0xBD,  // d     ㅣ
    0xAB,  // e     ㅕ
    0xA3,  // f     ㅏ
    0xBB,  // g     ㅡ
    0x84,  // h     initial ㄴ
    0x88,  // i     initial ㅁ
    0x8D,  // j     initial ㅇ
    0x82,  // k     initial ㄱ
    0x8E,  // l     initial ㅈ
    0x94,  // m     initial ㅎ
    0x8B,  // n     initial ㅅ
    0x90,  // o     initial ㅊ
    0x93,  // p     initial ㅍ
    0xD5,  // q     final ㅅ
    0xA4,  // r     ㅐ
    0xC5,  // s     final ㄴ
    0xA7,  // t     ㅓ
    0x85,  // u     initial ㄷ
    0xAD,  // v     ㅗ
    0xC9,  // w     final ㄹ
    0xC2,  // x     final ㄱ
    0x87,  // y     initial ㄹ
    0xD1,  // z     final ㅁ
    '{',   // {
    '|',   // |
    '}',   // }
    '~',   // ~
    0x7F,  // DEL
};
// clang-format on

constexpr int changed_positions(const uint8_t (&layout)[96]) {
    int n = 0;
    for (int i = 0; i < 96; ++i) n += layout[i] != 0x20 + i;
    return n;
}
static_assert(changed_positions(two_set_layout) == 33);
static_assert(changed_positions(three_set_layout) == 68);

// Every byte of 0x80 or more in a layout is a real letter, and the two-set
// layout types no finals: the automata rely on both.
constexpr bool types_only(const uint8_t (&layout)[96], bool finals) {
    for (uint8_t b : layout) {
        if (b < 0x80) continue;
        JamoKind k = jamo_kind(b);
        if (k == JamoKind::none || (k == JamoKind::final && !finals)) return false;
    }
    return true;
}
static_assert(types_only(two_set_layout, false));
static_assert(types_only(three_set_layout, true));

}  // namespace hgl
