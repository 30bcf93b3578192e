// The eight font files as the build generates them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "charset.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/utf8.h"
#include "johab.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so callers notice a
// missing file through a size check or a search that finds nothing.
std::string read(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sizes are glyph count times glyph bytes: HMJ.FNT is 360 glyphs of 32 bytes (16 x 16 bits)
// and HMJ24.FNT the same 360 at 72 bytes (24 x 24 bits), giving 11520 and 25920.
struct FontFile {
  const char *path;
  size_t bytes;
};
constexpr FontFile files[] = {
    {"font16/HMJ.FNT", 11520},       {"font16/EMJ.FNT", 4096},      {"font16/IHANJA.FNT", 156416},
    {"font16/GRAPHIC.FNT", 37664},   {"font24/HMJ24.FNT", 25920},   {"font24/EGO24.FNT", 12288},
    {"font24/IHANJA24.FNT", 351936}, {"font24/GRAPH24.FNT", 84744},
};
const fs::path drive = HGL_TEST_DRIVE;

// Glyphs lie back to back, so glyph n starts at n * bytes. The index is not checked here; the
// Coverage tests assert the file size first.
bool blank(const std::string &set, int glyph, int bytes) {
  for (int k = 0; k < bytes; ++k)
    if (set[size_t(glyph) * bytes + k]) return false;
  return true;
}

// Row and column count from 1, and adding 0xA0 gives the two EUC-KR bytes: row 4, column 1 becomes
// A4 A1.
std::string ks_bytes(fontgen::KsCode k) { return {char(0xA0 + k.row), char(0xA0 + k.col)}; }
std::string johab_bytes(int code) { return {char(code >> 8), char(code & 0xFF)}; }

TEST(FontFiles, HaveTheirSizesAndTheSourcesNotices) {
  for (const FontFile &f : files) {
    // With the error_code overload a missing file yields a size that matches no entry instead of
    // throwing, so the loop still reports the other files.
    std::error_code ec;
    EXPECT_EQ(fs::file_size(drive / f.path, ec), f.bytes) << f.path;
  }
  for (const char *dir : {"font16", "font24"}) {
    std::string notice = read(drive / dir / "COPYING.TXT");
    for (const char *needle :
         {"GNU GENERAL PUBLIC LICENSE", "Version 2", "Koaunghi Un", "Kim Jeong-Hwan",
          "Baekmuk Gulim", "SIL OPEN FONT LICENSE", "Reserved Font Name", "Dimitar Toshkov Zhekov",
          "Bitstream, Inc.", "tools/fontgen"})
      EXPECT_NE(notice.find(needle), std::string::npos) << dir << " lacks " << needle;
  }
}

// Two runs of the generator into fresh folders, kept for the tests below.
class Generator : public ::testing::Test {
 protected:
  // Runs once for the suite, which is why the folders are static. mkdtemp overwrites the X's in
  // its argument, so each run needs a fresh writable array. The generator's standard output goes
  // to report.txt beside the fonts, where the collision test parses it.
  static void SetUpTestSuite() {
    for (int run = 0; run < 2; ++run) {
      char pattern[] = "/tmp/fontgen_test.XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      dirs[run] = pattern;
      std::string cmd = std::string(FONTGEN_EXE) + " --out " + dirs[run].string() + " > " +
                        (dirs[run] / "report.txt").string();
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
  }
  static void TearDownTestSuite() {
    for (const fs::path &d : dirs) fs::remove_all(d);
  }
  static inline fs::path dirs[2];
};

TEST_F(Generator, WritesTheSameBytesEveryRun) {
  for (const FontFile &f : files) {
    std::string a = read(dirs[0] / f.path);
    EXPECT_EQ(a.size(), f.bytes) << f.path;
    // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the binary contents.
    EXPECT_TRUE(a == read(dirs[1] / f.path)) << f.path << " differs between runs";
    EXPECT_TRUE(a == read(drive / f.path)) << f.path << " differs from the build's";
  }
  EXPECT_EQ(read(dirs[0] / "font24/COPYING.TXT"), read(dirs[1] / "font24/COPYING.TXT"));
}

// Collisions of the composed syllables, counted again from the file with
// the library's composition: overlap[pair], touch[pair] for initial-vowel,
// vowel-final, initial-final.
struct Counts {
  int overlap[3] = {}, touch[3] = {};
};

// Takes each glyph apart into one 32-bit word per pixel row, then compares the parts of all 19 *
// 21 * 28 = 11172 syllables pair by pair.
Counts count_collisions(const std::string &hangul, int size) {
  const int row_bytes = size / 8, g = size * row_bytes;
  auto rows = [&](int glyph) {
    std::vector<uint32_t> r(size);
    for (int y = 0; y < size; ++y)
      for (int b = 0; b < row_bytes; ++b)
        r[y] |= uint32_t(uint8_t(hangul[size_t(glyph) * g + y * row_bytes + b])) << (24 - 8 * b);
    return r;
  };
  auto overlap = [&](const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    for (int y = 0; y < size; ++y)
      if (a[y] & b[y]) return true;
    return false;
  };
  // Widens a by one pixel sideways and b by one pixel up and down, which together cover all eight
  // neighbours. With a at column 5, row 3 and b at column 6, row 4, the widened a holds column 6
  // in row 3, and so does b's copy from the row below. It is also true for an overlap, so it must
  // be asked second.
  auto touch = [&](const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    for (int y = 0; y < size; ++y) {
      uint32_t grown = a[y] | a[y] << 1 | a[y] >> 1;
      uint32_t near = b[y] | (y > 0 ? b[y - 1] : 0) | (y + 1 < size ? b[y + 1] : 0);
      if (grown & near) return true;
    }
    return false;
  };
  Counts c;
  for (int i = 1; i <= 19; ++i)
    for (int v = 1; v <= 21; ++v)
      for (int t = 0; t <= 27; ++t) {
        unsigned code = hgl::utf8::johab_of_jamo(i, v, t);
        hgl::PartialGlyphs p = hgl::partial_glyphs(code >> 8, code & 0xFF);
        // partial_glyphs() numbers each part within its own area. Initials start at glyph 0 and
        // need no offset; vowels and finals do.
        auto gi = rows(p.initial), gv = rows(fontgen::medial_area + p.medial);
        // Counts a pair at most once per syllable, as an overlap or as a touch but never as both.
        auto one = [&](int pair, const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
          if (overlap(a, b))
            ++c.overlap[pair];
          else if (touch(a, b))
            ++c.touch[pair];
        };
        one(0, gi, gv);
        // Final 0 means the syllable has none, so only the initial-vowel pair exists.
        if (t) {
          auto gt = rows(fontgen::final_area + p.final);
          one(1, gv, gt);
          one(2, gi, gt);
        }
      }
  return c;
}

TEST_F(Generator, ReportsCollisionsNoMoreThanTheComponentsHad) {
  const Counts counted[2] = {count_collisions(read(drive / "font16/HMJ.FNT"), 16),
                             count_collisions(read(drive / "font24/HMJ24.FNT"), 24)};
  // Initial-vowel overlaps of the components the glyphs used to be, with
  // the correction overlay; the other pairs had none.
  const int before[2] = {17, 10};
  std::istringstream report(read(dirs[0] / "report.txt"));
  std::string line;
  int rows = 0;
  while (std::getline(report, line)) {
    int size, overlap, touch;
    char pair[32];
    // Only lines of the form number, word, number, number are table rows; headings and other
    // output fail the match. The width 31 leaves room for the terminator in pair.
    if (std::sscanf(line.c_str(), " %d %31s %d %d", &size, pair, &overlap, &touch) != 4) continue;
    ++rows;
    std::string p = pair;
    int k = p == "initial-vowel" ? 0 : p == "vowel-final" ? 1 : 2;
    const Counts &c = counted[size == 24];
    EXPECT_EQ(c.overlap[k], overlap) << size << " " << p;
    EXPECT_EQ(c.touch[k], touch) << size << " " << p;
    // Initial-vowel overlaps may reach 17 at size 16 and 10 at size 24; the other two pairs must
    // have none.
    EXPECT_LE(overlap, k == 0 ? before[size == 24] : 0) << size << " " << p;
  }
  // Two sizes times three pairs. Without this check a report with no table would pass, since the
  // loop would compare nothing.
  EXPECT_EQ(rows, 6) << "the generator printed no collision table";
}

TEST_F(Generator, WritesSpecimenSheetsOfEverySet) {
  for (const char *sheet : {"partials", "syllables", "hanja", "symbols", "latin", "text"})
    for (const char *size : {"16", "24"}) {
      // Gives names such as hanja24.png, and syllables16_1.png for the one sheet with a page
      // number.
      std::string name =
          std::string(sheet) + size + (sheet == std::string("syllables") ? "_1" : "") + ".png";
      std::string png = read(dirs[0] / "specimens" / name);
      EXPECT_EQ(png.substr(0, 4), "\x89PNG") << name;
    }
}

// A bad input is refused with a message and leaves the folder unmade.
TEST(GeneratorErrors, RefuseAFontWithoutHangulAndAMissingFile) {
  struct Case {
    const char *args, *message;
  } cases[] = {
      {"--hangul " FONTGEN_NO_HANGUL, "has no Hangul syllables"},
      {"--hangul /nonexistent/font.ttf", "cannot read /nonexistent/font.ttf"},
      {"--latin /nonexistent/latin.pcf", "cannot read /nonexistent/latin.pcf"},
      {"--hanja " FONTGEN_NO_HANGUL " --hanja-index 7", "cannot open font"},
  };
  for (const Case &c : cases) {
    char pattern[] = "/tmp/fontgen_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The output folder is a child the test does not create, so finding it afterwards means the
    // generator made it before refusing. The captured output stays outside it.
    fs::path out = fs::path(pattern) / "drive";
    std::string cmd = std::string(FONTGEN_EXE) + " " + c.args + " --out " + out.string() + " > " +
                      pattern + "/out.txt 2> " + pattern + "/err.txt";
    EXPECT_NE(std::system(cmd.c_str()), 0) << c.args;
    std::string err = read(fs::path(pattern) / "err.txt");
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
    EXPECT_FALSE(fs::exists(out)) << c.args;
    fs::remove_all(pattern);
  }
}

TEST(JohabMapping, AgreesWithIconvForEveryHanjaAndSymbolPosition) {
  // Every position of the symbol and Hanja lead bytes, glyph or not.
  int hanja = 0;
  for (int lead = 0xD9; lead <= 0xF9; ++lead) {
    if (lead == 0xDF) continue;
    for (int column = 0; column < 188; ++column) {
      // Trail bytes run 0x31..0x7E for columns 0 to 77 and 0x91..0xFE for 78 to 187: column 78 +
      // 0x43 is 0x91. One lead byte thus holds two KS rows of 94.
      int code = lead << 8 | (column < 78 ? column + 0x31 : column + 0x43);
      fontgen::KsCode ks = fontgen::ks_of_johab(code);
      char32_t johab = charset::decode("JOHAB", johab_bytes(code));
      char32_t euc = charset::decode("EUC-KR", ks_bytes(ks));
      // Johab codes the letters ㄱ..ㅣ of row 4 as Hangul (0x8841 ...) and
      // leaves their places here empty; the symbol set keeps them.
      if (!johab && ks.row == 4 && ks.col <= 51)
        EXPECT_EQ(euc, char32_t(0x3130 + ks.col)) << std::hex << code;
      else
        EXPECT_EQ(johab, euc) << std::hex << code;
      if (lead >= 0xE0 && johab) ++hanja;
    }
  }
  // The total also guards the comparison above, which would pass if both decoders returned 0
  // everywhere.
  EXPECT_EQ(hanja, hgl::HANJA_COUNT);
}

TEST(Coverage, EveryHanjaAndSymbolOfTheStandardHasAGlyphAndNothingElse) {
  for (int size : {16, 24}) {
    const int g = size * size / 8;
    std::string hanja = read(drive / (size == 16 ? "font16/IHANJA.FNT" : "font24/IHANJA24.FNT"));
    std::string symbols = read(drive / (size == 16 ? "font16/GRAPHIC.FNT" : "font24/GRAPH24.FNT"));
    ASSERT_EQ(hanja.size(), size_t(hgl::HANJA_COUNT * g));
    ASSERT_EQ(symbols.size(), size_t(fontgen::symbol_count * g));
    int inked = 0;
    for (int h = 0; h < hgl::HANJA_COUNT; ++h) inked += !blank(hanja, h, g);
    EXPECT_EQ(inked, hgl::HANJA_COUNT) << size;
    std::vector<int> codes = fontgen::symbol_codes();
    for (int n = 0; n < fontgen::symbol_count; ++n) {
      ASSERT_NE(codes[n], 0) << n;
      // Codes with lead byte 0xD4 are not looked up; any value other than 0 and 0x3164 makes the
      // check below expect ink.
      char32_t u = codes[n] >> 8 == 0xD4
                       ? 0x2600
                       : charset::decode("EUC-KR", ks_bytes(fontgen::ks_of_johab(codes[n])));
      // The Hangul filler is a character that shows nothing.
      bool inked = u && u != 0x3164;
      EXPECT_EQ(!blank(symbols, n, g), inked)
          << size << " symbol " << n << std::hex << " code " << codes[n];
    }
  }
}

TEST(Coverage, EveryPartialGlyphOfAJamoHasInkAndIndexZeroNone) {
  for (int size : {16, 24}) {
    const int g = size * size / 8;
    std::string hangul = read(drive / (size == 16 ? "font16/HMJ.FNT" : "font24/HMJ24.FNT"));
    ASSERT_EQ(hangul.size(), size_t(fontgen::hangul_glyphs * g));
    struct Area {
      int first, variants, slots;
    } areas[] = {{0, 8, fontgen::initial_slots},
                 {fontgen::medial_area, 4, fontgen::medial_slots},
                 {fontgen::final_area, 4, fontgen::final_slots}};
    for (const Area &a : areas)
      for (int v = 0; v < a.variants; ++v)
        for (int j = 0; j < a.slots; ++j) {
          // Variants follow one another within an area, so slot 0 of vowel variant 2 is
          // medial_area + 2 * medial_slots. Slot 0 is blank in every variant.
          int n = a.first + v * a.slots + j;
          EXPECT_EQ(blank(hangul, n, g), j == 0) << size << " glyph " << n;
        }
  }
}

TEST(Coverage, LatinHasCodePage437WithBlankZeroAndSpaces) {
  for (int size : {16, 24}) {
    // A row is one byte at size 16 and two bytes at size 24.
    const int g = size == 16 ? 16 : 48;
    std::string latin = read(drive / (size == 16 ? "font16/EMJ.FNT" : "font24/EGO24.FNT"));
    ASSERT_EQ(latin.size(), size_t(256 * g));
    for (int b = 0; b < 256; ++b)
      EXPECT_EQ(blank(latin, b, g), b == 0 || b == 0x20 || b == 0xFF) << size << " byte " << b;
    if (size == 24) {
      // Glyphs are 12 pixels wide in a 16-bit row, so the low four bits of each second byte must
      // stay clear.
      for (int b = 0; b < 256; ++b)
        for (int y = 0; y < 24; ++y) EXPECT_EQ(latin[b * 48 + y * 2 + 1] & 0x0F, 0) << "byte " << b;
    }
  }
}

}  // namespace
