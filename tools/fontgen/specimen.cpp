// Sheets of every glyph of the eight font files, for people to look at
// (PNG): for each size, the 360 partial glyphs, the 2350 syllables of
// KS X 1001 as the library composes them, the Hanja, the symbols, Latin and
// a page of running text. Positions of a file that hold no character are
// shaded.

#include "specimen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charset.h"
#include "hgl/core/fonts.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/utf8.h"
#include "hgl/hgl.h"
#include "johab.h"
#include "pc/png.h"

namespace {

struct Sheet {
  int width, height, scale;
  std::vector<uint8_t> rgb;

  Sheet(int w, int h, int s)
      : width(w * s), height(h * s), scale(s), rgb(size_t(width) * height * 3, 0xC8) {}

  void fill(int x, int y, int w, int h, uint8_t grey) {
    for (int yy = y * scale; yy < (y + h) * scale; ++yy)
      for (int xx = x * scale; xx < (x + w) * scale; ++xx)
        if (xx < width && yy < height)
          for (int k = 0; k < 3; ++k) rgb[(size_t(yy) * width + xx) * 3 + k] = grey;
  }
  // A glyph as the font files store it: w x h pixels, whole bytes a row.
  void glyph(int x, int y, const uint8_t *bits, int w, int h) {
    int stride = (w + 7) / 8;
    fill(x, y, w, h, 0xFF);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        if (bits[r * stride + c / 8] >> (7 - c % 8) & 1) fill(x + c, y + r, 1, 1, 0x00);
  }
  void shade(int x, int y, int w, int h) { fill(x, y, w, h, 0x90); }
  void save(const std::string &path) {
    if (!pc::write_png(path, width, height, rgb.data()))
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
};

std::vector<uint8_t> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "hgl-fontgen: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Fonts {
  int size;
  std::vector<uint8_t> hangul, latin, hanja, symbols;
  int g() const { return size * size / 8; }
};

// Johab text of UTF-8, a character at a time.
std::vector<int> johab_of(const std::string &utf8) {
  std::vector<int> out;
  for (size_t k = 0; k < utf8.size();) {
    size_t used = 1;
    char32_t u = hgl::utf8::decode(utf8.data() + k, utf8.size() - k, &used);
    k += used;
    if (long code = u == hgl::utf8::INVALID ? -1 : hgl::utf8::johab_of(u); code >= 0)
      out.push_back(int(code));
  }
  return out;
}

// The glyph of a Johab character of this size, as the library draws it.
const uint8_t *glyph_of(const Fonts &f, int code) {
  if (code < 0x100) return f.latin.data() + code * (f.size == 16 ? 16 : 48);
  if (f.size == 16)
    hgl::fetch_glyph16(uint8_t(code >> 8), uint8_t(code));
  else
    hgl::fetch_glyph24(uint8_t(code >> 8), uint8_t(code));
  return hgl::glyph_buffer;
}

void sheets(const Fonts &f, const std::string &out) {
  const int s = f.size, cell = s + 2, g = f.g();
  const std::string tag = std::to_string(s);

  // Partial glyphs: a row per variant, initials, then vowels, then finals.
  {
    Sheet sh(28 * cell + 2, 16 * cell + 2 + 4, 3);
    int row = 0, y = 2;
    auto area = [&](int first, int variants, int slots) {
      for (int v = 0; v < variants; ++v, ++row, y += cell)
        for (int j = 0; j < slots; ++j) {
          if (j == 0)
            sh.shade(2 + j * cell, y, s, s);
          else
            sh.glyph(2 + j * cell, y, f.hangul.data() + (first + v * slots + j) * g, s, s);
        }
      y += 2;
    };
    area(0, 8, fontgen::initial_slots);
    area(fontgen::medial_area, 4, fontgen::medial_slots);
    area(fontgen::final_area, 4, fontgen::final_slots);
    sh.save(out + "/partials" + tag + ".png");
  }

  // The 2350 syllables of KS X 1001, in pages small enough to read.
  {
    std::vector<int> codes;
    for (char32_t u = 0xAC00; u <= 0xD7A3; ++u)
      if (!charset::encode("EUC-KR", u).empty()) codes.push_back(int(hgl::utf8::johab_of(u)));
    const int per_row = s == 16 ? 40 : 30, rows_per_page = s == 16 ? 20 : 15;
    for (int page = 0; page * per_row * rows_per_page < int(codes.size()); ++page) {
      Sheet sh(per_row * cell + 2, rows_per_page * cell + 2, 2);
      for (int n = 0; n < per_row * rows_per_page; ++n) {
        size_t k = size_t(page * per_row * rows_per_page + n);
        if (k >= codes.size()) break;
        sh.glyph(2 + n % per_row * cell, 2 + n / per_row * cell, glyph_of(f, codes[k]), s, s);
      }
      sh.save(out + "/syllables" + tag + "_" + std::to_string(page + 1) + ".png");
    }
  }

  // Hanja: one KS X 1001 row (94 characters) to a line.
  {
    Sheet sh(94 * cell + 2, 52 * cell + 2, 1);
    for (int n = 0; n < hgl::HANJA_COUNT; ++n)
      sh.glyph(2 + n % 94 * cell, 2 + n / 94 * cell, f.hanja.data() + n * g, s, s);
    sh.save(out + "/hanja" + tag + ".png");
  }

  // Symbols: every position of the lead bytes 0xD4, 0xD9..0xDE in rows of
  // 94; shaded where the library has no glyph.
  {
    Sheet sh(94 * cell + 2, 14 * cell + 2, 2);
    int line = 0;
    for (int lead : {0xD4, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE}) {
      for (int col = 0; col < 188; ++col) {
        int second = lead == 0xD4 ? 0x80 + col : col < 78 ? col + 0x31 : col + 0x43;
        int x = 2 + col % 94 * cell, y = 2 + (line + col / 94) * cell;
        int n = second <= 0xFE ? hgl::symbol_index(lead, second) : -1;
        if (n < 0)
          sh.shade(x, y, s, s);
        else
          sh.glyph(x, y, f.symbols.data() + n * g, s, s);
      }
      line += 2;
    }
    sh.save(out + "/symbols" + tag + ".png");
  }

  // Latin, 16 x 16 as code page 437 shows it.
  {
    int w = s / 2, lg = s == 16 ? 16 : 48;
    Sheet sh(16 * (w + 2) + 2, 16 * cell + 2, 3);
    for (int b = 0; b < 256; ++b)
      sh.glyph(2 + b % 16 * (w + 2), 2 + b / 16 * cell, f.latin.data() + b * lg, w, s);
    sh.save(out + "/latin" + tag + ".png");
  }

  // Running text, as a reader meets it.
  {
    const char *lines[] = {
        "다람쥐 헌 쳇바퀴에 타고파. 키스의 고유조건은 입술끼리 만나야 하고",
        "특별한 기술은 필요치 않다. 동해 물과 백두산이 마르고 닳도록",
        "하느님이 보우하사 우리나라 만세. 무궁화 삼천리 화려 강산",
        "닭볶음탕 값 읊다 넋 앉다 많다 밟다 훑다 옳지 없다 꽃잎 뷁 똠방각하",
        "꽝 똴 쐈 쫙 퇀 튈 뙜 쒔 쮜 퀭 휙 됐 왠 괜찮아 놓고 좋아 홓 옳 훑",
        "大韓民國 憲法 第一條 ① 大韓民國은 民主共和國이다. ※ ★☆ ◆ →",
        "Hangul 16x16 and 24x24: 0123456789 (ABC) [xyz] {#$%&*} ~^_|",
    };
    int cols = 64;
    Sheet sh(cols * (s / 2) + 8, 7 * (s + 4) + 8, 2);
    sh.fill(0, 0, cols * (s / 2) + 8, 7 * (s + 4) + 8, 0xFF);
    int y = 4;
    for (const char *l : lines) {
      int x = 4;
      for (int code : johab_of(l)) {
        int w = code < 0x100 ? s / 2 : s;
        if (x + w > cols * (s / 2) + 4) break;
        sh.glyph(x, y, glyph_of(f, code), w, s);
        x += w;
      }
      y += s + 4;
    }
    sh.save(out + "/text" + tag + ".png");
  }
}

}  // namespace

namespace fontgen {

void write_specimens(const std::string &drive, const std::string &out) {
  std::filesystem::create_directories(out);
  Fonts f16{16, read_file(drive + "/font16/HMJ.FNT"), read_file(drive + "/font16/EMJ.FNT"),
            read_file(drive + "/font16/IHANJA.FNT"), read_file(drive + "/font16/GRAPHIC.FNT")};
  Fonts f24{24, read_file(drive + "/font24/HMJ24.FNT"), read_file(drive + "/font24/EGO24.FNT"),
            read_file(drive + "/font24/IHANJA24.FNT"), read_file(drive + "/font24/GRAPH24.FNT")};
  // The library's memory sources take Hangul and Latin; Hanja and symbols
  // only come from files, so the sheets point the store at them directly.
  hg_set_memory_fonts16(f16.hangul.data(), f16.latin.data());
  hg_set_memory_fonts24(f24.hangul.data(), f24.latin.data());
  hgl::font_store.hanja16 = f16.hanja.data();
  hgl::font_store.symbol16 = f16.symbols.data();
  hgl::font_store.hanja24 = f24.hanja.data();
  hgl::font_store.symbol24 = f24.symbols.data();
  sheets(f16, out);
  sheets(f24, out);
}

}  // namespace fontgen
