// The text output calls: thin layers over the string renderers.
#pragma once

#include <cstdarg>

namespace hgl {

// Every formatted call formats into a buffer of this size on its own stack.
constexpr int FORMAT_BUFFER_SIZE = 128;

// printf into out. A result longer than 127 bytes is cut there, and never
// inside a two-byte character: the first byte of a character cut in half
// would otherwise be drawn as a character of its own. Returns the length
// kept (0 when the format cannot be applied).
int format_text(char (&out)[FORMAT_BUFFER_SIZE], const char *format, va_list args);

}  // namespace hgl
