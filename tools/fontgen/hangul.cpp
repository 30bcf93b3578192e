#include "hangul.h"

#include <algorithm>
#include <map>
#include <set>
#include <cstdio>
#include <sstream>

#include "charset.h"
#include "common.h"
#include "hgl/glyph/utf8.h"
#include "johab.h"
#include "overlay.h"

namespace fontgen {

const std::array<const char *, 20> initial_names{"",   "ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ",
                                                 "ㅁ", "ㅂ", "ㅃ", "ㅅ", "ㅆ", "ㅇ", "ㅈ",
                                                 "ㅉ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};
const std::array<const char *, 22> medial_names{"",   "ㅏ", "ㅐ", "ㅑ", "ㅒ", "ㅓ", "ㅔ", "ㅕ",
                                                "ㅖ", "ㅗ", "ㅘ", "ㅙ", "ㅚ", "ㅛ", "ㅜ", "ㅝ",
                                                "ㅞ", "ㅟ", "ㅠ", "ㅡ", "ㅢ", "ㅣ"};
const std::array<const char *, 28> final_names{
    "",   "ㄱ", "ㄲ", "ㄳ", "ㄴ", "ㄵ", "ㄶ", "ㄷ", "ㄹ", "ㄺ", "ㄻ", "ㄼ", "ㄽ", "ㄾ",
    "ㄿ", "ㅀ", "ㅁ", "ㅂ", "ㅄ", "ㅅ", "ㅆ", "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

namespace {

enum Role { initial, medial, final, roles };

std::array<int, roles> slot_numbers(int s) {
  Slots k = slots_of(s / 588 + 1, s / 28 % 21 + 1, s % 28);
  return {k.initial, k.medial, k.final};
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

// The seeds' choice: penalties in hundredths of a colliding syllable.
// Overlaps with the final are what readers notice first (the final runs
// into the vowel's stem), so they cost most; touching costs a little,
// since at these sizes much of the source font's own syllables touch too.
constexpr int overlap_cost[3] = {100, 800, 800};
constexpr int touch_cost = 15;
// How much a slot wants its glyph to look like what its syllables use: the
// cost of each pixel by which the candidate differs from the component a
// syllable of the slot has in the seed font. This prefers the component
// most syllables use, and among near ties the one closest to all.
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

// A rendered glyph kept with its bitmap, before it has a place in the cell.
struct Bitmap {
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> bits;  // a byte a pixel
};

Bitmap take(FT_GlyphSlot slot) {
  const FT_Bitmap &b = slot->bitmap;
  Bitmap m{slot->bitmap_left, slot->bitmap_top, int(b.width), int(b.rows), {}};
  m.bits.resize(size_t(m.width) * m.rows);
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.width; ++c)
      m.bits[size_t(r) * m.width + c] = (b.buffer[r * b.pitch + c / 8] >> (7 - c % 8)) & 1;
  return m;
}

Cell place(const Bitmap &m, int x0, int baseline, int size, int &dropped) {
  Cell c;
  for (int r = 0; r < m.rows; ++r)
    for (int k = 0; k < m.width; ++k) {
      if (!m.bits[size_t(r) * m.width + k]) continue;
      int x = x0 + m.left + k, y = baseline - m.top + r;
      if (x < 0 || x >= size || y < 0 || y >= size)
        ++dropped;
      else
        c.set(x, y);
    }
  return c;
}

// Where the syllables' ink sits, over all of them: the box is centred in
// the cell, so that the partial glyphs of every font take the same room.
struct Placement {
  int x0, baseline;
};

Placement centre(const std::vector<Bitmap> &glyphs, int size) {
  int left = 1 << 20, right = -(1 << 20), top = -(1 << 20), bottom = 1 << 20;
  for (const Bitmap &m : glyphs) {
    if (!m.width || !m.rows) continue;
    left = std::min(left, m.left);
    right = std::max(right, m.left + m.width);
    top = std::max(top, m.top);
    bottom = std::min(bottom, m.top - m.rows);
  }
  // x0 + (left + right) / 2 = size / 2, rounding the same way every time.
  return {(size - left - right) / 2, (size + top + bottom) / 2};
}

// How far (in pixels) a fitted glyph may reach beyond its seed.
int reach(int size) { return size == 16 ? 2 : 3; }

// The cell with every neighbour (8 directions) of its ink inked too.
Cell grown(const Cell &c) {
  Cell g;
  for (int y = 0; y < 24; ++y) {
    uint32_t r = c.rows[y] | (y > 0 ? c.rows[y - 1] : 0) | (y < 23 ? c.rows[y + 1] : 0);
    g.rows[y] = r | r << 1 | r >> 1;
  }
  return g;
}

// The fit. Each partial glyph in turn takes, pixel by pixel, the value
// that makes its syllables most like the source's with its partners as
// they stand: that choice is exact for one glyph, as a pixel of the OR
// only depends on that glyph where the partners leave it blank. Rounds go
// on until no glyph changes (a few dozen at most). While the glyphs
// settle, a pixel that a partner also inks costs as much as a wrong one;
// then overlaps are taken apart, and the last rounds, which may only add
// pixels that no partner inks, fill what that left.
class Fit {
 public:
  // `kept`: syllables whose initial and vowel are not taken apart.
  Fit(const std::vector<Cell> &targets, const std::vector<int> &weights, int size,
      const std::array<Cell, hangul_glyphs> &seeds, const std::set<int> &kept)
      : targets_(targets), weights_(weights), size_(size), kept_(kept), glyphs_(seeds) {
    for (const Cell &t : targets) near_targets_.push_back(grown(t));
    // A glyph stays near its seed: without that, a glyph takes its
    // partners' strokes wherever its own syllables share them.
    for (int k = 0; k < hangul_glyphs; ++k) {
      Cell r = seeds[k];
      for (int step = 0; step < reach(size); ++step) r = grown(r);
      region_[k] = r;
    }
    for (int s = 0; s < syllable_count; ++s) {
      slots_[s] = slot_numbers(s);
      for (int r = 0; r < roles; ++r)
        if (slots_[s][r] >= 0) members_[slots_[s][r]].push_back(s);
    }
  }

  std::array<Cell, hangul_glyphs> run(bool fit) {
    for (int round = 0; fit && round < 40; ++round)
      if (!sweep(false)) break;
    separate();
    for (int round = 0; fit && round < 10; ++round)
      if (!sweep(true)) break;
    return glyphs_;
  }

 private:
  Cell partners(int s, int k) const {
    Cell p;
    for (int r = 0; r < roles; ++r)
      if (int o = slots_[s][r]; o >= 0 && o != k) p = p | glyphs_[o];
    return p;
  }

  // What inking each pixel of glyph k gains its syllables; a pixel that a
  // partner inks gains `shared` times the weight (0: the OR has it anyway).
  // `taken` gets the pixels that some partner inks.
  // With `lenient`, the source's neighbouring pixels cost less (jitter_).
  std::array<long, 24 * 24> gains(int k, int shared, bool lenient, Cell &taken) const {
    std::array<long, 24 * 24> gain{};
    for (int s : members_[k]) {
      Cell p = partners(s, k), near = grown(p);
      taken = taken | p;
      const Cell &t = targets_[s], &tn = near_targets_[s];
      long w = weights_[s] * 4;
      for (int y = 0; y < size_; ++y) {
        uint32_t pr = p.rows[y], tr = t.rows[y], nr = near.rows[y], tnr = tn.rows[y];
        for (int x = 0; x < size_; ++x) {
          uint32_t bit = 1u << (31 - x);
          long own = (tr & bit) ? w : (lenient && (tnr & bit)) ? -w * jitter_ / 4 : -w;
          gain[y * 24 + x] += (pr & bit) ? shared * w : own - ((nr & bit) ? touch_ * w / 4 : 0);
        }
      }
    }
    return gain;
  }

  // Where partial glyphs of a syllable overlap, the pixel stays with the
  // glyphs that need it most (whose syllables would miss it most): taken
  // in that order, a glyph keeps it unless one that kept it shares a
  // syllable with it. Were it given up to every partner that needs it
  // more, a glyph whose partner gives it up to a third would lose it for
  // nothing: the inner stem of ㅒ went to a wide ㅃ that ㅏ took it from.
  // The 16-pixel corrections were drawn after that older rule, which
  // that size keeps.
  void separate() {
    const bool to_kept_only = size_ == 24;
    for (int pass = 0; pass < 8; ++pass) {
      std::vector<std::array<long, 24 * 24>> gain(hangul_glyphs);
      for (int k = 0; k < hangul_glyphs; ++k) {
        Cell taken;
        gain[size_t(k)] = gains(k, 0, false, taken);
      }
      // Every pair of glyphs that overlap in a syllable, once.
      std::set<std::pair<int, int>> pairs;
      for (int s = 0; s < syllable_count; ++s)
        for (int a = 0; a < roles; ++a)
          for (int b = a + 1; b < roles; ++b) {
            int ka = slots_[s][a], kb = slots_[s][b];
            if (a == initial && b == medial && kept_.count(s)) continue;
            if (ka >= 0 && kb >= 0 && overlaps(glyphs_[ka], glyphs_[kb]))
              pairs.insert(std::minmax(ka, kb));
          }
      if (pairs.empty()) return;
      std::array<Cell, hangul_glyphs> drop{};
      for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
          std::map<int, std::vector<int>> rivals;
          for (auto [a, b] : pairs)
            if (glyphs_[a].ink(x, y) && glyphs_[b].ink(x, y)) {
              rivals[a].push_back(b);
              rivals[b].push_back(a);
            }
          std::vector<int> order;
          for (const auto &r : rivals) order.push_back(r.first);
          std::stable_sort(order.begin(), order.end(),
                           [&](int a, int b) { return gain[a][y * 24 + x] > gain[b][y * 24 + x]; });
          std::set<int> kept;
          for (int k : order) {
            const std::vector<int> &r = rivals[k];
            if (std::any_of(r.begin(), r.end(), [&](int o) {
                  return kept.count(o) || (!to_kept_only && drop[o].ink(x, y));
                }))
              drop[k].set(x, y);
            else
              kept.insert(k);
          }
        }
      for (int k = 0; k < hangul_glyphs; ++k) {
        Cell kept = glyphs_[k];
        for (int y = 0; y < 24; ++y) kept.rows[y] &= ~drop[k].rows[y];
        if (!kept.blank()) glyphs_[k] = kept;  // a jamo keeps some ink, overlap or not
      }
    }
  }

  bool update(int k, bool strict) {
    if (members_[k].empty()) return false;
    Cell taken;
    std::array<long, 24 * 24> gain = gains(k, -1, true, taken);
    Cell c;
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x)
        if (gain[y * 24 + x] > 0 && region_[k].ink(x, y) && !(strict && taken.ink(x, y)))
          c.set(x, y);
    if (c.blank()) return false;  // a jamo keeps some ink, whatever it costs
    bool changed = !(c == glyphs_[k]);
    glyphs_[k] = c;
    return changed;
  }

  bool sweep(bool strict) {
    bool changed = false;
    for (int k = 0; k < hangul_glyphs; ++k) changed |= update(k, strict);
    return changed;
  }

  const std::vector<Cell> &targets_;
  const std::vector<int> &weights_;
  int size_;
  const std::set<int> &kept_;
  std::array<std::array<int, roles>, syllable_count> slots_;
  std::array<std::vector<int>, hangul_glyphs> members_;
  std::array<Cell, hangul_glyphs> glyphs_, region_{};
  // In quarters of a syllable's weight: a pixel beside a partner's ink
  // (the strokes run together, which the legibility measure punishes), and
  // a pixel just beside the source's ink (the source's strokes move by a
  // pixel from syllable to syllable; without this leniency a stroke that
  // moves is lost altogether).
  static constexpr long touch_ = 2, jitter_ = 2;
  std::vector<Cell> near_targets_;
};

// The seeds of the fit: the jamo components of a font whose syllables are
// composites of them (UnDotum), each slot taking the component that most
// of its syllables use. They give every partial glyph its place; the fit
// then draws it after the font at hand.
struct Syllable {
  int i, v, t;
  std::array<int, roles> piece;  // component number, -1 for none
};

struct Source {
  std::vector<Syllable> syllables;
  std::vector<FT_UInt> components;  // glyph index of component n
};

// Reads every syllable's components. With a final the font lists them in
// an order of its own, so each position's role is taken from the components
// whose role is plain: one that always comes with the same initial (and
// varies in vowel and final) is an initial, and so on.
Source read_source(FT_Face face) {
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
      fail("the seed font's syllables are not composites of jamo");
    int jamo[roles] = {s / 588 + 1, s / 28 % 21 + 1, s % 28};
    for (FT_UInt k = 0; k < face->glyph->num_subglyphs; ++k) {
      FT_Int index, dx, dy;
      FT_UInt flags;
      FT_Matrix m;
      FT_Get_SubGlyph_Info(face->glyph, k, &index, &flags, &dx, &dy, &m);
      if (!(flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES) || dx || dy ||
          (flags & (FT_SUBGLYPH_FLAG_SCALE | FT_SUBGLYPH_FLAG_XY_SCALE | FT_SUBGLYPH_FLAG_2X2)))
        fail("a syllable of the seed font moves or scales its jamo");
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
    if (p.size() < 2 || p.size() > 3) fail("a syllable of the seed font has neither 2 nor 3 jamo");
    for (size_t k = 0; k < p.size(); ++k)
      if (int r = plain_role(p[k]); r >= 0) ++tally[p.size()][k][r];
  }
  int order[4][3];
  for (int n = 2; n <= 3; ++n) {
    bool used[roles] = {};
    for (int k = 0; k < n; ++k) {
      order[n][k] = int(std::max_element(tally[n][k], tally[n][k] + roles) - tally[n][k]);
      if (used[order[n][k]]) fail("cannot tell the jamo order of the seed font");
      used[order[n][k]] = true;
    }
    if (!used[initial] || !used[medial]) fail("cannot tell the jamo order of the seed font");
  }
  for (int s = 0; s < syllable_count; ++s) {
    Syllable y{s / 588 + 1, s / 28 % 21 + 1, s % 28, {-1, -1, -1}};
    const auto &p = parts[s];
    if ((p.size() == 3) != (y.t != 0)) fail("a syllable of the seed font lacks its final");
    for (size_t k = 0; k < p.size(); ++k) y.piece[order[p.size()][k]] = p[k];
    src.syllables.push_back(y);
  }
  return src;
}

struct Geometry {
  int size, x0, baseline;
  FT_Int32 flags;
  FT_Pos thin;
};

bool has_all_syllables(FT_Face face, int &found) {
  found = 0;
  for (int s = 0; s < syllable_count; ++s) found += FT_Get_Char_Index(face, 0xAC00 + s) != 0;
  return found == syllable_count;
}

}  // namespace

std::vector<int> syllable_weights() {
  // Three tiers: the syllables of everyday text (a list of our own), the
  // rest of the 2350 of KS X 1001, and the syllables only Unicode has.
  std::vector<int> w(syllable_count, 1);
  for (int s = 0; s < syllable_count; ++s)
    if (!charset::encode("EUC-KR", 0xAC00 + s).empty()) w[s] = 4;
  for (char32_t u : common_syllables()) w[u - 0xAC00] = 16;
  return w;
}

std::string hangul_problem(const FontFile &font) {
  FILE *f = std::fopen(font.path.c_str(), "rb");
  if (!f) return "cannot read " + font.path;
  std::fclose(f);
  Face face(font);
  int found;
  if (!has_all_syllables(face, found)) {
    if (!found) return font.path + " has no Hangul syllables";
    return font.path + " has " + std::to_string(found) +
           " of the 11172 Hangul syllables; all are needed";
  }
  if (!FT_IS_SCALABLE(face.operator FT_Face())) return font.path + " is not an outline font";
  return {};
}

namespace {

// The syllables, and the vowel letters placed as the syllables are.
struct Rendered {
  Placement at;
  std::vector<Cell> syllables;
  std::array<Cell, medial_slots> vowels{};
};

Rendered render(const FontFile &font, int size, bool report = true) {
  if (std::string problem = hangul_problem(font); !problem.empty()) fail(problem);
  Face face(font);
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size))) fail("cannot size the Hangul font");
  std::vector<Bitmap> bitmaps;
  for (int s = 0; s < syllable_count; ++s) {
    render_mono(face, FT_Get_Char_Index(face, 0xAC00 + s), FT_LOAD_DEFAULT);
    bitmaps.push_back(take(face->glyph));
  }
  Placement at = centre(bitmaps, size);
  Rendered out;
  out.at = at;
  int dropped = 0;
  for (const Bitmap &m : bitmaps)
    out.syllables.push_back(place(m, at.x0, at.baseline, size, dropped));
  if (dropped && report)
    std::fprintf(
        stderr,
        "hgl-fontgen: note: %d pixels of the %d-pixel syllables of %s fall outside the cell\n",
        dropped, size, font.path.c_str());
  for (int v = 1; v < medial_slots; ++v)
    if (FT_UInt g = FT_Get_Char_Index(face, 0x314E + v)) {
      render_mono(face, g, FT_LOAD_DEFAULT);
      out.vowels[v] = place(take(face->glyph), at.x0, at.baseline, size, dropped);
    }
  return out;
}

