// Johab strings built from pieces at compile time: literal text (written
// in UTF-8, converted by _johab) and raw two-byte codes for the symbols the
// source cannot show readably. Always zero-ended.
#pragma once

#include <array>
#include <cstddef>

namespace demo {

template <size_t N>
struct Text {
    std::array<char, N> bytes{};
    size_t size = 0;
    constexpr Text &add(const char *johab) {
        while (*johab) bytes[size++] = *johab++;
        return *this;
    }
    constexpr Text &code(unsigned two_bytes) {
        bytes[size++] = char(two_bytes >> 8);
        bytes[size++] = char(two_bytes & 0xFF);
        return *this;
    }
    constexpr operator const char *() const { return bytes.data(); }
};

}  // namespace demo
