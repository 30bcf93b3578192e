// The renderers' shortcut against the reference pipeline (glyph put ->
// pixel block -> slot): the same page, pixel for pixel, for every renderer,
// colour case, draw mode, attribute word and a spread of positions across
// the page, the mapping and the page origin.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/core/fonts.h"
#include "hgl/glyph/direct_put.h"
#include "hgl/glyph/render.h"
#include "hgl/hgl.h"
#include "hgl/video/backends.h"

#include "forget_fonts.h"

namespace {

using namespace hgl;

// Every set filled with noise, so that every bit pattern reaches the puts.
struct NoiseFont {
    // Indexed by size, 0 for 16 and 1 for 24, and then by FontSet. The store is given pointers
    // into these vectors, so they must not be resized once installed.
    std::vector<uint8_t> sets[2][4];
    NoiseFont() {
        std::mt19937 rng(24);
        for (int si = 0; si < 2; ++si) {
            const int size = si ? 24 : 16;
            for (FontSet set : {HANGUL, LATIN, HANJA, SYMBOLS}) {
                auto &v = sets[si][set];
                v.resize(layout_of(set, size).bytes());
                // A bit is set only where both random words have it, about one in four. The order
                // in which the two calls are evaluated does not matter, since AND gives the same
                // result either way.
                for (auto &b : v) b = uint8_t(rng() & rng());
            }
            set_memory_fonts(size, sets[si][HANGUL].data(), sets[si][LATIN].data());
            (si ? font_store.hanja24 : font_store.hanja16) = sets[si][HANJA].data();
            (si ? font_store.symbol24 : font_store.symbol16) = sets[si][SYMBOLS].data();
        }
    }
    // A destructor's body runs before the members are destroyed, so the store lets go of the sets
    // while they still exist.
    ~NoiseFont() { forget_fixture_fonts(); }
};

struct Page {
    const char *what;
    int stride, height, origin_x, origin_y;
    size_t mapped;  // bytes of the mapping; the buffer behind it is larger
};

constexpr int W = 320, H = 200;
// The third mapping holds 170 full rows and 17 bytes of the next, so its end falls in the middle
// of a row and cells can straddle it sideways as well as downwards.
constexpr Page kPages[] = {
    {"plain page", W, H, 0, 0, size_t(W) * H},
    {"wide stride, page origin", 400, H, 30, 12, size_t(400) * (H + 12)},
    {"mapping ends inside the page", W, H, 0, 0, size_t(W) * (H - 30) + 17},
};

// Positions that put cells inside, across each edge and wholly outside.
constexpr int kXs[] = {0, 5, -7, W - 40, W - 13, W - 3, -60};
// At H - 20 a 16-row cell still fits but a 24-row one crosses the bottom edge. At -50 even a
// 24-row cell doubled to 48 rows ends at row -3, above the page.
constexpr int kYs[] = {0, 3, -9, H - 50, H - 20, H - 5, -50};

// One signature for all the renderers: the plain ones are wrapped in lambdas that ignore the mode.
struct Renderer {
    const char *what;
    void (*draw)(int, int, const char *, int);
};
const Renderer kRenderers[] = {
    {"draw_text16", [](int x, int y, const char *t, int) { draw_text16(x, y, t); }},
    {"draw_text24", [](int x, int y, const char *t, int) { draw_text24(x, y, t); }},
    {"draw_big_text16", draw_big_text16},
    {"draw_big_text24", draw_big_text24},
};

TEST(DirectPut, GivesTheReferencePipelinesPixels) {
    NoiseFont font;
    const ScreenContext saved = screen;
    // The buffer has 88064 bytes and the largest mapping 84800, so a write slightly past a
    // mapping's end lands in memory that is compared too.
    std::vector<uint8_t> fb(size_t(400) * (H + 20) + 64), reference;
    // A hex escape swallows every hex digit that follows it, so the character after one must not
    // be 0-9 or a-f; the z and the space end theirs.
    const char *text = "A\x88\x61z\xE0\x31\xD9\x32 \x90\x61";  // ASCII, Hangul, Hanja, symbol
    int compared = 0;
    for (const Page &p : kPages)
        for (const Renderer &r : kRenderers)
            for (int mode : {0, 1, 2, 3})
                for (int transparent : {0, 1})
                    for (auto [fg, bg] : {std::pair{15, 1}, {0, 1}, {15, 0}, {0, 0}})
                        for (int attr : {0, ATTR_BOLD | ATTR_UNDERLINE, 0x3F}) {
                            // The plain renderers ignore the mode, so mode 0 covers them. They are
                            // recognised by their place in kRenderers, which must keep them as its
                            // first two entries.
                            if (mode && (r.draw == kRenderers[0].draw || r.draw == kRenderers[1].draw)) continue;
                            screen.frame_buffer = fb.data();
                            screen.frame_buffer_size = p.mapped;
                            screen.line_stride = p.stride;
                            screen.screen_width = W;
                            screen.screen_height = p.height;
                            screen.page_origin_x = p.origin_x;
                            screen.page_origin_y = p.origin_y;
                            screen.fg_colour = fg;
                            screen.bg_colour = bg;
                            screen.attribute_word = attr;
                            hg_set_transparent(transparent);
                            auto run = [&](bool direct) {
                                // Both runs start from the same pattern, in which neighbouring
                                // bytes differ, so a stray write stands out from what was there
                                // before: byte 36 holds 255 and byte 37 holds 6.
                                for (size_t i = 0; i < fb.size(); ++i) fb[i] = uint8_t(i * 7 + 3);
                                direct_puts = direct;
                                // The 49 positions are drawn over one another without clearing, in
                                // the same order in both runs, because later text covers earlier
                                // text.
                                for (int x : kXs)
                                    for (int y : kYs) r.draw(x, y, text, mode);
                                direct_puts = true;
                            };
                            run(false);
                            // The copy must be taken before the second run, which refills the same
                            // buffer.
                            reference = fb;
                            run(true);
                            SCOPED_TRACE(std::string(p.what) + ", " + r.what + " mode " + std::to_string(mode) +
                                         (transparent ? " transparent" : " opaque") + " fg " + std::to_string(fg) +
                                         " bg " + std::to_string(bg) + " attr " + std::to_string(attr));
                            // Finding the first mismatch lets a failure name one place instead of
                            // printing two whole buffers. The place is in buffer coordinates, page
                            // origin included: with a stride of 400, byte 4830 is x 30, y 12, the
                            // second page's origin.
                            size_t first = 0;
                            while (first < fb.size() && fb[first] == reference[first]) ++first;
                            ASSERT_EQ(first, fb.size()) << "first differing byte " << first << " (x "
                                                        << first % p.stride << ", y " << first / p.stride << ")";
                            ++compared;
                        }
    // The context still points into the local buffer, so it is put back before that buffer is
    // freed.
    screen = saved;
    EXPECT_GT(compared, 0);
}

}  // namespace

