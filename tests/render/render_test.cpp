// The string renderers and the single-character calls, on a small font
// whose every glyph carries its own number in its bits: a test reads back
// from the frame buffer WHICH glyph landed in each cell.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/core/fonts.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/render.h"
#include "hgl/hgl.h"
#include "hgl/text/attributes.h"
#include "hgl/video/backends.h"

#include "forget_fonts.h"

namespace {

using namespace hgl;

// ---- The numbered font --------------------------------------------------
//
// Rows of every glyph (16 bits taken from the first two bytes of a row):
//   row 0     Latin: bit 15 set (tells Latin glyph 0 from a blank cell)
//   row 1     Latin: the byte value in bits 15..8;  Hangul initial: glyph + 1
//   row 3     Hangul medial: glyph + 1
//   row 5     Hangul final: glyph + 1
//   row 7     Hanja: glyph + 1
//   row 9     symbol: glyph + 1
//   last row  the cell's last drawn pixel, so a cut-off cell shows
// Partial glyphs OR together without touching each other's rows.
struct NumberedFont {
    std::vector<uint8_t> sets[2][4];  // [16, 24][FontSet]

    static void corner(uint8_t *g, int n, int rows, int drawn) {
        g[(rows - 1) * n + (drawn - 1) / 8] |= uint8_t(0x80 >> ((drawn - 1) % 8));
    }

    NumberedFont() {
        for (int si = 0; si < 2; ++si) {
            const int size = si ? 24 : 16, rows = size;
            const int fn = si ? 3 : 2, hn = si ? 2 : 1, half_drawn = si ? 12 : 8;
            for (FontSet set : {HANGUL, LATIN, HANJA, SYMBOLS}) {
                const SetLayout l = layout_of(set, size);
                auto &v = sets[si][set];
                v.assign(l.bytes(), 0);
                for (int k = 0; k < l.glyphs; ++k) {
                    uint8_t *g = v.data() + size_t(k) * l.glyph_bytes;
                    if (set == LATIN) {
                        g[0] = 0x80;
                        g[hn] = uint8_t(k);
                        corner(g, hn, rows, half_drawn);
                        continue;
                    }
                    int row = 7, number = k;
                    if (set == SYMBOLS) row = 9;
                    if (set == HANGUL) {
                        const int medials = INITIAL_VARIANTS * INITIAL_SLOTS;
                        const int finals = medials + MEDIAL_VARIANTS * MEDIAL_SLOTS;
                        row = k < medials ? 1 : k < finals ? 3 : 5;
                        number = k < medials ? k : k < finals ? k - medials : k - finals;
                    }
                    g[row * fn] = uint8_t((number + 1) >> 8);
                    g[row * fn + 1] = uint8_t(number + 1);
                    corner(g, fn, rows, size);
                }
            }
            set_memory_fonts(size, sets[si][HANGUL].data(), sets[si][LATIN].data());
            (si ? font_store.hanja24 : font_store.hanja16) = sets[si][HANJA].data();
            (si ? font_store.symbol24 : font_store.symbol16) = sets[si][SYMBOLS].data();
        }
    }
    ~NumberedFont() { forget_fixture_fonts(); }
};

constexpr int W = 640, H = 480;
constexpr uint8_t FG = 15, BG = 1;

class Render : public ::testing::Test {
protected:
    NumberedFont font;
    std::vector<uint8_t> fb = std::vector<uint8_t>(size_t(W) * H, 0);
    ScreenContext saved = screen;

    void SetUp() override {
        screen.frame_buffer = fb.data();
        screen.frame_buffer_size = fb.size();
        screen.line_stride = W;
        screen.screen_width = W;
        screen.screen_height = H;
        screen.page_origin_x = screen.page_origin_y = 0;
        screen.fg_colour = FG;
        screen.bg_colour = BG;
        screen.attribute_word = 0;
        screen.transparent_mode = 0;
        install_backends(false);
        screen.viewport_left = screen.viewport_top = screen.viewport_right = screen.viewport_bottom = 0;
        screen.pen_x = screen.pen_y = 0;
    }
    void TearDown() override { screen = saved; }

    uint8_t px(int x, int y) const { return fb[size_t(y) * W + x]; }

    // The bits of a cell of w x h page pixels whose glyph was enlarged by
    // (sx, sy): pixel (x * sx, y * sy) stands for glyph pixel (x, y).
    unsigned row16(int x0, int y0, int r, int sx, int sy, int drawn) const {
        unsigned v = 0;
        for (int c = 0; c < 16; ++c) {
            int x = x0 + c * sx, y = y0 + r * sy;
            bool ink = c < drawn && x < W && y < H && px(x, y) == FG;
            v = v << 1 | ink;
        }
        return v;
    }

