// hgl-fontgen: the eight font files of hgl, from any Korean outline font.
//
//   hgl-fontgen --hangul FILE [--hanja FILE] [--symbols FILE] [--latin FILE]
//               [--pictographs FILE] [--SET-index N] [--cache DIR] --out DIR
//
// Writes font16/ and font24/ under DIR (the four files of each size and
// the licence notices of their sources) and specimen sheets of every set
// under DIR/specimens. A set not given comes from the Debian font that the
// build found for it. --SET-index picks a face of a collection (.ttc);
// without it, the Korean face. With --cache, a run whose program and
// inputs are those of an earlier run copies that run's files instead of
// fitting again. Nothing is written unless every input is usable.

#include <unistd.h>

#include <algorithm>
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
#include "specimen.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

using namespace fontgen;
namespace fs = std::filesystem;

namespace {

// Goes to stdout for --help and is appended to the messages about bad options, so it has no
// newline at its end.
const char usage[] =
    "usage: hgl-fontgen [--hangul FILE] [--hanja FILE] [--symbols FILE] [--latin FILE]\n"
    "                   [--pictographs FILE] [--hangul-index N] [--hanja-index N]\n"
    "                   [--symbols-index N] [--latin-index N] [--cache DIR] --out DIR";

// What each set comes from, at each size, and the licence texts that go
// with a default source.
struct Set {
  // Doubles as the option key: main matches "--" plus this name for the font and the same with
  // "-index" for the face. It also heads the set's section in the licence notice.
  const char *name;
  // An outline font fills both fields with the same path, while a bitmap font needs a separate
  // file for each size.
  const char *default16, *default24;
  // Paths of text files, not the texts themselves. They count only while the set uses its default
  // font.
  std::vector<const char *> licences;
  const char *about;
  // An empty path means the default font is in use. source_of and notices both decide by that
  // test.
  FontFile given;
};

// The order is fixed: main picks the sets by number (0 hangul, 1 hanja, 2 symbols, 3 latin, 4
// pictographs), and notices pairs them with its own lists by position. A set moved or inserted
// here has to be moved in both places.
std::vector<Set> default_sets() {
  // clang-format off
  return {
      {"hangul", FONTGEN_UNDOTUM, FONTGEN_UNDOTUM, {FONTGEN_UNDOTUM_COPYRIGHT, FONTGEN_GPL2},
       "UnDotum (Un fonts, Debian package fonts-unfonts-core). GPL-2.", {}},
      {"hanja", FONTGEN_GULIM16, FONTGEN_GULIM24B, {FONTGEN_BAEKMUK_COPYRIGHT},
       "Baekmuk Gulim, bold at 24 pixels (Debian package xfonts-baekmuk).", {}},
      {"symbols", FONTGEN_GULIM16, FONTGEN_GULIM24B, {FONTGEN_BAEKMUK_COPYRIGHT},
       "Baekmuk Gulim, bold at 24 pixels (Debian package xfonts-baekmuk).", {}},
      {"latin", FONTGEN_TERMINUS16, FONTGEN_TERMINUS24B, {FONTGEN_TERMINUS_COPYRIGHT},
       "Terminus Font ter-u16n / ter-u24b (Debian package xfonts-terminus).\n"
       "SIL Open Font License 1.1. This is a Modified Version and does not\n"
       "carry the Reserved Font Name.",
       {}},
      {"pictographs", FONTGEN_PICTOGRAPHS, FONTGEN_PICTOGRAPHS, {FONTGEN_DEJAVU_COPYRIGHT},
       "DejaVu Sans (Debian package fonts-dejavu-core, Bitstream Vera\n"
       "licence). Not named Bitstream or Vera.",
       {}},
  };
  // clang-format on
}

// A font given by the user serves both sizes, so a bitmap font passed in must satisfy the input
// check at 16 and at 24 pixels.
FontFile source_of(const Set &s, int size) {
  if (!s.given.path.empty()) return s.given;
  return {size == 16 ? s.default16 : s.default24, -1};
}

std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Packs the cells in vector order into one buffer and adds no header or separator of its own, so a
// glyph's place in the file follows from its index in the vector.
std::string pack_all(const std::vector<Cell> &cells, int w, int h) {
  std::vector<uint8_t> bytes;
  for (const Cell &c : cells) pack(c, w, h, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The font's own name-table strings of one kind (copyright, licence),
// each once.
std::string name_strings(const FontFile &file, FT_UShort id) {
  Face face(file);
  std::string out;
  for (FT_UInt k = 0, n = FT_Get_Sfnt_Name_Count(face); k < n; ++k) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, k, &name) || name.name_id != id) continue;
    std::string text;
    // Names on these two platforms are UTF-16 with the high byte first, and are turned into UTF-8
    // here. The bytes 00 A9 give U+00A9, which falls in the two-byte branch and comes out as C2
    // A9.
    if (name.platform_id == TT_PLATFORM_MICROSOFT ||
        name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
      for (FT_UInt b = 0; b + 1 < name.string_len; b += 2) {
        char32_t u = char32_t(name.string[b] << 8 | name.string[b + 1]);
        if (u < 0x80)
          text += char(u);
        else if (u < 0x800)
          text += {char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))};
        else
          text += {char(0xE0 | u >> 12), char(0x80 | (u >> 6 & 0x3F)), char(0x80 | (u & 0x3F))};
      }
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH) {
      text.assign(reinterpret_cast<const char *>(name.string), name.string_len);
    }
    // Fonts often repeat a string for several platforms or languages. The test looks for the text
    // anywhere in what was gathered, so a string contained in an earlier, longer one is dropped
    // too. Records of other platforms leave the text empty and are skipped here.
    if (!text.empty() && out.find(text) == std::string::npos) out += text + "\n";
  }
  return out;
}

