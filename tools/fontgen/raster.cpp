/*
 * Turns font glyphs into one-bit pixels: Face opens a font, render_mono leaves a bitmap in that
 * face's glyph slot, and blit or ink_bounds reads it from there. Loading another glyph on the same
 * face replaces the slot's contents, so read them first.
 */
#include "raster.h"

#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>

namespace fontgen {

namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l;
    if (FT_Init_FreeType(&l)) fail("cannot start FreeType");
    return l;
  }();
  return lib;
}

}  // namespace

// Exits instead of throwing, so locals such as an open Face are not destroyed.
void fail(const std::string &what) {
  std::fprintf(stderr, "hgl-fontgen: %s\n", what.c_str());
  std::exit(1);
}

Face::Face(const FontFile &file) {
  FT_Long index = file.index < 0 ? 0 : file.index;
  if (FT_New_Face(library(), file.path.c_str(), index, &face_)) {
    face_ = nullptr;
    fail("cannot open font " + file.path +
         (file.index > 0 ? " face " + std::to_string(file.index) : ""));
  }
  // An explicit index, even 0, is final; only a negative one lets a collection be searched.
  if (file.index >= 0 || face_->num_faces < 2) return;
  // Collections hold one face per language with the same Hangul; the
  // Korean one has the Korean forms of Hanja and punctuation.
  for (FT_Long k = 0; k < face_->num_faces; ++k) {
    FT_Face f;
    if (FT_New_Face(library(), file.path.c_str(), k, &f)) continue;
    std::string name = std::string(f->family_name ? f->family_name : "") + " " +
                       (f->style_name ? f->style_name : "");
    bool korean = name.find(" KR") != std::string::npos || name.find("Korean") != std::string::npos;
    if (korean) {
      FT_Done_Face(face_);
      face_ = f;
      return;
    }
    FT_Done_Face(f);
  }
}

Face::~Face() { FT_Done_Face(face_); }

int blit(FT_GlyphSlot slot, Cell &cell, int x0, int baseline, int w, int h) {
  const FT_Bitmap &b = slot->bitmap;
  int dropped = 0;
  for (unsigned r = 0; r < b.rows; ++r)
    for (unsigned c = 0; c < b.width; ++c) {
      // One bit a pixel, high bit leftmost: column 10 is bit 5 of byte 1 in its row.
      if (!((b.buffer[r * b.pitch + c / 8] >> (7 - c % 8)) & 1)) continue;
      int x = x0 + slot->bitmap_left + int(c);
      // bitmap_top counts up from the baseline, cell rows count down: baseline 13 and top 12 start
      // at row 1.
      int y = baseline - slot->bitmap_top + int(r);
      if (x < 0 || x >= w || y < 0 || y >= h)
        ++dropped;
      else
        cell.set(x, y);
    }
  return dropped;
}

Bounds ink_bounds(FT_GlyphSlot slot) {
  const FT_Bitmap &b = slot->bitmap;
  // Inverted extremes, so the first ink pixel sets all four; without ink they are returned as they
  // stand, left greater than right.
  Bounds k{1 << 20, -(1 << 20), -(1 << 20), 1 << 20};
  for (unsigned r = 0; r < b.rows; ++r)
    for (unsigned c = 0; c < b.width; ++c) {
      if (!((b.buffer[r * b.pitch + c / 8] >> (7 - c % 8)) & 1)) continue;
      int x = slot->bitmap_left + int(c), y = slot->bitmap_top - int(r);
      if (x < k.left) k.left = x;
      if (x + 1 > k.right) k.right = x + 1;
      if (y > k.top) k.top = y;
      if (y - 1 < k.bottom) k.bottom = y - 1;
    }
  return k;
}

void render_mono(FT_Face face, FT_UInt index, FT_Int32 load_flags, FT_Pos thin) {
  if (FT_Load_Glyph(face, index, load_flags | FT_LOAD_TARGET_MONO))
    fail("cannot load glyph " + std::to_string(index));
  FT_GlyphSlot slot = face->glyph;
  // Embedded bitmaps come from the load already rendered and skip the thinning.
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (thin) FT_Outline_EmboldenXY(&slot->outline, -thin, -thin);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO))
      fail("cannot render glyph " + std::to_string(index));
  }
}

}  // namespace fontgen
