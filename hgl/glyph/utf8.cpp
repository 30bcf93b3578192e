// The run-time UTF-8 <-> Johab bridge of the public header.
#include "hgl/glyph/utf8.h"

#include <cstring>

#include "hgl/hgl.h"

namespace hgl {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The Unicode characters of one two-byte Johab code: one, or for a
// syllable that Unicode has no character for, up to three conjoining jamo.
// n = 0 when the code means nothing.
struct Chars {
    char32_t u[3] = {};
    int n = 0;
};

Chars hangul_chars(unsigned first, unsigned second) {
    const unsigned fi = (first >> 2) & 0x1F, fm = ((first & 3) << 3) | (second >> 5), ft = second & 0x1F;
    const bool valid = (fi == INITIAL_FILL || initial_index[fi]) && (fm == MEDIAL_FILL || medial_index[fm]) &&
                       (ft == FINAL_FILL || final_index[ft]);
    if (!valid) return {};
    const Jamo j = jamo_of(first, second);
    if (j.initial && j.medial)
        return {{utf8::SYLLABLE_FIRST + char32_t(((j.initial - 1) * 21 + j.medial - 1) * 28 + j.final)}, 1};
    if ((j.initial != 0) + (j.medial != 0) + (j.final != 0) == 1) {
        // A letter by itself, written the way Johab writes that letter, is
        // the Hangul letter (as iconv reads it). A final alone that could
        // also begin a syllable is not that spelling; it goes on below.
        if (j.medial) return {{utf8::COMPAT_VOWELS + char32_t(j.medial - 1)}, 1};
        for (int k = 0; k < 30; ++k) {
            const utf8::CompatConsonant c = utf8::compat_consonants[k];
            if (j.initial ? c.initial == j.initial : c.initial == 0 && c.final == j.final)
                return {{utf8::COMPAT_FIRST + char32_t(k)}, 1};
        }
    }
    Chars c;
    c.u[c.n++] = j.initial ? utf8::L_FIRST + char32_t(j.initial - 1) : utf8::L_FILLER;
    c.u[c.n++] = j.medial ? utf8::V_FIRST + char32_t(j.medial - 1) : utf8::V_FILLER;
    if (j.final) c.u[c.n++] = utf8::T_FIRST + char32_t(j.final - 1);
    return c;
}

Chars chars_of(unsigned first, unsigned second) {
    // The same order of tests as the glyph lookup, so that a code converts
    // as the character it is drawn as.
    if (is_symbol_code(int(first), int(second))) {
        const bool johab_second = (second >= 0x31 && second <= 0x7E) || (second >= 0x91 && second <= 0xFE);
        if (first == 0xD4 || !johab_second) return {};  // the 0xD4 page has no Unicode characters
        const char16_t u = symbol_unicode[first - 0xD9][column_of(int(second))];
        return u ? Chars{{u}, 1} : Chars{};
    }
    if (is_hanja_code(first << 8 | second)) return {{hanja_unicode[hanja_index(int(first), int(second))]}, 1};
    return hangul_chars(first, second);
}

size_t encode(char32_t u, char *out) {
    if (u < 0x80) {
        out[0] = char(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = char(0xC0 | u >> 6), out[1] = char(0x80 | (u & 0x3F));
        return 2;
    }
    out[0] = char(0xE0 | u >> 12), out[1] = char(0x80 | (u >> 6 & 0x3F)), out[2] = char(0x80 | (u & 0x3F));
    return 3;  // Johab reaches nothing past the BMP
}

}  // namespace

}  // namespace hgl

extern "C" {

size_t hg_utf8_to_johab(const char *utf8, char *out, size_t out_size, int *replaced) {
    if (!out) out_size = 0;
    if (!utf8) utf8 = "";
    return hgl::utf8::to_johab(utf8, std::strlen(utf8), out, out_size, replaced);
}

size_t hg_johab_to_utf8(const char *johab, char *out, size_t out_size, int *replaced) {
    if (!out) out_size = 0;
    const unsigned char *s = reinterpret_cast<const unsigned char *>(johab ? johab : "");
    size_t length = 0, written = 0;
    bool stopped = false;
    int bad = 0;
    // A character goes out whole or not at all; after the first one that
    // does not fit nothing more is written, so the output is a prefix.
    const auto put = [&](const char *bytes, size_t n) {
        if (!stopped && written + n < out_size) {
            std::memcpy(out + written, bytes, n);
            written += n;
        } else {
            stopped = true;
        }
        length += n;
    };
    while (*s) {
        char bytes[9];
        size_t n = 0;
        if (*s < 0x80) {
            bytes[n++] = char(*s++);
        } else {
            const unsigned first = *s++, second = *s;
            hgl::Chars c;
            if (second) {
                ++s;
                c = hgl::chars_of(first, second);
            }
            if (c.n == 0) {
                ++bad;
                c = {{hgl::REPLACEMENT}, 1};
            }
            for (int k = 0; k < c.n; ++k) n += hgl::encode(c.u[k], bytes + n);
        }
        put(bytes, n);
    }
    if (out_size > 0) out[written] = 0;
    if (replaced) *replaced = bad;
    return length;
}

}  // extern "C"