std::array<Cell, hangul_glyphs> seeds(const FontFile &file, int size,
                                      const std::vector<int> &weights, bool avoid_collisions) {
  Placement at = render(file, size, false).at;
  Face face(file);
  Source src = read_source(face);
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  std::vector<Cell> cells;
  for (FT_UInt g : src.components) {
    render_mono(face, g, FT_LOAD_DEFAULT);
    int dropped = 0;
    cells.push_back(place(take(face->glyph), at.x0, at.baseline, size, dropped));
  }
  // Candidates of each slot with the weight of the syllables that use them.
  std::array<std::map<int, long>, hangul_glyphs> usage;
  std::array<std::vector<int>, hangul_glyphs> members;
  std::vector<std::array<int, roles>> slots(syllable_count);
  for (int s = 0; s < syllable_count; ++s) {
    slots[s] = slot_numbers(s);
    for (int r = 0; r < roles; ++r)
      if (slots[s][r] >= 0) {
        usage[slots[s][r]][src.syllables[s].piece[r]] += weights[s];
        members[slots[s][r]].push_back(s);
      }
  }
  // Likeness of each candidate to the components its slot's syllables use.
  std::array<std::map<int, long>, hangul_glyphs> likeness;
  for (int k = 0; k < hangul_glyphs; ++k)
    for (auto [c, w] : usage[k]) {
      long &l = likeness[k][c];
      for (int s : members[k]) {
        int r = slots[s][initial] == k ? initial : slots[s][medial] == k ? medial : final;
        l += long(likeness_cost) * weights[s] *
             differing_pixels(cells[c], cells[src.syllables[s].piece[r]]);
      }
    }
  std::array<Cell, hangul_glyphs> glyph{};
  std::array<int, hangul_glyphs> choice;
  choice.fill(-1);
  for (int k = 0; k < hangul_glyphs; ++k) {
    int best = -1;
    long most = 0;
    for (auto [c, w] : usage[k])
      if (w > most) best = c, most = w;
    choice[k] = best;
    if (best >= 0) glyph[k] = cells[best];
  }
  // Each slot in turn takes the candidate that serves its syllables best
  // with the partners chosen so far, until no slot changes.
  auto syllable_penalty = [&](int s) {
    const auto &k = slots[s];
    return penalty(glyph[k[initial]], glyph[k[medial]], k[final] >= 0 ? &glyph[k[final]] : nullptr);
  };
  for (int round = 0; round < (avoid_collisions ? 20 : 0); ++round) {
    bool changed = false;
    for (int k = 0; k < hangul_glyphs; ++k) {
      if (usage[k].size() < 2) continue;
      long best_cost = 0;
      int best = -1;
      for (auto [c, w] : usage[k]) {
        glyph[k] = cells[c];
        long cost = likeness[k][c];
        for (int s : members[k]) cost += long(weights[s]) * syllable_penalty(s);
        if (best < 0 || cost < best_cost) best = c, best_cost = cost;
      }
      glyph[k] = cells[best];
      if (best != choice[k]) choice[k] = best, changed = true;
    }
    if (!changed) break;
  }
  return glyph;
}

}  // namespace

