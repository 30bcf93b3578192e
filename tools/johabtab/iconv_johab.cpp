// iconv, one character at a time, between JOHAB and UTF-32LE.
#include <iconv.h>

#include <cstring>

#include "johabtab.h"

namespace johabtab {

namespace {

// Both lookups split their argument into bytes, run them through a converter built on first use
// and kept until exit, and accept the result only by its length. The descriptor carries conversion
// state between calls, so two threads must not use one converter at once.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts in[0..n) completely; returns the output length, or -1.
    int run(const unsigned char *in, size_t n, unsigned char *out, size_t out_size) {
        // A failed iconv_open shows up here, so every lookup then returns false.
        if (cd_ == iconv_t(-1)) return -1;
        // Drops any state that an earlier, failed conversion left behind.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char *ip = reinterpret_cast<char *>(const_cast<unsigned char *>(in));
        char *op = reinterpret_cast<char *>(out);
        size_t il = n, ol = out_size;
        if (iconv(cd_, &ip, &il, &op, &ol) == size_t(-1) || il != 0) return -1;
        // Flushes output iconv may still hold back, so the length is final.
        if (iconv(cd_, nullptr, nullptr, &op, &ol) == size_t(-1)) return -1;
        return int(out_size - ol);
    }

private:
    iconv_t cd_;
};

Converter &from_johab() {
    static Converter c("UTF-32LE", "JOHAB");
    return c;
}

Converter &to_johab() {
    static Converter c("JOHAB", "UTF-32LE");
    return c;
}

}  // namespace

bool johab_to_unicode(unsigned code, char32_t *u) {
    unsigned char in[2], out[16];
    size_t n = 0;
    if (code > 0xFF) in[n++] = (unsigned char)(code >> 8);
    in[n++] = (unsigned char)code;
    // Exactly four bytes is one character, as UTF-32LE adds no byte order mark; eight would be
    // two.
    if (from_johab().run(in, n, out, sizeof out) != 4) return false;
    *u = char32_t(out[0] | out[1] << 8 | out[2] << 16 | unsigned(out[3]) << 24);
    return true;
}

bool unicode_to_johab(char32_t u, unsigned *code) {
    // Low byte first: U+AC00 becomes 00 AC 00 00.
    unsigned char in[4] = {(unsigned char)u, (unsigned char)(u >> 8), (unsigned char)(u >> 16),
                           (unsigned char)(u >> 24)};
    unsigned char out[8];
    int n = to_johab().run(in, 4, out, sizeof out);
    if (n == 1)
        *code = out[0];
    else if (n == 2)
        *code = unsigned(out[0]) << 8 | out[1];
    else
        return false;
    return true;
}

}  // namespace johabtab
