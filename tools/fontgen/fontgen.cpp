// fontgen: writes the eight font files into a drive folder.
//
//   fontgen --out DIR [--undotum F] [--gulim16 F] ... (see `sources` below)
//
// Every source has a default, the path where its Debian package installs
// it, so the build and the tests call it with --out alone. Prints the
// Hangul collision counts, ours beside the source font's.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bitmaps.h"
#include "charset.h"
#include "hangul.h"
#include "johab.h"
#include "raster.h"

using namespace fontgen;

namespace {

struct Option {
  const char *name, *fallback;
};

constexpr Option sources[] = {
    {"undotum", FONTGEN_UNDOTUM},
    {"gulim16", FONTGEN_GULIM16},
    {"gulim24", FONTGEN_GULIM24},
    {"terminus16", FONTGEN_TERMINUS16},
    {"terminus24", FONTGEN_TERMINUS24},
    {"pictographs", FONTGEN_PICTOGRAPHS},
    {"overlay", FONTGEN_OVERLAY},
    {"undotum-copyright", FONTGEN_UNDOTUM_COPYRIGHT},
    {"gpl2", FONTGEN_GPL2},
    {"baekmuk-copyright", FONTGEN_BAEKMUK_COPYRIGHT},
    {"terminus-copyright", FONTGEN_TERMINUS_COPYRIGHT},
    {"dejavu-copyright", FONTGEN_DEJAVU_COPYRIGHT},
};

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) fail("cannot write " + path.string());
}

std::string pack_all(const std::vector<Cell> &cells, int w, int h) {
  std::vector<uint8_t> bytes;
  for (const Cell &c : cells) pack(c, w, h, bytes);
  return std::string(bytes.begin(), bytes.end());
}

std::string notices(const std::map<std::string, std::string> &opt, const char *hangul, const char *latin,
                    const char *hanja, const char *symbols) {
  auto pad = [](const char *name) {
    std::string p = std::string("  ") + name;
    p.resize(16, ' ');
    return p;
  };
  std::ostringstream s;
  s << "Licences of the font files in this folder\n"
       "==========================================\n\n"
       "The four font files here are data generated from freely licensed fonts\n"
       "by hgl's font generator (tools/fontgen in the hgl source tree), which is\n"
       "their source: it rasterises the fonts below and writes the glyphs in\n"
       "hgl's file layout. Each file keeps the licence of the font it comes from;\n"
       "hgl's own licence does not extend to them. For the Hangul file, which is\n"
       "GPL-2 data, the corresponding source is UnDotum.ttf as Debian ships it\n"
       "together with tools/fontgen and its correction overlay (overlay.txt).\n\n"
    << pad(hangul) << "Hangul partial glyphs, from the components of UnDotum\n"
       "                (Un fonts, Debian package fonts-unfonts-core). GPL-2.\n"
    << pad(latin) << "Latin, from Terminus Font ter-u16n / ter-u24n (Debian package\n"
       "                xfonts-terminus). SIL Open Font License 1.1. This is a Modified\n"
       "                Version and does not carry the Reserved Font Name.\n"
    << pad(hanja) << "Hanja, from Baekmuk Gulim (Debian package xfonts-baekmuk).\n"
    << pad(symbols) << "symbols: the KS X 1001 symbols from Baekmuk Gulim, the page of\n"
       "                pictographs (lead byte 0xD4) from DejaVu Sans (Debian package\n"
       "                fonts-dejavu-core, Bitstream Vera licence). Not named\n"
       "                Bitstream or Vera.\n\n";
  auto section = [&](const char *title, const std::string &key) {
    s << "\n==========================================================================\n"
      << title << "\n==========================================================================\n\n"
      << read_text(opt.at(key));
  };
  section("UnDotum (fonts-unfonts-core): copyright", "undotum-copyright");
  section("GNU General Public License, version 2 (for UnDotum)", "gpl2");
  section("Baekmuk (xfonts-baekmuk): copyright and permission notice", "baekmuk-copyright");
  section("Terminus Font (xfonts-terminus): copyright and SIL Open Font License 1.1",
          "terminus-copyright");
  section("DejaVu Sans (fonts-dejavu-core): Bitstream Vera copyright and licence", "dejavu-copyright");
  return s.str();
}