std::vector<Cell> render_syllables(const FontFile &font, int size) {
  return render(font, size).syllables;
}

HangulFont make_hangul(const FontFile &font, const FontFile &seed, int size,
                       const std::vector<int> &weights,
                       const std::vector<Correction> &corrections) {
  Rendered source = render(font, size);
  HangulFont out;
  // The seed font's own components read better than any fit of them (by
  // the legibility measure), so for it they stay as they are, but for the
  // corrections and for taking apart what overlaps; every other font is
  // fitted.
  bool own = font.path == seed.path && font.index <= 0;
  std::array<Cell, hangul_glyphs> start = seeds(seed, size, weights, !own || size == 16);
  std::set<int> kept;
  if (own)
    for (const Correction &c : corrections) {
      if (c.size != size) continue;
      if (c.glyph >= 0)
        start[c.glyph] = c.cell;
      else
        kept.insert(c.syllable);
    }
  out.glyphs = Fit(source.syllables, weights, size, start, kept).run(!own);
  // A vowel alone has no syllable to learn from: it is the letter itself,
  // or without the letters, the vowel as it stands after ㅇ.
  for (int v = 1; v < medial_slots; ++v)
    out.glyphs[medial_area + v] =
        source.vowels[v].blank() ? out.glyphs[slots_of(12, v, 0).medial] : source.vowels[v];

  out.ours = collisions_of(out.glyphs);
  for (int s = 0; s < syllable_count; ++s) {
    out.differing +=
        long(weights[s]) * differing_pixels(compose(out.glyphs, s), source.syllables[s]);
    out.ink += long(weights[s]) * source.syllables[s].pixels();
  }
  return out;
}

