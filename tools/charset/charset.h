// The system's character set conversions (iconv), one character at a time,
// for the build-time tools that read the standards' tables from the system
// instead of copying them.
#pragma once

#include <string>

namespace charset {

// The character of `bytes` in `charset`, or 0 if the bytes are not one
// character there.
char32_t decode(const char *charset, const std::string &bytes);

// The bytes of character `c` in `charset`, empty if it has none.
std::string encode(const char *charset, char32_t c);

}  // namespace charset
