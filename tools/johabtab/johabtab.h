// The Johab side of the system's iconv: what glibc's JOHAB charset says a
// code means, and the generated table of Hanja and symbols that the
// library's UTF-8 bridge is built on.
#pragma once

#include <cstdint>
#include <string>

namespace johabtab {

// One character through iconv. A one-byte code is below 0x100. False when
// iconv refuses it or gives more than one character.
bool johab_to_unicode(unsigned code, char32_t *u);
bool unicode_to_johab(char32_t u, unsigned *code);

// The whole text of hgl/glyph/johab_table.inc, as iconv gives it now.
std::string table_text();

}  // namespace johabtab
