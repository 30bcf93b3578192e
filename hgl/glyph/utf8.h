// Between UTF-8 and Johab.
//
// Hangul syllables convert by arithmetic on the jamo indices, the Hangul
// letters (U+3131..U+3163) by a small table, Hanja and symbols by the table
// generated from the system's iconv (johab_table.inc). Wherever iconv
// converts a character, we give what it gives; beyond it:
//
//   - ASCII stays ASCII: iconv reads 0x5C as the won sign, but our texts
//     hold DOS paths (the won sign U+20A9 still becomes 0x5C, as iconv
//     writes it);
//   - a Johab syllable that Unicode has neither a syllable nor a letter
//     for (no initial or no vowel) becomes conjoining jamo with the
//     fillers U+115F (no initial) and U+1160 (no vowel): ㄱ+ㄱ without a
//     vowel is U+1100 U+1160 U+11A8, a final ㄱ alone U+115F U+1160 U+11A8,
//     the empty syllable U+115F U+1160; such a sequence in UTF-8 (and any
//     L V T sequence) becomes one Johab code again;
//   - a precomposed syllable followed by a conjoining final takes it.
//
// The UTF-8 to Johab direction is constexpr so that Korean literals in the
// source can be converted at compile time (hgl/glyph/literal.h); the
// run-time bridge of the public header calls the same code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"

namespace hgl {

struct UnicodeJohab {
    char16_t unicode;
    uint16_t johab;
};

#include "hgl/glyph/johab_table.inc"

namespace utf8 {

constexpr char32_t INVALID = 0xFFFFFFFF;

// The Hangul letters U+3131..U+314E and their jamo. A consonant that can
// begin a syllable is written in Johab as an initial alone, the others as
// a final alone.
struct CompatConsonant {
    uint8_t initial, final;  // jamo indices, 0 = cannot stand there
};
inline constexpr CompatConsonant compat_consonants[30] = {
    //  initial final
    {1, 1},    // ㄱ
    {2, 2},    // ㄲ
    {0, 3},    // ㄳ
    {3, 4},    // ㄴ
    {0, 5},    // ㄵ
    {0, 6},    // ㄶ
    {4, 7},    // ㄷ
    {5, 0},    // ㄸ
    {6, 8},    // ㄹ
    {0, 9},    // ㄺ
    {0, 10},   // ㄻ
    {0, 11},   // ㄼ
    {0, 12},   // ㄽ
    {0, 13},   // ㄾ
    {0, 14},   // ㄿ
    {0, 15},   // ㅀ
    {7, 16},   // ㅁ
    {8, 17},   // ㅂ
    {9, 0},    // ㅃ
    {0, 18},   // ㅄ
    {10, 19},  // ㅅ
    {11, 20},  // ㅆ
    {12, 21},  // ㅇ
    {13, 22},  // ㅈ
    {14, 0},   // ㅉ
    {15, 23},  // ㅊ
    {16, 24},  // ㅋ
    {17, 25},  // ㅌ
    {18, 26},  // ㅍ
    {19, 27},  // ㅎ
};
constexpr char32_t COMPAT_FIRST = 0x3131, COMPAT_VOWELS = 0x314F, COMPAT_LAST = 0x3163;

// Conjoining jamo: modern letters only, in jamo index order.
constexpr char32_t L_FILLER = 0x115F, V_FILLER = 0x1160;
constexpr char32_t L_FIRST = 0x1100, L_LAST = 0x1112;
constexpr char32_t V_FIRST = 0x1161, V_LAST = 0x1175;
constexpr char32_t T_FIRST = 0x11A8, T_LAST = 0x11C2;
constexpr char32_t SYLLABLE_FIRST = 0xAC00, SYLLABLE_LAST = 0xD7A3;
constexpr char32_t WON_SIGN = 0x20A9;

constexpr int field_of(const uint8_t (&index_table)[32], int index, int fill) {
    if (index == 0) return fill;
    for (int f = 0; f < 32; ++f)
        if (index_table[f] == index) return f;
    return fill;
}

// The Johab code of a syllable given by jamo indices (0 = none).
constexpr unsigned johab_of_jamo(int initial, int medial, int final) {
    return 0x8000u | unsigned(field_of(initial_index, initial, INITIAL_FILL)) << 10 |
           unsigned(field_of(medial_index, medial, MEDIAL_FILL)) << 5 |
           unsigned(field_of(final_index, final, FINAL_FILL));
}

// The Johab code of one character that is not part of a conjoining
// sequence, or -1.
constexpr long johab_of(char32_t u) {
    if (u < 0x80) return long(u);
    if (u == WON_SIGN) return 0x5C;
    if (u >= SYLLABLE_FIRST && u <= SYLLABLE_LAST) {
        const int s = int(u - SYLLABLE_FIRST);
        return johab_of_jamo(s / 588 + 1, s % 588 / 28 + 1, s % 28);
    }
    if (u >= COMPAT_FIRST && u < COMPAT_VOWELS) {
        const CompatConsonant c = compat_consonants[u - COMPAT_FIRST];
        return c.initial ? johab_of_jamo(c.initial, 0, 0) : johab_of_jamo(0, 0, c.final);
    }
    if (u >= COMPAT_VOWELS && u <= COMPAT_LAST) return johab_of_jamo(0, int(u - COMPAT_VOWELS) + 1, 0);
    size_t lo = 0, hi = sizeof unicode_johab / sizeof unicode_johab[0];
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (unicode_johab[mid].unicode < u)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < sizeof unicode_johab / sizeof unicode_johab[0] && unicode_johab[lo].unicode == u)
        return unicode_johab[lo].johab;
    return -1;
}

// One UTF-8 character from s[0..n). Sets *used to the bytes it took: for
// malformed input, the longest prefix that could have begun a character
// (at least 1), returned as INVALID.
template <class Ch>
constexpr char32_t decode(const Ch *s, size_t n, size_t *used) {
    const auto byte = [&](size_t k) { return unsigned(static_cast<unsigned char>(s[k])); };
    const unsigned b0 = byte(0);
    *used = 1;
    if (b0 < 0x80) return b0;
    int len = 0;
    char32_t u = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, u = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, u = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, u = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return INVALID;
    }
    for (int k = 1; k < len; ++k) {
        if (size_t(k) >= n) return INVALID;
        const unsigned b = byte(size_t(k));
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return INVALID;
        u = u << 6 | (b & 0x3F);
        *used = size_t(k) + 1;
    }
    return u;
}

