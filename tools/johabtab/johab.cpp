// One character between JOHAB and Unicode, through the system's iconv.
#include <string>

#include "charset.h"
#include "johabtab.h"

namespace johabtab {

bool johab_to_unicode(unsigned code, char32_t *u) {
    std::string bytes;
    if (code > 0xFF) bytes += char(code >> 8);
    bytes += char(code);
    // No code converts to U+0000 but the zero byte, which no caller asks.
    char32_t c = charset::decode("JOHAB", bytes);
    if (c == 0) return false;
    *u = c;
    return true;
}

bool unicode_to_johab(char32_t u, unsigned *code) {
    const std::string bytes = charset::encode("JOHAB", u);
    if (bytes.size() == 1)
        *code = uint8_t(bytes[0]);
    else if (bytes.size() == 2)
        *code = unsigned(uint8_t(bytes[0])) << 8 | uint8_t(bytes[1]);
    else
        return false;
    return true;
}

}  // namespace johabtab
