/*
 * Turns UTF-8 text into key letters by table lookup. two_set_keys walks the text with decode,
 * copies ASCII through, splits a syllable by arithmetic into three table indices, and looks a lone
 * jamo up in a table of its own. A length of 0 from decode marks malformed input, and both public
 * functions test for it. No state is kept between calls.
 */
#include "pc/hangul_keys.h"

#include <cstdint>
#include <cstdio>

namespace pc {

namespace {

constexpr char32_t FIRST_SYLLABLE = 0xAC00, LAST_SYLLABLE = 0xD7A3;
constexpr int VOWELS = 21, FINALS = 28;  // finals counting "none"

// In the order of Unicode's syllable arithmetic.
constexpr const char *INITIAL_KEYS[19] = {
    "r", "R", "s", "e", "E", "f", "a", "q", "Q", "t", "T", "d", "w", "W", "c", "z", "x", "v", "g",
};
constexpr const char *VOWEL_KEYS[VOWELS] = {
    "k",  "o", "i", "O",  "j",  "p",  "u", "P", "h",  "hk", "ho",
    "hl", "y", "n", "nj", "np", "nl", "b", "m", "ml", "l",
};
// Entry 0 is empty, so a syllable without a final adds no key here.
constexpr const char *FINAL_KEYS[FINALS] = {
    "",   "r",  "R", "rt", "s",  "sw", "sg", "e", "f", "fr", "fa", "fq", "ft", "fx",
    "fv", "fg", "a", "q",  "qt", "t",  "T",  "d", "w", "c",  "z",  "x",  "v",  "g",
};
// The compatibility jamo U+3131 (ㄱ) to U+3163 (ㅣ), one after the other.
constexpr const char *JAMO_KEYS[] = {
    "r", "R", "rt", "s", "sw", "sg", "e",  "E",  "f", "fr", "fa", "fq", "ft", "fx", "fv", "fg", "a",
    "q", "Q", "qt", "t", "T",  "d",  "w",  "W",  "c", "z",  "x",  "v",  "g",  "k",  "o",  "i",  "O",
    "j", "p", "u",  "P", "h",  "hk", "ho", "hl", "y", "n",  "nj", "np", "nl", "b",  "m",  "ml", "l",
};
constexpr char32_t FIRST_JAMO = 0x3131;
// Follows the table's size, so the range check in two_set_keys keeps the index within JAMO_KEYS.
constexpr char32_t LAST_JAMO = FIRST_JAMO + sizeof JAMO_KEYS / sizeof JAMO_KEYS[0] - 1;

// The code point at text[at] and its length in bytes; 0 bytes when the
// sequence is malformed (overlong, a surrogate, cut short).
char32_t decode(std::string_view text, size_t at, size_t *length) {
    uint8_t b = uint8_t(text[at]);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    *length = 0;
    // Checked before the loop below reads the continuation bytes, so a cut-off sequence never
    // reads past the end.
    if (n == 0 || at + n > text.size()) return 0;
    // The mask drops the length bits of the lead byte: for n = 3 it is 0x0F.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        uint8_t cont = uint8_t(text[at + i]);
        if ((cont & 0xC0) != 0x80) return 0;
        c = c << 6 | (cont & 0x3F);
    }
    // Smallest code point that needs each length; C0 80 decodes to 0, below 0x80, and is refused
    // as overlong.
    static constexpr char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < SMALLEST[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *length = n;
    return c;
}

}  // namespace

// at must lie inside the text, since decode reads that byte at once.
std::string utf8_character_at(std::string_view text, size_t at) {
    size_t n = 0;
    decode(text, at, &n);
    return std::string(text.substr(at, n ? n : 1));
}

bool two_set_keys(std::string_view utf8, std::string *keys, std::string *error) {
    keys->clear();
    for (size_t at = 0; at < utf8.size();) {
        size_t n = 0;
        char32_t c = decode(utf8, at, &n);
        if (n == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", unsigned(uint8_t(utf8[at])));
            *error = std::string("byte ") + hex + " is not UTF-8";
            return false;
        }
        if (c < 0x80) {
            *keys += char(c);
        } else if (c >= FIRST_SYLLABLE && c <= LAST_SYLLABLE) {
            // For U+D55C the index is 10588: initial 10588 / 588 = 18 (g), vowel 378 % 21 = 0 (k),
            // final 10588 % 28 = 4 (s), giving "gks".
            unsigned index = unsigned(c - FIRST_SYLLABLE);
            *keys += INITIAL_KEYS[index / (VOWELS * FINALS)];
            *keys += VOWEL_KEYS[index / FINALS % VOWELS];
            *keys += FINAL_KEYS[index % FINALS];
        } else if (c >= FIRST_JAMO && c <= LAST_JAMO) {
            *keys += JAMO_KEYS[c - FIRST_JAMO];
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            *error = "'" + std::string(utf8.substr(at, n)) + "' (" + code + ") is neither Hangul nor ASCII";
            // *keys still holds the keys of the characters before this one.
            return false;
        }
        at += n;
    }
    return true;
}

}  // namespace pc