void print_collisions(int size, const Collisions &ours, const Collisions &source) {
  static const char *pair_names[] = {"initial-vowel", "vowel-final", "initial-final"};
  for (int p = 0; p < Collisions::pairs; ++p)
    std::printf("  %4d  %-14s %7d %7d %9d %7d\n", size, pair_names[p], ours.overlap[p], source.overlap[p],
                ours.touch[p], source.touch[p]);
}

}  // namespace

int main(int argc, char **argv) {
  std::map<std::string, std::string> opt;
  for (const Option &o : sources) opt[o.name] = o.fallback;
  std::string out;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    if (arg.rfind("--", 0) != 0 || a + 1 >= argc) fail("usage: fontgen --out DIR [--SOURCE FILE]...");
    std::string key = arg.substr(2), value = argv[++a];
    if (key == "out")
      out = value;
    else if (opt.count(key))
      opt[key] = value;
    else
      fail("unknown option " + arg);
  }
  if (out.empty()) fail("usage: fontgen --out DIR [--SOURCE FILE]...");

  std::vector<bool> ks(11172);
  for (int s = 0; s < 11172; ++s) ks[s] = !charset::encode("EUC-KR", 0xAC00 + s).empty();
  std::vector<Correction> corrections = read_corrections(opt["overlay"]);

  // The source font's own syllables are rasterised the same way, one
  // component at a time, for comparison.
  std::printf("fontgen: syllables (of 11172) whose partial glyphs overlap, or only touch\n"
              "  %4s  %-14s %15s %17s\n  %4s  %-14s %7s %7s %9s %7s\n", "", "", "overlap", "touch", "size",
              "pair", "ours", "source", "ours", "source");
  for (int size : {16, 24}) {
    std::filesystem::path dir = std::filesystem::path(out) / (size == 16 ? "font16" : "font24");
    std::filesystem::create_directories(dir);
    HangulFont hangul = make_hangul(opt["undotum"], size, ks, corrections);
    print_collisions(size, hangul.ours, hangul.source);
    const std::string &gulim = opt[size == 16 ? "gulim16" : "gulim24"];
    std::vector<Cell> hangul_cells(hangul.glyphs.begin(), hangul.glyphs.end());
    int half = size / 2;
    if (size == 16) {
      write_file(dir / "HMJ.FNT", pack_all(hangul_cells, 16, 16));
      write_file(dir / "EMJ.FNT", pack_all(make_latin(opt["terminus16"], half, size), half, size));
      write_file(dir / "IHANJA.FNT", pack_all(make_hanja(gulim, size), size, size));
      write_file(dir / "GRAPHIC.FNT", pack_all(make_symbols(gulim, opt["pictographs"], size), size, size));
      write_file(dir / "COPYING.TXT", notices(opt, "HMJ.FNT", "EMJ.FNT", "IHANJA.FNT", "GRAPHIC.FNT"));
    } else {
      write_file(dir / "HMJ24.FNT", pack_all(hangul_cells, 24, 24));
      write_file(dir / "EGO24.FNT", pack_all(make_latin(opt["terminus24"], half, size), half, size));
      write_file(dir / "IHANJA24.FNT", pack_all(make_hanja(gulim, size), size, size));
      write_file(dir / "GRAPH24.FNT", pack_all(make_symbols(gulim, opt["pictographs"], size), size, size));
      write_file(dir / "COPYING.TXT",
                 notices(opt, "HMJ24.FNT", "EGO24.FNT", "IHANJA24.FNT", "GRAPH24.FNT"));
    }
  }
  return 0;
}