// Builds the COPYING.TXT of one size: first a line for each set saying which file it went into and
// what font it came from, then the licences. A default font's licence is read from its listed
// files, a given font's from its own name table.
std::string notices(const std::vector<Set> &sets, int size, const char *const files[4]) {
  std::ostringstream s;
  s << "Licences of the font files in this folder\n"
       "==========================================\n\n"
       "The four font files here are data generated from fonts by hgl's font\n"
       "generator (hgl-fontgen, tools/fontgen in the hgl source tree), which is\n"
       "their source: it renders the fonts below and writes the glyphs in hgl's\n"
       "file layout, the Hangul partial glyphs fitted to the source font's own\n"
       "syllables. Each file keeps the licence of the font it comes from; hgl's\n"
       "own licence does not extend to them. The corresponding source of each\n"
       "is the font named below together with tools/fontgen.\n\n";
  const char *what[] = {"Hangul partial glyphs", "Hanja", "symbols of KS X 1001", "Latin",
                        "pictographs (lead byte 0xD4)"};
  // Translates from the order of the sets to that of the file names, which run Hangul, Latin,
  // Hanja, symbols. Symbols and pictographs share the last file, hence files[3] twice.
  const char *file_of[] = {files[0], files[2], files[3], files[1], files[3]};
  for (size_t k = 0; k < sets.size(); ++k) {
    std::string pad = std::string("  ") + file_of[k];
    // Aligns the descriptions in one column. The longest name, IHANJA24.FNT, takes 14 characters
    // with its indent; a name that brought this above 16 would be cut short.
    pad.resize(16, ' ');
    s << pad << what[k] << ", from ";
    if (sets[k].given.path.empty())
      s << sets[k].about << "\n";
    else
      s << fs::path(sets[k].given.path).filename().string() << " ("
        << Face(sets[k].given)->family_name << "), under its own licence, below.\n";
  }
  // Holds strings rather than pointers so that equal paths compare by content. Hanja and symbols
  // share one licence file by default, and it is printed once, under hanja.
  std::vector<std::string> done;
  for (const Set &set : sets) {
    if (set.given.path.empty()) {
      for (const char *l : set.licences) {
        if (std::find(done.begin(), done.end(), l) != done.end()) continue;
        done.push_back(l);
        s << "\n==========================================================================\n"
          << set.name << ": " << l
          << "\n==========================================================================\n\n"
          << read_text(l);
      }
    } else {
      FontFile f = source_of(set, size);
      s << "\n==========================================================================\n"
        << set.name << ": " << f.path
        << "\n==========================================================================\n\n"
        << "Copyright, as the font states it:\n"
        << name_strings(f, TT_NAME_ID_COPYRIGHT) << "\nLicence, as the font states it:\n"
        << name_strings(f, TT_NAME_ID_LICENSE) << name_strings(f, TT_NAME_ID_LICENSE_URL);
    }
  }
  return s.str();
}