    // What a cell shows: "A41" (Latin 0x41), "H1,23,-" (Hangul initial,
    // medial, final glyph numbers), "J0" (Hanja), "S125" (symbol),
    // "blank"; "+cut" when its last pixel is missing.
    // The cell must lie inside the page.
    std::string cell(int x0, int y0, int w, int h, int sx = 1, int sy = 1) const {
        const int gw = w / sx, gh = h / sy;
        auto row = [&](int r) { return row16(x0, y0, r, sx, sy, gw); };
        const bool corner = px(x0 + (gw - 1) * sx, y0 + (gh - 1) * sy) == FG;
        std::string s;
        auto num = [](unsigned v) { return v ? std::to_string(int(v) - 1) : std::string("-"); };
        if (row(0) & 0x8000) {
            char b[8];
            std::snprintf(b, sizeof b, "A%02X", row(1) >> 8);
            s = b;
        } else if (row(7)) {
            s = "J" + num(row(7));
        } else if (row(9)) {
            s = "S" + num(row(9));
        } else if (row(1) || row(3) || row(5)) {
            s = "H" + num(row(1)) + "," + num(row(3)) + "," + num(row(5));
        } else {
            return "blank";
        }
        return corner ? s : s + "+cut";
    }

    // Page pixels that are not 0, i.e. that some cell wrote.
    int written(int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += px(x, y) != 0;
        return n;
    }
    int written_total() const { return written(0, 0, W, H); }
};

// Johab codes used below: 가 0x8861 (initial glyph 1, medial 23), 나 0x9061,
// Hanja 0xE031 (glyph 0), symbol 0xD932 (glyph 125).
#define GA "\x88\x61"
#define NA "\x90\x61"
#define HANJA0 "\xE0\x31"
#define SYMBOL125 "\xD9\x32"

struct Cell {
    int x, y, w, h;
    const char *shows;
};

struct Walk {
    const char *what;
    void (*draw)(int, int, const char *);
    int x, y;
    const char *text;
    std::vector<Cell> cells;
    int pen_x;
};

TEST_F(Render, PlainRenderersDrawEachCharacterInItsCellAndAdvanceThePen) {
    // clang-format off
    const Walk walks[] = {
        {"empty", draw_text16, 5, 7, "", {}, 5},
        {"ab", draw_text16, 0, 0, "ab", {{0, 0, 8, 16, "A61"}, {8, 0, 8, 16, "A62"}}, 16},
        {"one syllable 16", draw_text16, 0, 0, GA, {{0, 0, 16, 16, "H1,23,-"}}, 16},
        {"one syllable 24", draw_text24, 0, 0, GA, {{0, 0, 24, 24, "H1,23,-"}}, 24},
        {"every class 16", draw_text16, 3, 4, "A" GA HANJA0 SYMBOL125 "z",
         {{3, 4, 8, 16, "A41"}, {11, 4, 16, 16, "H1,23,-"}, {27, 4, 16, 16, "J0"},
          {43, 4, 16, 16, "S125"}, {59, 4, 8, 16, "A7A"}},
         67},
        {"every class 24", draw_text24, 3, 4, "A" GA HANJA0 SYMBOL125 "z",
         {{3, 4, 12, 24, "A41"}, {15, 4, 24, 24, "H1,23,-"}, {39, 4, 24, 24, "J0"},
          {63, 4, 24, 24, "S125"}, {87, 4, 12, 24, "A7A"}},
         99},
        // A first byte right before the terminator is the character (c, 0):
        // 0xB0 0x00 has initial ㅆ (index 11, variant 0) alone.
        {"lone first byte", draw_text16, 0, 0, "\xB0", {{0, 0, 16, 16, "H11,-,-"}}, 16},
    };
    // clang-format on
    for (const Walk &w : walks) {
        SCOPED_TRACE(w.what);
        std::fill(fb.begin(), fb.end(), 0);
        w.draw(w.x, w.y, w.text);
        int area = 0;
        for (const Cell &c : w.cells) {
            EXPECT_EQ(cell(c.x, c.y, c.w, c.h), c.shows) << "cell at " << c.x;
            area += c.w * c.h;
        }
        EXPECT_EQ(written_total(), area) << "pixels outside the expected cells";
        EXPECT_EQ(screen.pen_x, w.pen_x);
        EXPECT_EQ(screen.pen_y, w.y);
    }
}

// The first cell straddles the edge and is cut by the slot; the second
// would start past it and ends the walk.
TEST_F(Render, TheWalkStopsBeforeACellStartingPastTheRightEdge) {
    draw_text16(0, 100, GA);
    draw_text16(630, 0, GA NA);
    EXPECT_EQ(screen.pen_x, 646);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(px(630 + x, y), px(x, 100 + y)) << x << "," << y;
    EXPECT_EQ(written_total(), 16 * 16 + 10 * 16);
}

TEST_F(Render, NothingPastTheTerminatorOfALoneFirstByteIsRead) {
    const char text[] = "\xB0\0AB";
    draw_text24(0, 0, text);
    EXPECT_EQ(cell(0, 0, 24, 24), "H11,-,-");
    EXPECT_EQ(written_total(), 24 * 24);
    EXPECT_EQ(screen.pen_x, 24);
}

TEST_F(Render, ViewportRenderersDrawRelativeToTheViewport) {
    screen.viewport_left = 100, screen.viewport_top = 40;
    screen.viewport_right = 300, screen.viewport_bottom = 200;
    draw_text16_in_viewport(0, 0, "a" GA);
    EXPECT_EQ(cell(100, 40, 8, 16), "A61");
    EXPECT_EQ(cell(108, 40, 16, 16), "H1,23,-");
    EXPECT_EQ(screen.pen_x, 24);
    EXPECT_EQ(screen.pen_y, 0);

    std::fill(fb.begin(), fb.end(), 0);
    draw_text24_in_viewport(5, 10, GA "b");
    EXPECT_EQ(cell(105, 50, 24, 24), "H1,23,-");
    EXPECT_EQ(cell(129, 50, 12, 24), "A62");
    EXPECT_EQ(written_total(), 24 * 24 + 12 * 24);
    EXPECT_EQ(screen.pen_x, 41);

    // The walk's limit is viewport_right itself, compared with the
    // viewport-relative x: it runs on to x = 304 although everything from
    // page column 300 on is clipped away (a cell starting on the last
    // column is not drawn at all).
    std::fill(fb.begin(), fb.end(), 0);
    draw_text16_in_viewport(0, 0, std::string(60, 'x').c_str());
    EXPECT_EQ(screen.pen_x, 304);
    EXPECT_EQ(written(100, 40, 300, 56), 200 * 16);
    EXPECT_EQ(written_total(), 200 * 16);
}

// The bits the renderer should have drawn: the raw glyph through the
// attribute step, as the effects on their own give it.
std::vector<uint8_t> attributed(void (*lookup)(), int bytes, int full_width, int attr) {
    lookup();
    std::vector<uint8_t> g(glyph_buffer, glyph_buffer + bytes);
    apply_attributes_to(g.data(), bytes, full_width, attr);
    return g;
}

TEST_F(Render, EveryCharacterPassesTheAttributeStepWithItsGlyphKind) {
    struct Kind {
        const char *what;
        void (*draw)(int, int, const char *);
        const char *text;
        void (*lookup)();
        int bytes, full_width, row_bytes, drawn, rows;
    };
    const Kind kinds[] = {
        {"16 half", draw_text16, "A", [] { latin_glyph16('A'); }, 16, 0, 1, 8, 16},
        {"16 full", draw_text16, GA, [] { fetch_glyph16(0x88, 0x61); }, 32, 1, 2, 16, 16},
        {"24 half", draw_text24, "A", [] { latin_glyph24('A'); }, 48, 0, 2, 12, 24},
        {"24 full", draw_text24, GA, [] { fetch_glyph24(0x88, 0x61); }, 72, 1, 3, 24, 24},
        {"24 half viewport", draw_text24_in_viewport, "A", [] { latin_glyph24('A'); }, 48, 0, 2, 12, 24},
        {"16 full viewport", draw_text16_in_viewport, GA, [] { fetch_glyph16(0x88, 0x61); }, 32, 1, 2, 16,
         16},
    };
    screen.viewport_right = W - 1, screen.viewport_bottom = H - 1;
    for (const Kind &k : kinds)
        for (int attr :
             {ATTR_BOLD | ATTR_UNDERLINE, ATTR_OUTLINE | ATTR_SHADE, ATTR_REVERSE | ATTR_RELIEF, 0x3F}) {
            SCOPED_TRACE(std::string(k.what) + " attr " + std::to_string(attr));
            const auto want = attributed(k.lookup, k.bytes, k.full_width, attr);
            std::fill(fb.begin(), fb.end(), 0);
            screen.attribute_word = attr;
            k.draw(0, 0, k.text);
            screen.attribute_word = 0;
            std::string got_art, want_art;
            for (int r = 0; r < k.rows; ++r) {
                for (int c = 0; c < k.drawn; ++c) {
                    got_art += px(c, r) == FG ? '#' : px(c, r) == BG ? '-' : '?';
                    want_art += want[r * k.row_bytes + c / 8] & (0x80 >> (c % 8)) ? '#' : '-';
                }
                got_art += '\n', want_art += '\n';
            }
            EXPECT_EQ(got_art, want_art);
            EXPECT_EQ(std::memcmp(glyph_buffer, want.data(), want.size()), 0)
                << "the glyph buffer keeps the last glyph after its attribute step";
        }
}

TEST_F(Render, AttributeWordZeroLeavesTheGlyphAsLookedUp) {
    fetch_glyph16(0x88, 0x61);
    std::vector<uint8_t> raw(glyph_buffer, glyph_buffer + 32);
    draw_text16(0, 0, GA);
    EXPECT_EQ(std::memcmp(glyph_buffer, raw.data(), 32), 0);
}

struct Big {
    const char *what;
    void (*draw)(int, int, const char *, int);
    int half_w, full_w, rows;
};
constexpr Big kBig[] = {
    {"big16", draw_big_text16, 8, 16, 16},
    {"big24", draw_big_text24, 12, 24, 24},
    {"big24 viewport", draw_big_text24_in_viewport, 12, 24, 24},
};

TEST_F(Render, EnlargedRenderersDoubleEachCellAndLeaveThePenAlone) {
    screen.viewport_right = W - 1, screen.viewport_bottom = H - 1;
    for (const Big &b : kBig)
        for (int mode : {1, 2, 3, 5, 6, 7}) {
            SCOPED_TRACE(std::string(b.what) + " mode " + std::to_string(mode));
            const int sx = mode & 1 ? 2 : 1, sy = mode & 2 ? 2 : 1;
            std::fill(fb.begin(), fb.end(), 0);
            screen.pen_x = 7, screen.pen_y = 9;
            b.draw(2, 3, "A" GA "B", mode);
            const int a = b.half_w * sx, g = b.full_w * sx, h = b.rows * sy;
            EXPECT_EQ(cell(2, 3, a, h, sx, sy), "A41");
            EXPECT_EQ(cell(2 + a, 3, g, h, sx, sy), "H1,23,-");
            EXPECT_EQ(cell(2 + a + g, 3, a, h, sx, sy), "A42");
            // The 24-size half-width cell doubled in height only is a
            // 16-wide block; the last one's four extra columns show.
            const int tail = (b.half_w == 12 && (mode & 3) == 2) ? 4 : 0;
            EXPECT_EQ(written_total(), (2 * a + g + tail) * h);
            EXPECT_EQ(screen.pen_x, 7);
            EXPECT_EQ(screen.pen_y, 9);
        }
}

TEST_F(Render, TallHalfWidth24IsA16By48BlockAdvancing12) {
    draw_big_text24(0, 0, "A", ENLARGE_TALL);
    EXPECT_EQ(written(0, 0, 16, 48), 16 * 48);
    EXPECT_EQ(written_total(), 16 * 48);
    std::fill(fb.begin(), fb.end(), 0);
    draw_big_text24(0, 0, "AB", ENLARGE_TALL);
    EXPECT_EQ(cell(12, 0, 12, 48, 1, 2), "A42");
    EXPECT_EQ(written_total(), (12 + 16) * 48);
}

TEST_F(Render, EnlargedViewportRendererDrawsInTheViewport) {
    screen.viewport_left = 100, screen.viewport_top = 40;
    screen.viewport_right = 300, screen.viewport_bottom = 200;
    draw_big_text24_in_viewport(0, 0, GA, ENLARGE_BOTH);
    EXPECT_EQ(cell(100, 40, 48, 48, 2, 2), "H1,23,-");
    EXPECT_EQ(written_total(), 48 * 48);
}

TEST_F(Render, AttributesAreEnlargedWithTheGlyph) {
    screen.attribute_word = ATTR_UNDERLINE;
    draw_big_text16(0, 0, "A", ENLARGE_BOTH);
    for (int y = 0; y < 32; ++y) {
        int ink = 0;
        for (int x = 0; x < 16; ++x) ink += px(x, y) == FG;
        if (y >= 30) {
            EXPECT_EQ(ink, 16) << "underline row " << y;
        }
    }
}

TEST_F(Render, ModeWithoutSizeBitsDrawsBlankCellsOfTheNormalSize) {
    draw_big_text24(0, 0, "A" GA, 0);
    EXPECT_EQ(cell(0, 0, 12, 24), "blank");
    EXPECT_EQ(cell(12, 0, 24, 24), "blank");
    EXPECT_EQ(written_total(), 36 * 24);
    std::fill(fb.begin(), fb.end(), 0);
    draw_big_text16(0, 0, "A" GA, 4);
    EXPECT_EQ(written_total(), 24 * 16);
}

TEST_F(Render, EnlargedWalkStopsAtTheRightEdge) {
    draw_big_text16(620, 0, GA GA, ENLARGE_WIDE);
    EXPECT_EQ(written_total(), 20 * 16);
}

TEST_F(Render, PutchDrawsTheCodeWordAndSwapsItsBytes) {
    struct Case {
        const char *what;
        void (*put)(int, int, uint16_t *);
        uint8_t bytes[2];
        int w, h;
        const char *shows;
    };
    const Case cases[] = {
        {"16 syllable", hg_putch16, {0x88, 0x61}, 16, 16, "H1,23,-"},
        {"16 ascii", hg_putch16, {0x00, 0x41}, 8, 16, "A41"},
        {"16 hanja", hg_putch16, {0xE0, 0x31}, 16, 16, "J0"},
        {"24 syllable", hg_putch24, {0x88, 0x61}, 24, 24, "H1,23,-"},
        {"24 ascii", hg_putch24, {0x00, 0x41}, 12, 24, "A41"},
        // No glyph has a code 0x0100..0x7FFF; the low byte's is drawn.
        {"16 high byte 0x01", hg_putch16, {0x01, 0x42}, 8, 16, "A42"},
        {"24 high byte 0x7F", hg_putch24, {0x7F, 0x43}, 12, 24, "A43"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(fb.begin(), fb.end(), 0);
        alignas(uint16_t) uint8_t word[2] = {c.bytes[0], c.bytes[1]};
        c.put(20, 30, reinterpret_cast<uint16_t *>(word));
        EXPECT_EQ(cell(20, 30, c.w, c.h), c.shows);
        EXPECT_EQ(written_total(), c.w * c.h);
        EXPECT_EQ(screen.pen_x, 20 + c.w);
        EXPECT_EQ(screen.pen_y, 30);
        EXPECT_EQ(word[0], c.bytes[1]);
        EXPECT_EQ(word[1], c.bytes[0]);
    }
}

TEST_F(Render, PutasciiTakesAnyByteAndTheHereFormsContinueAtThePen) {
    hg_putascii24(10, 20, 0x41);
    EXPECT_EQ(cell(10, 20, 12, 24), "A41");
    EXPECT_EQ(screen.pen_x, 22);
    EXPECT_EQ(screen.pen_y, 20);

    alignas(uint16_t) uint8_t ga[2] = {0x88, 0x61};
    hg_putch24_here(reinterpret_cast<uint16_t *>(ga));
    hg_putascii24_here(0xC1);
    EXPECT_EQ(cell(22, 20, 24, 24), "H1,23,-");
    EXPECT_EQ(cell(46, 20, 12, 24), "AC1");
    EXPECT_EQ(screen.pen_x, 58);

    hg_putascii16(0, 100, 0xFF);
    alignas(uint16_t) uint8_t na[2] = {0x90, 0x61};
    hg_putch16_here(reinterpret_cast<uint16_t *>(na));
    hg_putascii16_here('z');
    EXPECT_EQ(cell(0, 100, 8, 16), "AFF");
    EXPECT_EQ(cell(8, 100, 16, 16).substr(0, 1), "H");
    EXPECT_EQ(cell(24, 100, 8, 16), "A7A");
    EXPECT_EQ(screen.pen_x, 32);
    EXPECT_EQ(screen.pen_y, 100);
}

TEST_F(Render, SingleCharactersPassTheAttributeStep) {
    screen.attribute_word = ATTR_REVERSE;
    hg_putascii16(0, 0, ' ');
    EXPECT_EQ(written(0, 0, 8, 16), 8 * 16);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ink += px(x, y) == FG;
    // The numbered space has its marker, its one-bit number 0x20 and its
    // corner set; reversed, all else is ink.
    EXPECT_EQ(ink, 8 * 16 - 3);
}

TEST_F(Render, TransparentModeDrawsOnlyInk) {
    hg_set_transparent(1);
    std::fill(fb.begin(), fb.end(), 7);
    draw_text16(0, 0, "A");
    int ink = 0, kept = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ink += px(x, y) == FG, kept += px(x, y) == 7;
    EXPECT_EQ(ink + kept, 8 * 16);
    EXPECT_EQ(ink, 1 + 2 + 1);  // marker, 0x41's two bits, corner
    hg_set_transparent(0);
}

}  // namespace
