// A glyph cell of up to 24 x 24 pixels while the generator works on it, and
// its packing into the font files' bytes (one bit per pixel, most
// significant bit leftmost, rows top to bottom, whole bytes per row).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace fontgen {

struct Cell {
  // Row y, pixel x is bit (31 - x): the leftmost pixel is the top bit, as
  // in the files, so packing is a matter of taking the top bytes.
  std::array<uint32_t, 24> rows{};

  bool ink(int x, int y) const { return (rows[y] >> (31 - x)) & 1; }
  void set(int x, int y) { rows[y] |= 1u << (31 - x); }
  bool blank() const {
    for (uint32_t r : rows)
      if (r) return false;
    return true;
  }
  int pixels() const {
    int n = 0;
    for (uint32_t r : rows) n += std::popcount(r);
    return n;
  }
  bool operator==(const Cell &) const = default;
};

inline bool overlaps(const Cell &a, const Cell &b) {
  for (int y = 0; y < 24; ++y)
    if (a.rows[y] & b.rows[y]) return true;
  return false;
}

// Touching: an ink pixel of one is a neighbour (8 directions) of an ink
// pixel of the other. Overlapping cells touch too.
inline bool touches(const Cell &a, const Cell &b) {
  for (int y = 0; y < 24; ++y) {
    uint32_t grown = a.rows[y] | a.rows[y] << 1 | a.rows[y] >> 1;
    uint32_t near = b.rows[y];
    if (y > 0) near |= b.rows[y - 1];
    if (y < 23) near |= b.rows[y + 1];
    if (grown & near) return true;
  }
  return false;
}

inline int differing_pixels(const Cell &a, const Cell &b) {
  int n = 0;
  for (int y = 0; y < 24; ++y) n += std::popcount(a.rows[y] ^ b.rows[y]);
  return n;
}

inline Cell operator|(Cell a, const Cell &b) {
  for (int y = 0; y < 24; ++y) a.rows[y] |= b.rows[y];
  return a;
}

// Appends the cell as a glyph of width w (8, 12, 16 or 24) and height h in
// the file layout: ceil(w / 8) bytes a row.
inline void pack(const Cell &c, int w, int h, std::vector<uint8_t> &out) {
  int bytes = (w + 7) / 8;
  uint32_t mask = w >= 32 ? ~0u : ~(~0u >> w);
  for (int y = 0; y < h; ++y) {
    uint32_t r = c.rows[y] & mask;
    for (int b = 0; b < bytes; ++b) out.push_back(uint8_t(r >> (24 - 8 * b)));
  }
}

}  // namespace fontgen
