#include "hangul.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "johab.h"
#include "raster.h"

namespace fontgen {

const std::array<const char *, 20> initial_names{
    "",   "ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ",
    "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅉ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};
const std::array<const char *, 22> medial_names{
    "",   "ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ", "ㅖ", "ㅗ", "ㅘ",
    "ㅙ", "ㅚ", "ㅛ", "ㅜ", "ㅝ", "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"};
const std::array<const char *, 28> final_names{
    "",   "ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ", "ㄷ", "ㄹ", "ㄺ", "ㄻ", "ㄼ", "ㄽ", "ㄾ",
    "ㄿ", "ㅀ", "ㅁ", "ㅂ", "ㅄ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

namespace {

constexpr int syllable_count = 11172;
enum Role { initial, medial, final, roles };

struct Syllable {
  int i, v, t;
  int weight;
  std::array<int, roles> piece;  // component number, -1 for none
  std::array<int, roles> slot;   // glyph number in the file, -1 for none
};

std::array<int, roles> slot_numbers(int i, int v, int t) {
  Slots k = slots_of(i, v, t);
  return {k.initial, k.medial, k.final};
}

// Penalties in hundredths of a colliding syllable. Overlaps with the final
// are what readers notice first (the final runs into the vowel's stem), so
// they cost most; touching costs a little, since at these sizes much of the
// source font's own syllables touch too.
constexpr int overlap_cost[3] = {100, 800, 800};
constexpr int touch_cost = 15;
// How much a slot wants its glyph to look like what its syllables use: the
// cost of each pixel by which the candidate differs from the component a
// syllable of the slot has in the source font (so 50 pixels weigh as much
// as one syllable whose initial and vowel overlap). This prefers the
// component most syllables use, and among near ties the one closest to all.
constexpr int likeness_cost = 2;

int penalty(const Cell &ci, const Cell &cv, const Cell *ct) {
  int p = 0;
  if (overlaps(ci, cv))
    p += overlap_cost[0];
  else if (touches(ci, cv))
    p += touch_cost;
  if (ct) {
    if (overlaps(cv, *ct))
      p += overlap_cost[1];
    else if (touches(cv, *ct))
      p += touch_cost;
    if (overlaps(ci, *ct))
      p += overlap_cost[2];
    else if (touches(ci, *ct))
      p += touch_cost;
  }
  return p;
}

void count(Collisions &c, const Cell &ci, const Cell &cv, const Cell *ct) {
  auto one = [&](Collisions::Pair p, const Cell &a, const Cell &b) {
    if (overlaps(a, b))
      ++c.overlap[p];
    else if (touches(a, b))
      ++c.touch[p];
  };
  one(Collisions::initial_medial, ci, cv);
  if (ct) {
    one(Collisions::medial_final, cv, *ct);
    one(Collisions::initial_final, ci, *ct);
  }
}

struct Source {
  std::vector<Syllable> syllables;
  std::vector<FT_UInt> components;  // glyph index of component n
};

// Reads every syllable's components. With a final the font lists them in
// an order of its own, so each position's role is taken from the components
// whose role is plain: one that always comes with the same initial (and
// varies in vowel and final) is an initial, and so on.
Source read_source(FT_Face face, const std::vector<bool> &ks) {
  Source src;
  std::map<FT_UInt, int> number;
  std::vector<std::vector<int>> parts(syllable_count);
  struct Seen {
    int value[roles] = {-1, -1, -1};
    bool varies[roles] = {};
  };
  std::vector<Seen> seen;
  for (int s = 0; s < syllable_count; ++s) {
    FT_UInt g = FT_Get_Char_Index(face, 0xAC00 + s);
    if (!g || FT_Load_Glyph(face, g, FT_LOAD_NO_RECURSE | FT_LOAD_NO_SCALE) ||
        face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE)
      fail("the Hangul font's syllables are not composites of jamo");
    int jamo[roles] = {s / 588 + 1, s / 28 % 21 + 1, s % 28};
    for (FT_UInt k = 0; k < face->glyph->num_subglyphs; ++k) {
      FT_Int index, dx, dy;
      FT_UInt flags;
      FT_Matrix m;
      FT_Get_SubGlyph_Info(face->glyph, k, &index, &flags, &dx, &dy, &m);
      if (!(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES) || dx || dy ||
          (flags & (FT_SUBGLYPH_FLAG_SCALE | FT_SUBGLYPH_FLAG_XY_SCALE | FT_SUBGLYPH_FLAG_2X2)))
        fail("a syllable of the Hangul font moves or scales its jamo");
      auto [it, added] = number.try_emplace(FT_UInt(index), int(src.components.size()));
      if (added) {
        src.components.push_back(FT_UInt(index));
        seen.emplace_back();
      }
      Seen &sn = seen[it->second];
      for (int r = 0; r < roles; ++r) {
        if (sn.value[r] >= 0 && sn.value[r] != jamo[r]) sn.varies[r] = true;
        sn.value[r] = jamo[r];
      }
      parts[s].push_back(it->second);
    }
  }
  auto plain_role = [&](int c) {
    const Seen &sn = seen[c];
    int role = -1, n = 0;
    for (int r = 0; r < roles; ++r)
      if (!sn.varies[r] && sn.value[r] > 0) role = r, ++n;
    return n == 1 ? role : -1;
  };
  // tally[n][position][role] over components of plain role
  int tally[4][3][roles] = {};
  for (const auto &p : parts) {
    if (p.size() < 2 || p.size() > 3) fail("a syllable of the Hangul font has neither 2 nor 3 jamo");
    for (size_t k = 0; k < p.size(); ++k)
      if (int r = plain_role(p[k]); r >= 0) ++tally[p.size()][k][r];
  }
  int order[4][3];
  for (int n = 2; n <= 3; ++n) {
    bool used[roles] = {};
    for (int k = 0; k < n; ++k) {
      order[n][k] = int(std::max_element(tally[n][k], tally[n][k] + roles) - tally[n][k]);
      if (used[order[n][k]]) fail("cannot tell the jamo order of the Hangul font");
      used[order[n][k]] = true;
    }
    if (!used[initial] || !used[medial]) fail("cannot tell the jamo order of the Hangul font");
  }
  for (int s = 0; s < syllable_count; ++s) {
    Syllable y{s / 588 + 1, s / 28 % 21 + 1, s % 28, ks[s] ? 3 : 1, {-1, -1, -1}, {}};
    const auto &p = parts[s];
    if ((p.size() == 3) != (y.t != 0)) fail("a syllable of the Hangul font lacks its final");
    for (size_t k = 0; k < p.size(); ++k) y.piece[order[p.size()][k]] = p[k];
    y.slot = slot_numbers(y.i, y.v, y.t);
    src.syllables.push_back(y);
  }
  return src;
}

struct Geometry {
  int size, x0, baseline;
  FT_Int32 flags;
  FT_Pos thin;
};

// 16 pixels keep the font's own hinting. At 24 its hints leave strokes two
// pixels wide, heavier than the Hanja beside them, so the autohinter places
// the stems and the outline is thinned to one pixel.
Geometry geometry(FT_Face face, int size) {
  FT_BBox box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (int s = 0; s < syllable_count; ++s) {
    FT_Load_Glyph(face, FT_Get_Char_Index(face, 0xAC00 + s), FT_LOAD_NO_SCALE);
    const FT_Outline &o = face->glyph->outline;
    for (int p = 0; p < o.n_points; ++p) {
      box.xMin = std::min(box.xMin, o.points[p].x);
      box.xMax = std::max(box.xMax, o.points[p].x);
      box.yMin = std::min(box.yMin, o.points[p].y);
      box.yMax = std::max(box.yMax, o.points[p].y);
    }
  }
  // Centre the syllables' box in the cell.
  double upem = face->units_per_EM;
  double xc = (box.xMin + box.xMax) / 2.0 * size / upem, yc = (box.yMin + box.yMax) / 2.0 * size / upem;
  Geometry g{size, int(size / 2.0 - xc + 0.5), int(yc + size / 2.0 + 0.5), 0, 0};
  if (size == 24) g.flags = FT_LOAD_FORCE_AUTOHINT, g.thin = 38;  // 0.6 pixel
  return g;
}

Cell render(FT_Face face, const Geometry &g, FT_UInt index) {
  render_mono(face, index, g.flags, g.thin);
  Cell c;
  if (int lost = blit(face->glyph, c, g.x0, g.baseline, g.size, g.size))
    std::fprintf(stderr, "fontgen: warning: %d pixels of jamo glyph %u fall outside the %d cell\n", lost,
                 index, g.size);
  return c;
}

}  // namespace

HangulFont make_hangul(const std::string &ttf, int size, const std::vector<bool> &ks,
                       const std::vector<Correction> &corrections) {
  Face face(ttf);
  Source src = read_source(face, ks);
  if (FT_Set_Pixel_Sizes(face, 0, size)) fail("cannot size the Hangul font");
  Geometry geo = geometry(face, size);
  std::vector<Cell> cells;
  for (FT_UInt g : src.components) cells.push_back(render(face, geo, g));

  HangulFont font;
  for (const Syllable &y : src.syllables)
    count(font.source, cells[y.piece[initial]], cells[y.piece[medial]],
          y.t ? &cells[y.piece[final]] : nullptr);

  // Candidates of each slot with the weight of the syllables that use them.
  std::array<std::map<int, int>, hangul_glyphs> usage;
  std::array<std::vector<int>, hangul_glyphs> members;
  for (int s = 0; s < syllable_count; ++s) {
    const Syllable &y = src.syllables[s];
    for (int r = 0; r < roles; ++r) {
      if (y.slot[r] < 0) continue;
      usage[y.slot[r]][y.piece[r]] += y.weight;
      members[y.slot[r]].push_back(s);
    }
  }

  // Likeness of each candidate to the components its slot's syllables use.
  std::array<std::map<int, long>, hangul_glyphs> likeness;
  for (int k = 0; k < hangul_glyphs; ++k)
    for (auto [c, w] : usage[k]) {
      long &l = likeness[k][c];
      for (int s : members[k]) {
        const Syllable &y = src.syllables[s];
        int r = y.slot[initial] == k ? initial : y.slot[medial] == k ? medial : final;
        l += long(likeness_cost) * y.weight * differing_pixels(cells[c], cells[y.piece[r]]);
      }
    }

  std::array<Cell, hangul_glyphs> glyph{};
  std::array<int, hangul_glyphs> choice;
  choice.fill(-1);
  for (int k = 0; k < hangul_glyphs; ++k) {
    int best = -1, most = 0;
    for (auto [c, w] : usage[k])
      if (w > most) best = c, most = w;
    choice[k] = best;
    if (best >= 0) glyph[k] = cells[best];
  }
  // A vowel alone has no syllable to learn from: it is the letter itself.
  for (int v = 1; v < medial_slots; ++v) {
    FT_UInt g = FT_Get_Char_Index(face, 0x314E + v);
    if (!g) fail("the Hangul font lacks the compatibility vowels");
    glyph[medial_area + v] = render(face, geo, g);
  }

  // Each slot in turn takes the candidate that serves its syllables best
  // with the partners chosen so far, until no slot changes; initials and
  // vowels settle jointly this way.
  auto syllable_penalty = [&](const Syllable &y) {
    return penalty(glyph[y.slot[initial]], glyph[y.slot[medial]], y.t ? &glyph[y.slot[final]] : nullptr);
  };
  for (int round = 0; round < 20; ++round) {
    bool changed = false;
    for (int k = 0; k < hangul_glyphs; ++k) {
      if (usage[k].size() < 2) continue;
      long best_cost = 0;
      int best = -1;
      for (auto [c, w] : usage[k]) {
        glyph[k] = cells[c];
        long cost = likeness[k][c];
        for (int s : members[k]) cost += long(src.syllables[s].weight) * syllable_penalty(src.syllables[s]);
        if (best < 0 || cost < best_cost) best = c, best_cost = cost;
      }
      glyph[k] = cells[best];
      if (best != choice[k]) choice[k] = best, changed = true;
    }
    if (!changed) break;
  }

  for (const Correction &c : corrections)
    if (c.size == size) glyph[c.glyph] = c.cell;
  font.glyphs = glyph;
  font.ours = collisions_of(font.glyphs);
  return font;
}

Collisions collisions_of(const std::array<Cell, 360> &glyphs) {
  Collisions c;
  for (int i = 1; i < initial_slots; ++i)
    for (int v = 1; v < medial_slots; ++v)
      for (int t = 0; t < final_slots; ++t) {
        auto k = slot_numbers(i, v, t);
        count(c, glyphs[k[initial]], glyphs[k[medial]], t ? &glyphs[k[final]] : nullptr);
      }
  return c;
}

std::vector<Correction> read_corrections(const std::string &path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<Correction> out;
  std::string line;
  int number = 0;
  auto where = [&] { return path + ":" + std::to_string(number); };
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream head(line);
    Correction c;
    std::string area, jamo;
    int variant;
    if (!(head >> c.size >> area >> variant >> jamo) || (c.size != 16 && c.size != 24))
      fail(where() + ": expected \"<size> <area> <variant> <jamo>\"");
    auto find = [&](const auto &names, int variants) {
      auto it = std::find_if(names.begin() + 1, names.end(), [&](const char *n) { return jamo == n; });
      if (it == names.end() || variant < 0 || variant >= variants) fail(where() + ": no such slot");
      return int(it - names.begin());
    };
    if (area == "initial")
      c.glyph = variant * initial_slots + find(initial_names, 8);
    else if (area == "medial")
      c.glyph = medial_area + variant * medial_slots + find(medial_names, 4);
    else if (area == "final")
      c.glyph = final_area + variant * final_slots + find(final_names, 4);
    else
      fail(where() + ": area is initial, medial or final");
    for (int y = 0; y < c.size; ++y) {
      ++number;
      if (!std::getline(in, line) || int(line.size()) != c.size ||
          line.find_first_not_of("#.") != std::string::npos)
        fail(where() + ": expected a row of " + std::to_string(c.size) + " '#' or '.'");
      for (int x = 0; x < c.size; ++x)
        if (line[x] == '#') c.cell.set(x, y);
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace fontgen