namespace {

// A slot is a plain function pointer and cannot carry state, so the count is kept in a global that
// the test resets before it draws.
int slot_calls = 0;
void counting_slot(int, int, int, int, const uint8_t *) { ++slot_calls; }

// When the shortcut is refused, and that the renderer then still draws
// through the slot.
TEST(DirectPut, TakesOnlyCellsWhollyInsideThePageAndTheMapping) {
    const ScreenContext saved = screen;
    std::vector<uint8_t> fb(size_t(W) * H);
    // Two bytes a row for 48 rows. The case with 49 rows relies on being refused before a row past
    // the end is read.
    const uint8_t bits[2 * 48] = {0xFF, 0x0F};
    struct Case {
        const char *what;
        int x, y, width, rows;
        size_t mapped;
        PutBlock slot;
        bool direct;
    };
    // The mapping case turns on the cell's last pixel: at (319, 199) it is byte 63999, which a
    // mapping of 64000 bytes holds and one of 63999 does not.
    const Case cases[] = {
        {"inside", 10, 10, 16, 16, fb.size(), put_block_opaque, true},
        {"transparent", 10, 10, 16, 16, fb.size(), put_block_transparent, true},
        {"touching the right and bottom edges", W - 16, H - 16, 16, 16, fb.size(), put_block_opaque, true},
        {"left of the page", -1, 10, 16, 16, fb.size(), put_block_opaque, false},
        {"above the page", 10, -1, 16, 16, fb.size(), put_block_opaque, false},
        {"past the right edge", W - 15, 10, 16, 16, fb.size(), put_block_opaque, false},
        {"past the bottom edge", 10, H - 15, 16, 16, fb.size(), put_block_opaque, false},
        {"past the mapping by one byte", W - 16, H - 16, 16, 16, fb.size() - 1, put_block_opaque, false},
        {"a caller's slot", 10, 10, 16, 16, fb.size(), counting_slot, false},
        {"width without an instance", 10, 10, 20, 16, fb.size(), put_block_opaque, false},
        {"taller than a cell", 10, 10, 16, 49, fb.size(), put_block_opaque, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        screen.frame_buffer = fb.data();
        screen.frame_buffer_size = c.mapped;
        screen.line_stride = W;
        screen.screen_width = W;
        screen.screen_height = H;
        screen.page_origin_x = screen.page_origin_y = 0;
        screen.screen_put = c.slot;
        EXPECT_EQ(put_glyph_direct(c.x, c.y, c.width, c.rows, 2, bits), c.direct);
    }
    // This repeats the accepted "inside" case, so only the switch can be what refuses it.
    direct_puts = false;
    screen.screen_put = put_block_opaque;
    screen.frame_buffer_size = fb.size();
    EXPECT_FALSE(put_glyph_direct(10, 10, 16, 16, 2, bits)) << "switched off";
    direct_puts = true;

    NoiseFont font;
    screen.screen_put = counting_slot;
    slot_calls = 0;
    // An ASCII character and a syllable make two cells, hence two calls to the slot.
    draw_text16(10, 10, "A\x88\x61");
    EXPECT_EQ(slot_calls, 2) << "a caller's slot sees every cell";
    screen = saved;
}

}  // namespace