Cell compose(const std::array<Cell, 360> &glyphs, int s) {
  auto k = slot_numbers(s);
  Cell c = glyphs[k[initial]] | glyphs[k[medial]];
  if (k[final] >= 0) c = c | glyphs[k[final]];
  return c;
}

Collisions collisions_of(const std::array<Cell, 360> &glyphs) {
  Collisions c;
  for (int s = 0; s < syllable_count; ++s) {
    auto k = slot_numbers(s);
    count(c, glyphs[k[initial]], glyphs[k[medial]], k[final] >= 0 ? &glyphs[k[final]] : nullptr);
  }
  return c;
}

std::vector<Correction> read_corrections(const std::string &path) {
  std::istringstream in(overlay_text);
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
    if (head >> c.size >> area && area == "overlap" && (c.size == 16 || c.size == 24)) {
      std::string text;
      head >> text;
      size_t used = 0;
      char32_t u = hgl::utf8::decode(text.data(), text.size(), &used);
      if (used != text.size() || u < 0xAC00 || u > 0xD7A3)
        fail(where() + ": expected \"<size> overlap <syllable>\"");
      c.glyph = -1;
      c.syllable = int(u - 0xAC00);
      out.push_back(c);
      continue;
    }
    head.clear();
    head.str(line);
    if (!(head >> c.size >> area >> variant >> jamo) || (c.size != 16 && c.size != 24))
      fail(where() + ": expected \"<size> <area> <variant> <jamo>\"");
    auto find = [&](const auto &names, int variants) {
      auto it =
          std::find_if(names.begin() + 1, names.end(), [&](const char *n) { return jamo == n; });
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
