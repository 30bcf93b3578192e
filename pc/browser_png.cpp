// PNG files in the browser build, which has no libpng: none are written or
// read. The page shows the picture on its canvas instead.
#include "pc/png.h"

namespace pc {

bool write_png(const std::string &, int, int, const uint8_t *) { return false; }

bool read_png(const std::string &, int *, int *, std::vector<uint8_t> *) { return false; }

}  // namespace pc
