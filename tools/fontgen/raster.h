// Rasterising outline and bitmap glyphs into cells with FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "cell.h"

namespace fontgen {

// A font file and, for a collection, which of its faces; -1 lets Face
// choose (the first face that names itself Korean, else the first).
struct FontFile {
  std::string path;
  int index = -1;
};

// One FreeType library for the run; faces are opened and closed by Face.
class Face {
 public:
  explicit Face(const FontFile &file);
  ~Face();
  Face(const Face &) = delete;
  Face &operator=(const Face &) = delete;
  FT_Face operator->() const { return face_; }
  operator FT_Face() const { return face_; }

 private:
  FT_Face face_ = nullptr;
};

// Copies the glyph slot's monochrome bitmap into a w x h cell with the
// glyph origin at column x0 and the baseline above row `baseline` (the row
// just below the baseline). Pixels outside the cell are dropped; returns
// how many were.
int blit(FT_GlyphSlot slot, Cell &cell, int x0, int baseline, int w, int h);

// Ink bounds of the slot's bitmap relative to the origin (left, right
// exclusive; top above the baseline, bottom exclusive, y up).
struct Bounds {
  int left, right, top, bottom;
};
Bounds ink_bounds(FT_GlyphSlot slot);

// Loads and renders glyph `index` monochrome; `thin` (26.6 units) narrows
// the outline on every side after hinting. Throws on a FreeType error.
void render_mono(FT_Face face, FT_UInt index, FT_Int32 load_flags, FT_Pos thin = 0);

[[noreturn]] void fail(const std::string &what);

}  // namespace fontgen