// Progress on one line where a person watches, a line a step elsewhere.
void progress(const std::string &what) {
  // The terminal test is made once, on the first call. On a terminal each message returns to the
  // start of the line and is padded to 60 characters to cover the one before.
  static bool tty = isatty(2);
  if (tty)
    std::fprintf(stderr, "\rhgl-fontgen: %-60s", what.c_str());
  else
    std::fprintf(stderr, "hgl-fontgen: %s\n", what.c_str());
}

// FNV-1a over the bytes of files, for the cache's key.
void hash_file(uint64_t &h, const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  char buf[1 << 16];
  // The last read of a file usually comes up short and fails, yet still delivers bytes, so gcount
  // is tested as well. For 70000 bytes the first read gives 65536, the second fails with 4464 that
  // are still hashed, and the third gives none and ends the loop.
  while (in.read(buf, sizeof buf) || in.gcount())
    for (std::streamsize k = 0; k < in.gcount(); ++k) h = (h ^ uint8_t(buf[k])) * 0x100000001B3ull;
}

void hash_text(uint64_t &h, const std::string &s) {
  for (char c : s) h = (h ^ uint8_t(c)) * 0x100000001B3ull;
  // Mixes in an end mark, so that "ab" then "c" does not hash the same bytes as "a" then "bc".
  h = (h ^ 0xFF) * 0x100000001B3ull;
}

// A file held in memory, with its path relative to the output folder. The results of both sizes
// are gathered before the first is written, and the cache step later uses the same paths to
// recognise this run's files.
struct Output {
  fs::path path;
  std::string bytes;
};

}  // namespace