// Convert s[0..n) (stopping early at a zero byte) into Johab. Returns the
// length of the whole conversion; *replaced counts what became '?'.
//
// The output is bounded: a character is written whole or not at all, and
// once one did not fit nothing after it is written, so the output is
// always a prefix of the whole conversion, and the zero byte always has
// room.
template <class Ch>
constexpr size_t to_johab(const Ch *s, size_t n, char *out, size_t out_size, int *replaced) {
    struct Writer {
        char *buf;
        size_t size;
        size_t length = 0, written = 0;
        bool stopped = false;
        constexpr void put(unsigned code) {
            const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
            const size_t k = code > 0xFF ? 2 : 1;
            if (!stopped && buf && written + k < size) {
                for (size_t i = 0; i < k; ++i) buf[written + i] = bytes[2 - k + i];
                written += k;
            } else {
                stopped = true;
            }
            length += k;
        }
    } w{out, out_size};
    int bad = 0;
    size_t i = 0;
    const auto peek = [&](size_t *used) {
        *used = 0;
        return i < n && s[i] != 0 ? decode(s + i, n - i, used) : INVALID;
    };
    while (i < n && s[i] != 0) {
        size_t used = 0;
        char32_t u = decode(s + i, n - i, &used);
        i += used;
        int initial = -1, medial = 0, final = 0;  // a conjoining sequence when initial >= 0
        if (u >= L_FIRST && u <= L_LAST) {
            initial = int(u - L_FIRST) + 1;
        } else if (u == L_FILLER) {
            initial = 0;
        } else if ((u >= V_FIRST && u <= V_LAST) || u == V_FILLER) {
            initial = 0, i -= used;  // read again as the vowel below
        } else if (u >= T_FIRST && u <= T_LAST) {
            initial = 0, i -= used;
        } else if (u >= SYLLABLE_FIRST && u <= SYLLABLE_LAST && (u - SYLLABLE_FIRST) % 28 == 0) {
            // An LV syllable may still take a conjoining final.
            size_t k = 0;
            const char32_t t = peek(&k);
            if (t >= T_FIRST && t <= T_LAST) {
                const int syl = int(u - SYLLABLE_FIRST);
                initial = syl / 588 + 1, medial = syl % 588 / 28 + 1;
            }
        }
        if (initial >= 0) {
            size_t k = 0;
            char32_t next = peek(&k);
            if (medial == 0 && ((next >= V_FIRST && next <= V_LAST) || next == V_FILLER)) {
                medial = next == V_FILLER ? 0 : int(next - V_FIRST) + 1;
                i += k;
                next = peek(&k);
            }
            if (next >= T_FIRST && next <= T_LAST) {
                final = int(next - T_FIRST) + 1;
                i += k;
            }
            w.put(johab_of_jamo(initial, medial, final));
            continue;
        }
        const long code = u == INVALID ? -1 : johab_of(u);
        if (code < 0) {
            ++bad;
            w.put('?');
        } else {
            w.put(unsigned(code));
        }
    }
    if (out && out_size > 0) out[w.written] = 0;
    if (replaced) *replaced = bad;
    return w.length;
}

}  // namespace utf8

}  // namespace hgl
