#include "bitmaps.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "charset.h"
#include "johab.h"

namespace fontgen {

namespace {

int strike_of(FT_Face face, int height) {
  for (int k = 0; k < face->num_fixed_sizes; ++k)
    if (face->available_sizes[k].height == height) return k;
  return face->num_fixed_sizes == 1 ? 0 : -1;
}

// A font set to the cell's height, which finds the glyph of a Unicode
// character or a KS X 1001 position: through its Unicode map, or, for a
// bitmap font in the standard's own encoding, by the position itself.
struct SetFont {
  Face face;
  std::string path;
  int baseline, height;
  bool unicode;
  int clipped = 0, dropped = 0;  // glyphs wider or taller than the cell, and their pixels lost

  // `width`: the narrowest cell the font's glyphs must fit (an outline
  // font's Latin into the half-width cell comes out smaller than the cell
  // is high).
  SetFont(const FontFile &file, int h, int width) : face(file), path(file.path), height(h) {
    if (FT_IS_SCALABLE(face.operator FT_Face())) {
      for (int ppem = height; ppem > 4; --ppem) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem))) fail("cannot size " + file.path);
        if (FT_UInt m = FT_Get_Char_Index(face, 'M');
            !m || FT_Load_Glyph(face, m, FT_LOAD_DEFAULT) || (face->glyph->advance.x >> 6) <= width)
          break;
      }
    } else {
      int k = strike_of(face, height);
      if (k < 0 || FT_Select_Size(face, k))
        fail(file.path + " has no strike of " + std::to_string(height) + " pixels");
    }
    unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    if (!unicode && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    int ascent = int(face->size->metrics.ascender >> 6),
        descent = int(-face->size->metrics.descender >> 6);
    if (FT_IS_SCALABLE(face.operator FT_Face()) && ascent + descent > height) {
      // Outline fonts of East Asian scripts draw the ideographs in an em
      // box from 0.12 em below the baseline up.
      baseline = int(std::lround(height * 0.88));
    } else {
      // A font a little shorter than the cell sits in its middle.
      baseline = ascent + (height - ascent - descent) / 2;
    }
  }

  ~SetFont() {
    if (clipped)
      std::fprintf(
          stderr,
          "hgl-fontgen: note: %d glyphs of %s at %d pixels are larger than the cell and lose %d pixels at its edge\n",
          clipped, path.c_str(), height, dropped);
  }

  FT_UInt index_of(char32_t u, const KsCode *ks) {
    if (unicode) return u ? FT_Get_Char_Index(face, u) : 0;
    if (ks) return FT_Get_Char_Index(face, FT_ULong(0x20 + ks->row) << 8 | (0x20 + ks->col));
    return 0;
  }

  // The glyph on the font's baseline, centred on its advance in an outline
  // font, moved whole into the cell where it overhangs rather than losing
  // its edge. Blank if the font has no glyph for it.
  Cell glyph(char32_t u, const KsCode *ks, int width, int height) {
    Cell c;
    FT_UInt index = index_of(u, ks);
    if (!index) return c;
    render_mono(face, index, FT_LOAD_DEFAULT);
    Bounds k = ink_bounds(face->glyph);
    if (k.left >= k.right) return c;
    int dx = 0, dy = 0;
    if (FT_IS_SCALABLE(face.operator FT_Face()))
      dx = (width - int(face->glyph->advance.x >> 6)) / 2;
    if (k.right + dx > width) dx = width - k.right;
    if (k.left + dx < 0) dx = -k.left;
    if (baseline - k.top < 0) dy = k.top - baseline;
    if (baseline - k.bottom + dy > height) dy = height - (baseline - k.bottom);
    if (baseline - k.top + dy < 0) dy = k.top - baseline;
    if (int lost = blit(face->glyph, c, dx, baseline + dy, width, height))
      ++clipped, dropped += lost;
    return c;
  }
};

char32_t unicode_of(KsCode k) {
  return charset::decode("EUC-KR", std::string{char(0xA0 + k.row), char(0xA0 + k.col)});
}

// An outline pictograph, as large as fits the cell with a pixel to spare,
// centred on its ink; blank if the font lacks it or is not an outline font.
Cell pictograph(FT_Face face, char32_t u, int size) {
  FT_UInt index = FT_IS_SCALABLE(face) ? FT_Get_Char_Index(face, u) : 0;
  if (!index) return {};
  for (int ppem = size; ppem > 4; --ppem) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem));
    render_mono(face, index, FT_LOAD_DEFAULT);
    Bounds k = ink_bounds(face->glyph);
    if (k.right - k.left > size - 1 || k.top - k.bottom > size - 1) continue;
    Cell c;
    int x0 = (size - (k.right - k.left)) / 2 - k.left;
    int top = (size - (k.top - k.bottom)) / 2;
    blit(face->glyph, c, x0, top + k.top, size, size);
    return c;
  }
  return {};
}

}  // namespace

std::string set_problem(const FontFile &font, int height) {
  FILE *f = std::fopen(font.path.c_str(), "rb");
  if (!f) return "cannot read " + font.path;
  std::fclose(f);
  Face face(font);
  if (!FT_IS_SCALABLE(face.operator FT_Face()) && strike_of(face, height) < 0)
    return font.path + " has no strike of " + std::to_string(height) + " pixels";
  return {};
}

std::vector<Cell> make_hanja(const FontFile &file, int size) {
  SetFont font(file, size, size);
  std::vector<Cell> out;
  for (int h = 0; h < hgl::HANJA_COUNT; ++h) {
    KsCode k = ks_of_johab(hgl::hanja_code_of(h));
    out.push_back(font.glyph(unicode_of(k), &k, size, size));
  }
  return out;
}

std::vector<Cell> make_symbols(const FontFile &file, const FontFile &pictographs, int size) {
  SetFont font(file, size, size);
  Face own(file), picto(pictographs);
  std::vector<Cell> out;
  // The page under 0xD4 is ours to fill: as many pictographs in a row.
  for (int code : symbol_codes()) {
    if (code >> 8 == 0xD4) {
      char32_t u = 0x2600 + (code & 0xFF) - 0x81;
      Cell c = pictograph(own, u, size);
      if (c.blank()) c = pictograph(picto, u, size);
      if (c.blank()) fail("the pictograph font lacks U+" + std::to_string(unsigned(u)));
      out.push_back(c);
    } else {
      KsCode k = ks_of_johab(code);
      out.push_back(font.glyph(unicode_of(k), &k, size, size));
    }
  }
  return out;
}

std::vector<Cell> make_latin(const FontFile &file, int width, int height) {
  // The pictures that code page 437 shows for the control bytes; iconv maps
  // those bytes to the controls themselves.
  constexpr std::array<char32_t, 32> controls{
      0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  SetFont font(file, height, width);
  if (!font.unicode) fail(file.path + " has no Unicode map for its Latin letters");
  std::vector<Cell> out;
  for (int b = 0; b < 256; ++b) {
    char32_t u = b < 0x20    ? controls[b]
                 : b == 0x7F ? 0x2302
                             : charset::decode("CP437", std::string(1, char(b)));
    if (b && !u) fail("iconv has no code page 437");
    out.push_back(u ? font.glyph(u, nullptr, width, height) : Cell{});
  }
  return out;
}

}  // namespace fontgen
