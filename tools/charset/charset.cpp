/*
 * Converts one character at a time between a named character set and its code point through iconv,
 * with four big-endian bytes as the Unicode side; a failed conversion yields an empty string,
 * which decode turns into 0.
 */
#include "charset.h"

#include <iconv.h>

#include <cstdint>
#include <map>

namespace charset {

namespace {

// One open conversion per pair of character sets for the run, closed at
// exit.
class Converter {
 public:
  Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != iconv_t(-1)) iconv_close(cd_);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;

  std::string run(const std::string &in) {
    if (cd_ == iconv_t(-1)) return {};
    // Resets the reused descriptor to its initial shift state, which an earlier failed call may
    // have left changed.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char *src = const_cast<char *>(in.data()), *dst = buf;
    size_t left = in.size(), room = sizeof buf;
    if (iconv(cd_, &src, &left, &dst, &room) == size_t(-1) || left) return {};
    // Flushes the closing shift sequence a stateful character set needs, which must also fit in
    // buf.
    if (iconv(cd_, nullptr, nullptr, &dst, &room) == size_t(-1)) return {};
    return std::string(buf, dst);
  }

 private:
  iconv_t cd_;
};

std::string convert(const char *to, const char *from, const std::string &in) {
  static std::map<std::pair<std::string, std::string>, Converter> open;
  auto it = open.find({to, from});
  // Built in place, because a Converter can be neither copied nor moved.
  if (it == open.end())
    it = open.emplace(std::piecewise_construct, std::forward_as_tuple(to, from),
                      std::forward_as_tuple(to, from))
             .first;
  return it->second.run(in);
}

}  // namespace

char32_t decode(const char *charset, const std::string &bytes) {
  std::string u = convert("UCS-4BE", charset, bytes);
  // Two characters give 8 bytes and empty input none, so both return 0.
  if (u.size() != 4) return 0;
  return char32_t(uint8_t(u[0])) << 24 | char32_t(uint8_t(u[1])) << 16 |
         char32_t(uint8_t(u[2])) << 8 | uint8_t(u[3]);
}

std::string encode(const char *charset, char32_t c) {
  std::string u{char(c >> 24), char(c >> 16 & 0xFF), char(c >> 8 & 0xFF), char(c & 0xFF)};
  return convert(charset, "UCS-4BE", u);
}

}  // namespace charset
