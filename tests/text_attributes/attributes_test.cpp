// The attribute effects and the pixel doubling, checked against a model
// that works pixel by pixel, on every glyph kind and every combination.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/attributes.h"

namespace {

using hgl::apply_attributes_to;

struct Kind {
    const char *name;
    int bytes, full_width, n, rows;
};
constexpr Kind kKinds[] = {
    {"16 full", 32, 1, 2, 16},
    {"16 half", 16, 0, 1, 16},
    {"24 full", 72, 1, 3, 24},
    {"24 half", 48, 0, 2, 24},
};

// A glyph as pixels, for the model and for showing mismatches.
struct Bitmap {
    int w, h;
    std::vector<uint8_t> px;
    Bitmap(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_) {}
    uint8_t &at(int x, int y) { return px[size_t(y) * w + x]; }
    uint8_t get(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[size_t(y) * w + x]; }
    bool operator==(const Bitmap &o) const { return w == o.w && h == o.h && px == o.px; }
};

Bitmap unpack(const uint8_t *g, int n, int rows) {
    Bitmap b(n * 8, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < n * 8; ++x) b.at(x, y) = (g[y * n + x / 8] >> (7 - x % 8)) & 1;
    return b;
}

std::string art(const Bitmap &b) {
    std::string s;
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) s += b.get(x, y) ? '#' : '-';
        s += '\n';
    }
    return s;
}

// Glyphs compared as #/- art, so a failure shows the picture.
#define EXPECT_GLYPH(got, want) EXPECT_EQ(art(got), art(want))

// Neighbours inside the same byte of a row only.
uint8_t same_byte(const Bitmap &b, int x, int y, int dx) {
    int nx = x + dx;
    if (nx < 0 || nx >= b.w || nx / 8 != x / 8) return 0;
    return b.get(nx, y);
}

// The effects as the pixel rules say them.
Bitmap model(Bitmap g, int attr) {
    if (attr & ATTR_BOLD) {
        // The glyph, one row down, one pixel right, and both.
        Bitmap down = g;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) down.at(x, y) = g.get(x, y) | g.get(x, y - 1);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) g.at(x, y) = down.get(x, y) | same_byte(down, x, y, -1);
    }
    if (attr & ATTR_OUTLINE) {
        Bitmap t = g;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                uint8_t ring =
                    g.get(x, y - 1) | g.get(x, y + 1) | same_byte(g, x, y, -1) | same_byte(g, x, y, 1);
                t.at(x, y) = ring & !g.get(x, y);
            }
        g = t;
    }
    if (attr & ATTR_RELIEF) {
        Bitmap t = g;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                t.at(x, y) = (g.get(x, y - 1) | same_byte(g, x, y, -1)) & !g.get(x, y);
        g = t;
    }
    if (attr & ATTR_UNDERLINE)
        for (int x = 0; x < g.w; ++x) g.at(x, g.h - 1) = 1;
    if (attr & ATTR_SHADE)
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) g.at(x, y) |= (x + y) % 2 == 0;
    if (attr & ATTR_REVERSE)
        for (auto &p : g.px) p ^= 1;
    return g;
}

std::vector<uint8_t> random_glyph(std::mt19937 &rng, int bytes, int density) {
    std::vector<uint8_t> g(bytes);
    for (auto &b : g) {
        uint8_t v = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (int(rng() % 8) < density) v |= uint8_t(0x80 >> bit);
        b = v;
    }
    return g;
}

TEST(Attributes, EveryCombinationOnEveryKindMatchesThePixelRules) {
    std::mt19937 rng(4);
    for (const Kind &k : kKinds)
        for (int attr = 0; attr < 64; ++attr)
            for (int density : {1, 3, 6}) {
                auto g = random_glyph(rng, k.bytes, density);
                Bitmap want = model(unpack(g.data(), k.n, k.rows), attr);
                apply_attributes_to(g.data(), k.bytes, k.full_width, attr);
                SCOPED_TRACE(std::string(k.name) + " attr " + std::to_string(attr));
                EXPECT_GLYPH(unpack(g.data(), k.n, k.rows), want);
            }
}

TEST(Attributes, HigherBitsAndAttributeZeroLeaveTheGlyphAlone) {
    std::mt19937 rng(5);
    auto g = random_glyph(rng, 72, 4);
    auto before = g;
    apply_attributes_to(g.data(), 72, 1, 0);
    EXPECT_EQ(g, before);
    apply_attributes_to(g.data(), 72, 1, 0x40 | 0x80 | 0x1000);
    EXPECT_EQ(g, before);
}

// The worked cases, byte for byte.
struct Case {
    const char *what;
    int bytes, full_width, attr;
    std::vector<std::pair<int, uint8_t>> set;   // glyph bytes set before
    std::vector<std::pair<int, uint8_t>> want;  // every non-zero byte after
};

