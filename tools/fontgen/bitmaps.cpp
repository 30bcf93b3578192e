#include "bitmaps.h"

#include "raster.h"

#include <array>
#include <cstdio>

#include "charset.h"
#include "johab.h"

namespace fontgen {

namespace {

struct BitmapFont {
  Face face;
  int baseline;

  BitmapFont(const std::string &path, int height) : face(path) {
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0)) fail(path + " is not a bitmap font");
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    int ascent = int(face->size->metrics.ascender >> 6), descent = int(-face->size->metrics.descender >> 6);
    // A font a little shorter than the cell sits in its middle.
    baseline = ascent + (height - ascent - descent) / 2;
  }

  // The glyph of `code` on the font's baseline, moved whole into the cell
  // where it overhangs, rather than losing its edge. Blank if the font has
  // no glyph for the code.
  Cell glyph(FT_ULong code, int width, int height) {
    Cell c;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (!index) return c;
    render_mono(face, index, FT_LOAD_DEFAULT);
    Bounds k = ink_bounds(face->glyph);
    if (k.left >= k.right) return c;
    int dx = 0, dy = 0;
    if (k.right > width) dx = width - k.right;
    if (k.left + dx < 0) dx = -k.left;
    if (baseline - k.top < 0) dy = k.top - baseline;
    if (baseline - k.bottom + dy > height) dy = height - (baseline - k.bottom);
    if (baseline - k.top + dy < 0) dy = k.top - baseline;
    if (int lost = blit(face->glyph, c, dx, baseline + dy, width, height))
      std::fprintf(stderr, "fontgen: warning: %d pixels of U+%04lX fall outside the %dx%d cell\n", lost, code,
                   width, height);
    return c;
  }
};

FT_ULong pcf_code(KsCode k) { return FT_ULong(0x20 + k.row) << 8 | (0x20 + k.col); }

// An outline pictograph, as large as fits the cell with a pixel to spare,
// centred on its ink.
Cell pictograph(FT_Face face, char32_t u, int size) {
  FT_UInt index = FT_Get_Char_Index(face, u);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", unsigned(u));
  if (!index) fail(std::string("the pictograph font lacks ") + name);
  for (int ppem = size; ppem > 4; --ppem) {
    FT_Set_Pixel_Sizes(face, 0, ppem);
    render_mono(face, index, FT_LOAD_DEFAULT);
    Bounds k = ink_bounds(face->glyph);
    if (k.right - k.left > size - 1 || k.top - k.bottom > size - 1) continue;
    Cell c;
    int x0 = (size - (k.right - k.left)) / 2 - k.left;
    int top = (size - (k.top - k.bottom)) / 2;
    blit(face->glyph, c, x0, top + k.top, size, size);
    return c;
  }
  fail(std::string("cannot fit ") + name + " into the cell");
}

}  // namespace

std::vector<Cell> make_hanja(const std::string &pcf, int size) {
  BitmapFont font(pcf, size);
  std::vector<Cell> out;
  for (int h = 0; h < hgl::HANJA_COUNT; ++h)
    out.push_back(font.glyph(pcf_code(ks_of_johab(hgl::hanja_code_of(h))), size, size));
  return out;
}

std::vector<Cell> make_symbols(const std::string &pcf, const std::string &pictographs, int size) {
  BitmapFont font(pcf, size);
  Face picto(pictographs);
  std::vector<Cell> out;
  // The page under 0xD4 is ours to fill: as many pictographs in a row.
  for (int code : symbol_codes()) {
    if (code >> 8 == 0xD4)
      out.push_back(pictograph(picto, 0x2600 + (code & 0xFF) - 0x81, size));
    else
      out.push_back(font.glyph(pcf_code(ks_of_johab(code)), size, size));
  }
  return out;
}

std::vector<Cell> make_latin(const std::string &pcf, int width, int height) {
  // The pictures that code page 437 shows for the control bytes; iconv maps
  // those bytes to the controls themselves.
  constexpr std::array<char32_t, 32> controls{
      0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  BitmapFont font(pcf, height);
  std::vector<Cell> out;
  for (int b = 0; b < 256; ++b) {
    char32_t u = b < 0x20 ? controls[b] : b == 0x7F ? 0x2302 : charset::decode("CP437", std::string(1, char(b)));
    if (b && !u) fail("iconv has no code page 437");
    out.push_back(u ? font.glyph(u, width, height) : Cell{});
  }
  return out;
}

}  // namespace fontgen
