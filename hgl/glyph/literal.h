// Korean text in the source, readable, and Johab in the binary:
//
//   using namespace hgl::literals;
//   hg_puts16(10, 20, "한글 漢字 ☆ ASCII"_johab);
//
// The literal is converted while compiling; the result is a zero-ended
// Johab string with static storage that converts to const char *. A
// character that Johab cannot write stops the compilation.
#pragma once

#include <cstddef>

#include "hgl/glyph/utf8.h"

namespace hgl {

// The UTF-8 text of a literal, as a template argument. Both "..." and
// u8"..." are accepted.
template <class Ch, size_t N>
struct Utf8Literal {
    Ch text[N] = {};
    consteval Utf8Literal(const Ch (&s)[N]) {
        for (size_t k = 0; k < N; ++k) text[k] = s[k];
    }
};

// A Johab string of N - 1 bytes and its zero.
template <size_t N>
struct JohabText {
    char text[N] = {};
    constexpr operator const char *() const { return text; }
    constexpr const char *c_str() const { return text; }
    static constexpr size_t size() { return N - 1; }
};

namespace detail {

// Not constexpr: reaching it at compile time is the error message.
inline void this_literal_has_a_character_without_a_johab_code() {}

template <Utf8Literal S>
consteval auto to_johab_text() {
    constexpr size_t n = sizeof S.text / sizeof S.text[0] - 1;
    constexpr size_t length = utf8::to_johab(S.text, n, nullptr, 0, nullptr);
    JohabText<length + 1> out;
    int replaced = 0;
    utf8::to_johab(S.text, n, out.text, length + 1, &replaced);
    if (replaced) this_literal_has_a_character_without_a_johab_code();
    return out;
}

template <Utf8Literal S>
inline constexpr auto johab_text = to_johab_text<S>();

}  // namespace detail

namespace literals {

template <Utf8Literal S>
constexpr const auto &operator""_johab() {
    return detail::johab_text<S>;
}

}  // namespace literals

}  // namespace hgl