TEST(Attributes, WorkedCases) {
    std::vector<std::pair<int, uint8_t>> solid48;
    for (int i = 0; i < 48; ++i) solid48.push_back({i, 0xFF});
    std::vector<std::pair<int, uint8_t>> shade32;
    for (int r = 0; r < 16; ++r)
        shade32.push_back({2 * r, r & 1 ? 0x55 : 0xAA}), shade32.push_back({2 * r + 1, r & 1 ? 0x55 : 0xAA});

    // clang-format off
    const Case cases[] = {
        // Reverse of a 24-size space: the four undrawn columns are set too.
        {"reverse blank 24 half", 48, 0, ATTR_REVERSE, {}, solid48},
        {"underline 16 half", 16, 0, ATTR_UNDERLINE, {}, {{15, 0xFF}}},
        {"underline 24 full", 72, 1, ATTR_UNDERLINE, {}, {{69, 0xFF}, {70, 0xFF}, {71, 0xFF}}},
        {"shade blank 16 full", 32, 1, ATTR_SHADE, {}, shade32},
        // One pixel in the middle of byte 0 of row 5 (column 3).
        {"outline one pixel", 32, 1, ATTR_OUTLINE, {{10, 0x10}}, {{8, 0x10}, {10, 0x28}, {12, 0x10}}},
        // Leftmost pixel of byte 1 (column 8): the left neighbour is in byte 0 and stays clear.
        {"outline leftmost pixel", 32, 1, ATTR_OUTLINE, {{11, 0x80}}, {{9, 0x80}, {11, 0x40}, {13, 0x80}}},
        // Row 0 columns 0 and 7: bold gives rows 0 and 1, column 7 does not carry into byte 1.
        {"bold row 0", 32, 1, ATTR_BOLD, {{0, 0x81}}, {{0, 0xC1}, {2, 0xC1}}},
        {"bold last row", 16, 0, ATTR_BOLD, {{15, 0x10}}, {{15, 0x18}}},
        {"relief of a full last row", 16, 0, ATTR_RELIEF, {{15, 0xFF}}, {}},
        // The underline set, then inverted: the last row becomes clear.
        {"outline+underline+reverse", 16, 0, ATTR_OUTLINE | ATTR_UNDERLINE | ATTR_REVERSE, {{0, 0xFF}},
         {{0, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF},
          {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0xFF}}},
        // Reverse + relief is the inverse of the relief (row 1 = 0xFF, row 0 glyph): ~0 except row 1.
        {"reverse+relief", 16, 0, ATTR_REVERSE | ATTR_RELIEF, {{0, 0xFF}},
         {{0, 0xFF}, {2, 0xFF}, {3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF},
          {9, 0xFF}, {10, 0xFF}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 0xFF}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t g[72] = {};
        for (auto [i, v] : c.set) g[i] = v;
        apply_attributes_to(g, c.bytes, c.full_width, c.attr);
        uint8_t want[72] = {};
        for (auto [i, v] : c.want) want[i] = v;
        const int n = c.bytes == 16 ? 1 : c.bytes == 72 ? 3 : 2;
        EXPECT_GLYPH(unpack(g, n, c.bytes / n), unpack(want, n, c.bytes / n));
        for (int i = c.bytes; i < 72; ++i) EXPECT_EQ(g[i], 0) << "byte " << i << " past the glyph";
    }
}

TEST(Attributes, OnlyOneValueIsRemembered) {
    hgl::screen.attribute_word = 0;
    hgl::screen.prev_attribute_word = 0;
    hg_set_attr(ATTR_BOLD);
    hg_set_attr(ATTR_SHADE);
    EXPECT_EQ(hgl::screen.attribute_word, ATTR_SHADE);
    hg_restore_attr();
    EXPECT_EQ(hgl::screen.attribute_word, ATTR_BOLD);
    hg_restore_attr();
    EXPECT_EQ(hgl::screen.attribute_word, ATTR_BOLD);
}

// Enlargement: out pixel (x, y) is glyph pixel (x / wide, y / tall); rows of
// the out bitmap are as wide as the enlarged cell's stored row.
struct Enlarge {
    const char *name;
    void (*fn)(int, int, const uint8_t *, uint8_t *);
    int row_bytes, rows, drawn_width;  // drawn_width: pixels of a row that are drawn
    int out_bytes[4];                  // bytes written for modes 0..3
    int out_row_bytes[4];
};
constexpr Enlarge kEnlarge[] = {
    {"enlarge16 full", hgl::enlarge16, 2, 16, 16, {0, 64, 64, 128}, {0, 4, 2, 4}},
    {"enlarge16 half", hgl::enlarge16, 1, 16, 8, {0, 32, 32, 64}, {0, 2, 1, 2}},
    {"enlarge24_full", hgl::enlarge24_full, 3, 24, 24, {0, 144, 144, 288}, {0, 6, 3, 6}},
    {"enlarge24_half", hgl::enlarge24_half, 2, 24, 12, {0, 72, 96, 144}, {0, 3, 2, 3}},
};

TEST(Enlarge, EveryModeDoublesPixelsAndWritesExactlyItsSize) {
    std::mt19937 rng(6);
    for (const Enlarge &e : kEnlarge)
        for (int mode = 0; mode < 8; ++mode) {
            SCOPED_TRACE(std::string(e.name) + " mode " + std::to_string(mode));
            const int m = mode & 3;
            auto g = random_glyph(rng, e.row_bytes * e.rows, 4);
            std::array<uint8_t, 300> out;
            out.fill(0x5A);
            e.fn(e.row_bytes, mode, g.data(), out.data());
            for (int i = e.out_bytes[m]; i < 300; ++i) ASSERT_EQ(out[i], 0x5A) << "byte " << i << " written";
            if (m == 0) continue;
            const int wf = m & 1 ? 2 : 1, hf = m & 2 ? 2 : 1;
            Bitmap src = unpack(g.data(), e.row_bytes, e.rows);
            Bitmap got = unpack(out.data(), e.out_row_bytes[m], e.rows * hf);
            Bitmap want(got.w, got.h);
            for (int y = 0; y < want.h; ++y)
                for (int x = 0; x < e.drawn_width * wf && x < want.w; ++x)
                    want.at(x, y) = src.get(x / wf, y / hf);
            // Beyond the drawn columns only the height-only half-width row
            // carries the undrawn nibble through unchanged.
            for (int y = 0; y < want.h; ++y)
                for (int x = e.drawn_width * wf; x < want.w; ++x)
                    want.at(x, y) = m == 2 ? src.get(x, y / hf) : 0;
            EXPECT_GLYPH(got, want);
        }
}

}  // namespace