int main(int argc, char **argv) {
  std::vector<Set> sets = default_sets();
  std::string out, cache;
  for (int a = 1; a < argc; ++a) {
    std::string arg = argv[a];
    if (arg == "--help" || arg == "-h") {
      std::puts(usage);
      return 0;
    }
    // Apart from help, each option takes a value, so an option that ends the command line is
    // refused here, before the value is read.
    if (arg.rfind("--", 0) != 0 || a + 1 >= argc)
      fail(std::string("bad argument ") + arg + "\n" + usage);
    std::string key = arg.substr(2), value = argv[++a];
    bool known = false;
    if (key == "out") out = value, known = true;
    if (key == "cache") cache = value, known = true;
    for (Set &s : sets) {
      if (key == s.name) s.given.path = value, known = true;
      if (key == std::string(s.name) + "-index") {
        char *end;
        long n = std::strtol(value.c_str(), &end, 10);
        // Trailing characters are refused: "2x" stops the conversion at the x. The upper bound
        // keeps the number within the low 16 bits, as FreeType takes higher bits of a face index
        // to select a named instance.
        if (*end || n < 0 || n > 0xFFFF) fail("bad index " + value);
        s.given.index = int(n), known = true;
      }
    }
    if (!known) fail("unknown option " + arg + "\n" + usage);
  }
  if (out.empty()) fail(std::string("no --out DIR\n") + usage);
  // Without this check the index would be silently ignored, since source_of passes -1 with a
  // default font.
  for (const Set &s : sets)
    if (s.given.path.empty() && s.given.index >= 0)
      fail(std::string("--") + s.name + "-index without --" + s.name);

  // Every input is checked before any work, so that a bad one leaves the
  // folder as it was.
  for (int size : {16, 24})
    for (const Set &s : sets) {
      FontFile f = source_of(s, size);
      std::string problem =
          s.name == std::string("hangul") ? hangul_problem(f) : set_problem(f, size);
      if (!problem.empty()) fail(problem);
    }
  // The notices read these texts only after the slow fitting, so a missing one is caught now.
  for (const Set &s : sets)
    if (s.given.path.empty())
      for (const char *l : s.licences)
        if (!fs::exists(l)) fail(std::string("cannot read ") + l);

  // Both lists keep the order Hangul, Latin, Hanja, symbols, which the outputs below and file_of
  // in notices rely on.
  static const char *const files16[] = {"HMJ.FNT", "EMJ.FNT", "IHANJA.FNT", "GRAPHIC.FNT"};
  static const char *const files24[] = {"HMJ24.FNT", "EGO24.FNT", "IHANJA24.FNT", "GRAPH24.FNT"};

  uint64_t key = 0xCBF29CE484222325ull;
  // Stays empty without --cache, which is how the end of main knows to store nothing.
  fs::path cached;
  if (!cache.empty()) {
    // Hashing the running program means a rebuilt generator misses the old entry. That also covers
    // the corrections, which are compiled in.
    hash_file(key, "/proc/self/exe");
    for (const Set &s : sets)
      for (int size : {16, 24}) {
        FontFile f = source_of(s, size);
        // The path counts as well as the contents because the notices name the font file, and the
        // index because one collection file holds several faces.
        hash_text(key, f.path + "#" + std::to_string(f.index));
        hash_file(key, f.path);
      }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    cached = fs::path(cache) / name;
    if (fs::exists(cached / "complete")) {
      progress("inputs unchanged; files taken from " + cached.string());
      if (isatty(2)) std::fputc('\n', stderr);
      std::fwrite(read_text((cached / "report.txt").string()).data(), 1,
                  fs::file_size(cached / "report.txt"), stdout);
      // The walk reaches a directory before its contents, so each file finds its folder already
      // made.
      for (const auto &e : fs::recursive_directory_iterator(cached / "files")) {
        fs::path rel = fs::relative(e.path(), cached / "files");
        if (e.is_directory())
          fs::create_directories(fs::path(out) / rel);
        else
          fs::copy_file(e.path(), fs::path(out) / rel, fs::copy_options::overwrite_existing);
      }
      return 0;
    }
  }

  std::vector<int> weights = syllable_weights();
  // The name serves only as a label in error messages; the text itself is built into the program.
  std::vector<Correction> corrections = read_corrections("overlay.txt");
  std::vector<Output> outputs;
  std::ostringstream report;
  char line[160];
  report << "hgl-fontgen: syllables (of 11172) whose partial glyphs overlap, or only touch\n";
  std::snprintf(line, sizeof line, "  %4s  %-14s %7s %7s\n", "size", "pair", "overlap", "touch");
  report << line;
  // Held back until both sizes are done, so that these sentences follow the table instead of
  // splitting it.
  std::vector<std::string> fit_lines;
  for (int size : {16, 24}) {
    const char *const *names = size == 16 ? files16 : files24;
    fs::path dir = size == 16 ? "font16" : "font24";
    progress("fitting the " + std::to_string(size) + "-pixel Hangul partial glyphs");
    // The seeds come from UnDotum whatever the source font. When the source is that same path with
    // no later face chosen, make_hangul skips the fit, applies the corrections and only takes
    // overlaps apart.
    HangulFont hangul =
        make_hangul(source_of(sets[0], size), {FONTGEN_UNDOTUM, -1}, size, weights, corrections);
    static const char *pair_names[] = {"initial-vowel", "vowel-final", "initial-final"};
    for (int p = 0; p < Collisions::pairs; ++p) {
      std::snprintf(line, sizeof line, "  %4d  %-14s %7d %7d\n", size, pair_names[p],
                    hangul.ours.overlap[p], hangul.ours.touch[p]);
      report << line;
    }
    // Both totals are weighted by how common a syllable is, so an everyday one counts 16 times as
    // much as one outside KS X 1001. A difference of 5 against ink of 200 prints as 2.50 %.
    std::snprintf(
        line, sizeof line,
        "  %d pixels: the composed syllables differ from the source's in %.2f %% of its ink\n",
        size, 100.0 * double(hangul.differing) / double(hangul.ink));
    fit_lines.push_back(line);
    outputs.push_back(
        {dir / names[0], pack_all({hangul.glyphs.begin(), hangul.glyphs.end()}, size, size)});
    progress("rendering the " + std::to_string(size) + "-pixel Latin, Hanja and symbols");
    // Latin cells are half as wide as they are high: 8 by 16 and 12 by 24.
    int half = size / 2;
    outputs.push_back(
        {dir / names[1], pack_all(make_latin(source_of(sets[3], size), half, size), half, size)});
    outputs.push_back(
        {dir / names[2], pack_all(make_hanja(source_of(sets[1], size), size), size, size)});
    outputs.push_back({dir / names[3], pack_all(make_symbols(source_of(sets[2], size),
                                                             source_of(sets[4], size), size),
                                                size, size)});
    outputs.push_back({dir / "COPYING.TXT", notices(sets, size, names)});
  }
  for (const std::string &l : fit_lines) report << l;

  progress("writing the files and their specimen sheets");
  for (const Output &o : outputs) {
    fs::create_directories(fs::path(out) / o.path.parent_path());
    std::ofstream f(fs::path(out) / o.path, std::ios::binary);
    f.write(o.bytes.data(), std::streamsize(o.bytes.size()));
    if (!f) fail("cannot write " + (fs::path(out) / o.path).string());
  }
  write_specimens(out, (fs::path(out) / "specimens").string());
  progress("done: " + out);
  // Ends the progress line that was being rewritten, so the report starts on a line of its own.
  if (isatty(2)) std::fputc('\n', stderr);
  std::fputs(report.str().c_str(), stdout);

  if (!cached.empty()) {
    // Written whole under a temporary name, then renamed, so that a run
    // stopped halfway leaves no entry that looks complete.
    fs::path tmp = cached.string() + ".tmp" + std::to_string(getpid());
    fs::remove_all(tmp);
    fs::create_directories(tmp / "files");
    for (const auto &e : fs::recursive_directory_iterator(out)) {
      fs::path rel = fs::relative(e.path(), out);
      // The output folder may hold files of other origin, so only the specimens tree and the paths
      // in outputs go into the cache. The font folders themselves fail this test, which is why
      // each file creates its own parent below.
      bool ours = rel.begin()->string() == "specimens";
      for (const Output &o : outputs) ours |= rel == o.path;
      if (!ours) continue;
      if (e.is_directory())
        fs::create_directories(tmp / "files" / rel);
      else {
        fs::create_directories(tmp / "files" / rel.parent_path());
        fs::copy_file(e.path(), tmp / "files" / rel);
      }
    }
    std::ofstream(tmp / "report.txt") << report.str();
    // Written last, after the files and the report, because a later run accepts an entry on the
    // strength of this marker.
    std::ofstream(tmp / "complete") << "";
    // One entry is kept: the last run's, which the next unchanged run needs.
    std::error_code ec;
    // Everything else in the cache folder is deleted, whatever it is, so the folder must be kept
    // for this purpose alone. This also clears an unfinished entry of the same key, which would
    // block the rename.
    for (const auto &e : fs::directory_iterator(cache, ec))
      if (e.path() != tmp) fs::remove_all(e.path(), ec);
    // The results are already in place by now, so a failed rename just discards the temporary
    // entry and the run still succeeds.
    fs::rename(tmp, cached, ec);
    if (ec) fs::remove_all(tmp, ec);
  }
  return 0;
}
