// fontgen_pages: pages of common syllables for the legibility measure
// (tools/legibility), drawn twice at one size: composed by the library
// from a drive folder's Hangul file, and as the source font renders its
// own syllables, both in the same cell.
//
//   fontgen_pages DRIVE_DIR FONT[:INDEX] SIZE OUT_DIR [ORDER [SYLLABLES]]
//
// ORDER (a number, 0 unless given) shuffles the same syllables another
// way, so that a difference in the figures can be told from how tesseract
// happens to take a line. SYLLABLES, a UTF-8 file, replaces the common
// syllables with its own, taken in turn until the page is full: a page
// the glyphs were not tuned on.
// Writes OUT_DIR/ours_NN.png and OUT_DIR/source_NN.png, a line each, and
// OUT_DIR/corpus.txt (the page's text, UTF-8, a line a row).

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "charset.h"
#include "common.h"
#include "hangul.h"
#include "hgl/core/fonts.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/utf8.h"
#include "hgl/hgl.h"
#include "pc/png.h"

using namespace fontgen;

namespace {

constexpr int corpus_size = 900, per_line = 30, group = 5, scale_pixels = 48;

// The common syllables first, then the other syllables of KS X 1001 at an
// even stride, in an order of their own (so that no line is all of one
// initial).
std::vector<char32_t> corpus(uint32_t order, const std::vector<char32_t> &own) {
  std::vector<char32_t> out;
  if (own.empty()) {
    out = common_syllables();
    if (out.size() > size_t(corpus_size)) out.resize(corpus_size);
    std::set<char32_t> have(out.begin(), out.end());
    std::vector<char32_t> rest;
    for (char32_t u = 0xAC00; u <= 0xD7A3; ++u)
      if (!have.count(u) && !charset::encode("EUC-KR", u).empty()) rest.push_back(u);
    size_t need = corpus_size - out.size();
    for (size_t k = 0; k < need; ++k) out.push_back(rest[k * rest.size() / need]);
  } else {
    for (size_t k = 0; k < size_t(corpus_size); ++k) out.push_back(own[k % own.size()]);
  }
  uint32_t seed = 12345 + order * 7919u;
  for (size_t k = out.size() - 1; k > 0; --k) {
    seed = seed * 1103515245u + 12345u;
    std::swap(out[k], out[(seed >> 8) % (k + 1)]);
  }
  return out;
}

std::string utf8(char32_t u) {
  return {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
}

std::vector<uint8_t> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A line of the page: black cells on white, each pixel `scale` pixels
// wide, groups of five syllables apart by half a cell. Tesseract reads a
// line at a time, so that how it finds lines on a page does not count.
void line_image(const std::vector<char32_t> &text, size_t first, int size, const std::string &path,
                const std::function<Cell(char32_t)> &glyph) {
  int scale = std::max(1, scale_pixels / size), margin = size;
  int line_w = per_line * size + (per_line / group - 1) * size / 2;
  int w = (line_w + 2 * margin) * scale, h = (size + 2 * margin) * scale;
  std::vector<uint8_t> rgb(size_t(w) * h * 3, 0xFF);
  for (size_t n = first; n < text.size() && n < first + per_line; ++n) {
    int col = int(n - first);
    int x0 = margin + col * size + col / group * size / 2, y0 = margin;
    Cell c = glyph(text[n]);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (c.ink(x, y))
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
              size_t p = (size_t((y0 + y) * scale + dy) * w + size_t((x0 + x) * scale + dx)) * 3;
              rgb[p] = rgb[p + 1] = rgb[p + 2] = 0;
            }
  }
  if (!pc::write_png(path, w, h, rgb.data())) fail("cannot write " + path);
}

void page(const std::vector<char32_t> &text, int size, const std::string &prefix,
          const std::function<Cell(char32_t)> &glyph) {
  for (size_t first = 0, n = 0; first < text.size(); first += per_line, ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "_%02zu.png", n);
    line_image(text, first, size, prefix + name, glyph);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5 || argc > 7)
    fail("usage: fontgen_pages DRIVE_DIR FONT[:INDEX] SIZE OUT_DIR [ORDER [SYLLABLES]]");
  std::string drive = argv[1], font = argv[2], out = argv[4];
  int size = std::atoi(argv[3]);
  if (size != 16 && size != 24) fail("the size is 16 or 24");
  FontFile source{font, -1};
  if (size_t colon = font.rfind(':');
      colon != std::string::npos && colon + 1 < font.size() &&
      font.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    source = {font.substr(0, colon), std::atoi(font.c_str() + colon + 1)};

  std::vector<char32_t> own;
  if (argc == 7) {
    std::vector<uint8_t> t = read_file(argv[6]);
    // Three-byte UTF-8 sequences of Hangul syllables; anything else is skipped.
    for (size_t k = 0; k + 2 < t.size(); ++k) {
      if ((t[k] & 0xF0) != 0xE0 || (t[k + 1] & 0xC0) != 0x80 || (t[k + 2] & 0xC0) != 0x80) continue;
      char32_t u = char32_t((t[k] & 0x0F) << 12 | (t[k + 1] & 0x3F) << 6 | (t[k + 2] & 0x3F));
      if (u >= 0xAC00 && u <= 0xD7A3) own.push_back(u);
      k += 2;
    }
    if (own.empty()) fail(std::string(argv[6]) + " has no Hangul syllables");
  }
  std::vector<char32_t> text =
      corpus(argc >= 6 ? uint32_t(std::strtoul(argv[5], nullptr, 10)) : 0, own);
  std::ofstream txt(out + "/corpus.txt");
  for (size_t n = 0; n < text.size(); ++n) {
    txt << utf8(text[n]);
    if (n % per_line == per_line - 1 || n + 1 == text.size())
      txt << "\n";
    else if (n % group == group - 1)
      txt << " ";
  }

  // Ours: composed by the library from the file, as it draws text.
  std::vector<uint8_t> hangul =
      read_file(drive + (size == 16 ? "/font16/HMJ.FNT" : "/font24/HMJ24.FNT"));
  std::vector<uint8_t> latin(size == 16 ? 4096 : 12288);
  if (size == 16)
    hg_set_memory_fonts16(hangul.data(), latin.data());
  else
    hg_set_memory_fonts24(hangul.data(), latin.data());
  page(text, size, out + "/ours", [&](char32_t u) {
    unsigned code = unsigned(hgl::utf8::johab_of(u));
    if (size == 16)
      hgl::fetch_glyph16(uint8_t(code >> 8), uint8_t(code));
    else
      hgl::fetch_glyph24(uint8_t(code >> 8), uint8_t(code));
    Cell c;
    int row_bytes = size / 8;
    for (int y = 0; y < size; ++y)
      for (int b = 0; b < row_bytes; ++b)
        c.rows[y] |= uint32_t(hgl::glyph_buffer[y * row_bytes + b]) << (24 - 8 * b);
    return c;
  });

  std::vector<Cell> syllables = render_syllables(source, size);
  page(text, size, out + "/source", [&](char32_t u) { return syllables[u - 0xAC00]; });
  return 0;
}
