// Block puts, glyph puts and saved areas, on a small frame in host memory.
// Clipping is checked exhaustively against a model that places every block
// pixel on its own, so the page cut, the viewport cut and the mapping cut
// are all checked at every edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/attributes.h"
#include "hgl/video/backends.h"
#include "tests/video/frame_fixture.h"

namespace {

using hgl::screen;
using test::Frame;
using test::GUARD;

// A page 8 x 6 with 10-byte rows, mapped up to the middle of its last row.
constexpr int W = 8, H = 6, STRIDE = 10;
constexpr size_t MAPPED = STRIDE * H - 3;

std::vector<uint8_t> block_of(int w, int h) {
    std::vector<uint8_t> b(size_t(w > 0 && h > 0 ? w * h : 0) + 1);
    for (size_t i = 0; i < b.size(); ++i) b[i] = i % 3 == 1 ? 0 : uint8_t(0x20 + i % 200);
    return b;
}

// Where page pixel (x, y) lies in the frame's bytes, or -1 outside the mapping.
long model_index(int x, int y) {
    long off = long(y + screen.page_origin_y) * screen.line_stride + x + screen.page_origin_x;
    return off >= 0 && off < long(MAPPED) ? long(GUARD) + off : -1;
}

enum class Where { Page, Viewport };

// The frame as it must look after a put: each block pixel placed alone.
std::vector<uint8_t> model_put(const std::vector<uint8_t> &before, Where where, bool transparent, int x1,
                               int y1, int x2, int y2, const uint8_t *block) {
    std::vector<uint8_t> after = before;
    int w = x2 - x1;
    int vl = screen.viewport_left, vt = screen.viewport_top;
    int vr = screen.viewport_right, vb = screen.viewport_bottom;
    if (where == Where::Viewport && (vl + x1 >= vr || vt + y1 >= vb || vl + x2 <= vl || vt + y2 <= vt))
        return after;
    for (int j = 0; j < y2 - y1; ++j)
        for (int i = 0; i < w; ++i) {
            int x = x1 + i, y = y1 + j;
            if (where == Where::Page) {
                if (x < 0 || x >= screen.screen_width || y < 0 || y >= screen.screen_height) continue;
            } else {
                x += vl, y += vt;
                if (x < vl || x > vr || y < vt || y > vb) continue;
            }
            long at = model_index(x, y);
            uint8_t v = block[j * w + i];
            if (at < 0 || (transparent && v == 0)) continue;
            after[size_t(at)] = v;
        }
    return after;
}

struct Origin {
    int x, y;
};
// Page origins: none, inside the frame, and before its first byte.
constexpr Origin ORIGINS[] = {{0, 0}, {2, 1}, {-3, -1}};
// Starts and sizes that put each edge of a block before, on and after each
// edge of the page; size -1 is an inverted rectangle.
constexpr int STARTS[] = {-6, -5, -1, 0, 1, 3, 5, 6, 7, 8, 9};
constexpr int SIZES[] = {-1, 0, 1, 2, 5, 14};

TEST(BlockPut, PageClippingMatchesModelAtEveryEdge) {
    for (bool transparent : {false, true})
        for (Origin o : ORIGINS)
            for (int x1 : STARTS)
                for (int w : SIZES)
                    for (int y1 : STARTS)
                        for (int h : SIZES) {
                            Frame f(W, H, STRIDE, MAPPED);
                            hg_set_transparent(transparent);
                            screen.page_origin_x = o.x, screen.page_origin_y = o.y;
                            auto block = block_of(w, h);
                            auto want = model_put(f.bytes, Where::Page, transparent, x1, y1, x1 + w, y1 + h,
                                                  block.data());
                            screen.screen_put(x1, y1, x1 + w, y1 + h, block.data());
                            ASSERT_EQ(f.bytes, want)
                                << "transparent " << transparent << " origin " << o.x << "," << o.y
                                << " block " << x1 << "," << y1 << " size " << w << "x" << h;
                        }
}

TEST(BlockPut, ViewportClippingMatchesModelAtEveryEdge) {
    struct Viewport {
        int l, t, r, b;
    };
    // One inside the page, one reaching past every page edge (viewport puts
    // cut to the viewport and the mapping only).
    constexpr Viewport VIEWPORTS[] = {{2, 1, 5, 4}, {-2, -1, 9, 6}};
    for (bool transparent : {false, true})
        for (Viewport v : VIEWPORTS)
            for (int x1 : STARTS)
                for (int w : SIZES)
                    for (int y1 : STARTS)
                        for (int h : SIZES) {
                            Frame f(W, H, STRIDE, MAPPED);
                            hg_set_transparent(transparent);
                            screen.viewport_left = v.l, screen.viewport_top = v.t;
                            screen.viewport_right = v.r, screen.viewport_bottom = v.b;
                            auto block = block_of(w, h);
                            auto want = model_put(f.bytes, Where::Viewport, transparent, x1 - 3, y1 - 3,
                                                  x1 - 3 + w, y1 - 3 + h, block.data());
                            screen.viewport_put(x1 - 3, y1 - 3, x1 - 3 + w, y1 - 3 + h, block.data());
                            ASSERT_EQ(f.bytes, want)
                                << "transparent " << transparent << " viewport " << v.l << "," << v.t
                                << " block " << x1 - 3 << "," << y1 - 3 << " size " << w << "x" << h;
                        }
}

TEST(BlockPut, ViewportRightAndBottomEdges) {
    Frame f(W, H, STRIDE, STRIDE * H);
    screen.viewport_left = 1, screen.viewport_top = 1, screen.viewport_right = 4, screen.viewport_bottom = 4;
    const uint8_t ink[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    auto at = [&](int x, int y) { return f.mapped_bytes()[y * STRIDE + x]; };

    screen.viewport_put(1, 0, 4, 1, ink);  // its last column is viewport_right: drawn whole
    EXPECT_EQ(at(2, 1), 9);
    EXPECT_EQ(at(4, 1), 9);
    screen.viewport_put(2, 1, 5, 2, ink);  // reaches past: cut after viewport_right
    EXPECT_EQ(at(3, 2), 9);
    EXPECT_EQ(at(4, 2), 9);
    EXPECT_EQ(at(5, 2), test::PAPER);
    screen.viewport_put(3, 2, 6, 3, ink);  // starts on viewport_right: not drawn at all
    EXPECT_EQ(at(4, 3), test::PAPER);
    screen.viewport_put(0, 3, 3, 4, ink);  // starts on viewport_bottom: not drawn at all
    EXPECT_EQ(at(1, 4), test::PAPER);
}

TEST(BlockPut, TransparentBlockOfZerosLeavesPage) {
    Frame f(W, H, STRIDE, STRIDE * H);
    auto before = f.bytes;
    std::vector<uint8_t> zeros(W * H, 0);
    hg_set_transparent(1);
    screen.screen_put(0, 0, W, H, zeros.data());
    EXPECT_EQ(f.bytes, before);
}

TEST(GetBlock, ReadsWhatPutClipsAndLeavesTheRest) {
    for (Origin o : ORIGINS)
        for (int x1 : STARTS)
            for (int w : SIZES)
                for (int y1 : STARTS)
                    for (int h : SIZES) {
                        Frame f(W, H, STRIDE, MAPPED);
                        for (size_t i = 0; i < MAPPED; ++i) f.mapped_bytes()[i] = uint8_t(i + 1);
                        screen.page_origin_x = o.x, screen.page_origin_y = o.y;
                        std::vector<uint8_t> got(size_t(w > 0 && h > 0 ? w * h : 0) + 1, 0xAB);
                        std::vector<uint8_t> want = got;
                        for (int j = 0; j < h; ++j)
                            for (int i = 0; i < w; ++i) {
                                int x = x1 + i, y = y1 + j;
                                long at = model_index(x, y);
                                if (x >= 0 && x < W && y >= 0 && y < H && at >= 0)
                                    want[size_t(j * w + i)] = f.bytes[size_t(at)];
                            }
                        hg_get_block(x1, y1, x1 + w, y1 + h, got.data());
                        ASSERT_EQ(got, want) << "origin " << o.x << "," << o.y << " block " << x1 << "," << y1
                                             << " size " << w << "x" << h;
                    }
}

// Coordinates, origins and strides nobody should pass: nothing may land
// outside the mapping, and nothing may overflow on the way.
TEST(BlockPut, HostileGeometryStaysInsideMapping) {
    struct Geometry {
        int stride, width, height, origin_x, origin_y;
    };
    constexpr Geometry GEOMETRIES[] = {
        {STRIDE, W, H, 0, 0},
        {STRIDE, INT_MAX, INT_MAX, 0, 0},         // a virtual screen far larger than the mapping
        {1 << 30, INT_MAX, INT_MAX, 0, 1 << 30},  // a page far below it
        {-640, INT_MAX, INT_MAX, 0, 0},           // a negative stride
        {STRIDE, INT_MAX, INT_MAX, INT_MIN, INT_MAX},
        {3, INT_MAX, INT_MAX, 5, 0},  // rows that overlap
    };
    struct Rect {
        int x1, y1, x2, y2;
    };
    // clang-format off
    constexpr Rect RECTS[] = {
        {0, 0, 4, 4}, {INT_MAX - 2, 0, INT_MAX, 4}, {0, INT_MAX - 3, 4, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4}, {-4, -4, 0, 0}, {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX},
    };
    // clang-format on
    const uint8_t block[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    uint8_t readback[16];
    static uint8_t glyph[6 * 48];
    std::memset(glyph, 0xA5, sizeof glyph);
    for (Geometry g : GEOMETRIES)
        for (Rect r : RECTS)
            for (bool transparent : {false, true}) {
                Frame f(g.width, g.height, g.stride, MAPPED);
                screen.page_origin_x = g.origin_x, screen.page_origin_y = g.origin_y;
                screen.viewport_left = g.origin_x, screen.viewport_top = g.origin_y;
                screen.viewport_right = screen.viewport_bottom = INT_MAX;
                hg_set_transparent(transparent);
                screen.screen_put(r.x1, r.y1, r.x2, r.y2, block);
                screen.viewport_put(r.x1, r.y1, r.x2, r.y2, block);
                hg_get_block(r.x1, r.y1, r.x2, r.y2, readback);
                hgl::put_glyph_bits(r.x1, r.y1, 48, 48, glyph);
                hgl::put_glyph16(r.x2, r.y2, 48, glyph);
                hg_clear_screen(7);
                ASSERT_TRUE(f.guards_intact())
                    << "stride " << g.stride << " rect " << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
            }
}

// ---- Glyph puts -------------------------------------------------------------

// The glyph puts hand their block to the slot; a slot that records it
// shows exactly what they built.
struct Captured {
    int calls = 0, x1, y1, x2, y2;
    std::vector<uint8_t> pixels;
} captured;

void capture(int x1, int y1, int x2, int y2, const uint8_t *pixels) {
    captured.calls++;
    captured.x1 = x1, captured.y1 = y1, captured.x2 = x2, captured.y2 = y2;
    captured.pixels.assign(pixels, pixels + (x2 - x1) * (y2 - y1));
}

struct GlyphCase {
    const char *name;
    void (*put)(const uint8_t *bits, int rows, int x, int y);
    bool viewport;
    int width, row_bytes, ink_pixels;  // pixels of a row that the bits reach
};

// clang-format off
const GlyphCase GLYPH_CASES[] = {
    {"put_glyph_bits 8", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph_bits(x, y, 8, r, b); }, false, 8, 1, 8},
    {"put_glyph_bits 24", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph_bits(x, y, 24, r, b); }, false, 24, 3, 24},
    {"put_glyph_bits 48", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph_bits(x, y, 48, r, b); }, false, 48, 6, 48},
    {"put_glyph_bits_in_viewport 16", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph_bits_in_viewport(x, y, 16, r, b); }, true, 16, 2, 16},
    {"put_glyph16", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph16(x, y, r, b); }, false, 16, 2, 16},
    {"put_glyph16_in_viewport", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph16_in_viewport(x, y, r, b); }, true, 16, 2, 16},
    {"put_glyph12", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph12(x, y, 12, r, b); }, false, 12, 2, 12},
    {"put_glyph12_in_viewport", [](const uint8_t *b, int r, int x, int y) { hgl::put_glyph12_in_viewport(x, y, 12, r, b); }, true, 12, 2, 12},
};
// clang-format on

TEST(GlyphPut, ExpandsInkAndBackgroundIntoSlot) {
    std::mt19937 rng(12);
    for (const GlyphCase &c : GLYPH_CASES)
        for (int rows : {16, 24, 48})
            for (bool transparent : {false, true}) {
                if (c.width * rows > hgl::PIXEL_BLOCK_SIZE) continue;
                std::vector<uint8_t> bits(size_t(c.row_bytes * rows));
                for (auto &b : bits) b = uint8_t(rng());
                bits[0] = 0xFF, bits[c.row_bytes - 1] |= 0x0F;  // bits that a 12-pixel row ignores
                hg_set_transparent(transparent);
                hgl::install_block_slots(c.viewport ? nullptr : capture, c.viewport ? capture : nullptr);
                hg_set_colour(0x970F);
                captured = {};
                c.put(bits.data(), rows, 3, 4);
                ASSERT_EQ(captured.calls, 1) << c.name;
                EXPECT_EQ(captured.x1, 3);
                EXPECT_EQ(captured.y1, 4);
                EXPECT_EQ(captured.x2, 3 + c.width) << c.name;
                EXPECT_EQ(captured.y2, 4 + rows) << c.name;
                uint8_t paper = transparent ? 0 : 0x97;
                for (int r = 0; r < rows; ++r)
                    for (int x = 0; x < c.width; ++x) {
                        bool ink =
                            x < c.ink_pixels && (bits[size_t(r * c.row_bytes + x / 8)] & (0x80 >> (x % 8)));
                        ASSERT_EQ(captured.pixels[size_t(r * c.width + x)], ink ? 0x0F : paper)
                            << c.name << " row " << r << " pixel " << x << " transparent " << transparent;
                    }
            }
    hg_set_transparent(0);
}

// ---- The fast glyph put against the reference -------------------------------
//
// The library's glyph slots write the frame straight; the reference glyph
// puts beside the same block slots go through the pixel block, the
// per-pixel expansion and the clipping block put. Both must leave the frame
// the same, byte for byte, the bytes around the mapping included.

// The backend of the pair, or the same block puts with the reference glyph puts.
void install_slots(bool transparent, bool reference) {
    hgl::install_backends(transparent);
    if (reference) hgl::install_block_slots(screen.screen_put, screen.viewport_put);
}

struct Put {
    const char *name;
    void (*put)(int x, int y, const uint8_t *bits);
    bool viewport;
};

// Every cell the renderers draw (plain and enlarged, page and viewport),
// the one-row cell that can start on the viewport's last row, and widths
// the fast path has no instance for.
// clang-format off
const Put PUTS[] = {
    {"bits 8x16", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 8, 16, b); }, false},
    {"glyph16 16x16", [](int x, int y, const uint8_t *b) { hgl::put_glyph16(x, y, 16, b); }, false},
    {"bits 24x24", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 24, 24, b); }, false},
    {"glyph12 12x24", [](int x, int y, const uint8_t *b) { hgl::put_glyph12(x, y, 12, 24, b); }, false},
    {"bits 16x32", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 16, 32, b); }, false},
    {"bits 32x32", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 32, 32, b); }, false},
    {"bits 12x48", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 12, 48, b); }, false},
    {"glyph16 16x48", [](int x, int y, const uint8_t *b) { hgl::put_glyph16(x, y, 48, b); }, false},
    {"bits 48x48", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 48, 48, b); }, false},
    {"bits 20x16", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits(x, y, 20, 16, b); }, false},
    {"glyph12 8x24", [](int x, int y, const uint8_t *b) { hgl::put_glyph12(x, y, 8, 24, b); }, false},
    {"viewport bits 8x16", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits_in_viewport(x, y, 8, 16, b); }, true},
    {"viewport glyph16 16x16", [](int x, int y, const uint8_t *b) { hgl::put_glyph16_in_viewport(x, y, 16, b); }, true},
    {"viewport glyph16 16x1", [](int x, int y, const uint8_t *b) { hgl::put_glyph16_in_viewport(x, y, 1, b); }, true},
    {"viewport bits 24x24", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits_in_viewport(x, y, 24, 24, b); }, true},
    {"viewport glyph12 12x24", [](int x, int y, const uint8_t *b) { hgl::put_glyph12_in_viewport(x, y, 12, 24, b); }, true},
    {"viewport bits 48x48", [](int x, int y, const uint8_t *b) { hgl::put_glyph_bits_in_viewport(x, y, 48, 48, b); }, true},
};
// clang-format on

// A page 96 x 80 in rows of 104 bytes, with a viewport that a 48 x 48 cell
// fits in; cells are placed across every edge of both.
constexpr int GW = 96, GH = 80, GSTRIDE = 104;
constexpr int VL = 6, VT = 4, VR = 70, VB = 60;
constexpr int GLYPH_PLACES[] = {-20, -1, 0, 1, 16, 17, 23, 41, 47, 48, 49, 64, 79};

struct ColourCase {
    int word, transparent_mode;
    bool transparent_slots;
};
constexpr ColourCase COLOUR_CASES[] = {
    {0x970F, 0, false}, {0x970F, 1, true},  {0x0000, 0, false},
    {0x000F, 0, false}, {0x9700, 0, false},  // colour 0 as paper, as ink
    {0x0000, 1, true},  {0x0500, 1, true},   // ink 0 in transparent mode draws nothing
    {0x970F, 1, false},                      // transparent mode with the opaque pair, as after a mode change
    {0x970F, 0, true},  {0x9700, 0, true},   // the transparent pair with a drawn background
};

// Glyph bits as the renderers hand them over: noise with empty bytes, then
// the attribute step's work on it (bold and underline; every effect, with
// reverse turning empty bytes into full ones).
// The pages the glyph puts are compared on: where the page, its origin, the
// mapping's end and the direction and width of its rows fall.
struct GlyphPage {
    int origin_x, origin_y;
    size_t mapped;
    int stride = GSTRIDE;
};
constexpr GlyphPage GLYPH_PAGES[] = {
    {0, 0, size_t(GSTRIDE) * GH},
    {3, 2, size_t(GSTRIDE) * GH},
    {-2, -1, size_t(GSTRIDE) * GH},                  // a page origin before the frame's first byte
    {0, 0, size_t(GSTRIDE) * 50 + 20},               // the mapping ends inside the page, mid-row
    {0, -(GH - 1), size_t(GSTRIDE) * GH, -GSTRIDE},  // rows going up the buffer
    {0, 0, size_t(GSTRIDE) * GH, 40},                // rows narrower than a cell: they overlap
};

// A frame of one of those pages, its mapped bytes patterned so that any
// byte a put changes shows, with the page's origin and the test viewport.
struct PatternedFrame : Frame {
    std::vector<uint8_t> before;
    explicit PatternedFrame(const GlyphPage &page) : Frame(GW, GH, page.stride, page.mapped) {
        for (size_t i = 0; i < page.mapped; ++i) mapped_bytes()[i] = uint8_t(i * 7);
        before = bytes;
        screen.page_origin_x = page.origin_x, screen.page_origin_y = page.origin_y;
        screen.viewport_left = VL, screen.viewport_top = VT;
        screen.viewport_right = VR, screen.viewport_bottom = VB;
    }
};

std::vector<uint8_t> glyph_bits(int attr) {
    std::mt19937 rng(7);
    std::vector<uint8_t> bits(6 * 48);
    for (auto &b : bits) b = uint8_t(rng() % 3 ? rng() : 0);
    for (size_t k = 0; k + 72 <= bits.size(); k += 72) hgl::apply_attributes_to(bits.data() + k, 72, 1, attr);
    return bits;
}

// Runs body at each level of the glyph puts up to the one this processor
// has, and leaves the level as it found it.
template <class Body>
void with_each_lanes(Body body) {
    using hgl::GlyphLanes;
    const GlyphLanes have = hgl::glyph_lanes;
    struct Restore {
        GlyphLanes have;
        ~Restore() { hgl::glyph_lanes = have; }
    } restore{have};
    for (GlyphLanes lanes : {GlyphLanes::Narrow, GlyphLanes::Wide, GlyphLanes::MaskedStores}) {
        if (lanes > have) break;
        SCOPED_TRACE(lanes == GlyphLanes::Narrow ? "narrow lanes"
                     : lanes == GlyphLanes::Wide ? "wide lanes"
                                                 : "masked stores");
        hgl::glyph_lanes = lanes;
        body();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(GlyphPut, FastPathGivesTheReferencePixels) {
    with_each_lanes([] {
        for (GlyphPage page : GLYPH_PAGES) {
            PatternedFrame f(page);
            const std::vector<uint8_t> &before = f.before;
            std::vector<uint8_t> after[2];
            for (int attr : {0, ATTR_BOLD | ATTR_UNDERLINE, 0x3F}) {
                const std::vector<uint8_t> bits = glyph_bits(attr);
                for (const Put &p : PUTS)
                    for (ColourCase col : COLOUR_CASES)
                        for (int px : GLYPH_PLACES)
                            for (int py : GLYPH_PLACES) {
                                for (int reference = 0; reference < 2; ++reference) {
                                    std::memcpy(f.bytes.data(), before.data(), before.size());
                                    hg_set_colour(col.word);
                                    install_slots(col.transparent_slots, reference);
                                    screen.transparent_mode = col.transparent_mode;
                                    p.put(px, py, bits.data());
                                    after[reference] = f.bytes;
                                }
                                ASSERT_EQ(after[0], after[1])
                                    << p.name << " attr " << attr << " colours " << std::hex << col.word
                                    << std::dec << " mode " << col.transparent_mode << " slots "
                                    << col.transparent_slots << " origin " << page.origin_x << ","
                                    << page.origin_y << " mapped " << page.mapped << " stride " << page.stride
                                    << " at " << px << "," << py;
                                // The bytes around the mapping: as before, canaries.
                                ASSERT_TRUE(
                                    std::equal(before.begin(), before.begin() + GUARD, after[0].begin()) &&
                                    std::equal(before.end() - GUARD, before.end(), after[0].end() - GUARD))
                                    << p.name << " wrote outside the mapping at " << px << "," << py;
                            }
            }
        }
    });
    hg_set_transparent(0);
}

// A run of cells through the library's run slot against one reference glyph
// put per cell, for runs whose cells lie wholly inside the page, the
// viewport and the mapping, start or end past their edges, overlap one
// another, or have no instance. The band the run slot finds once decides
// which cells go straight in, so its every edge is crossed here.
TEST(GlyphRun, GivesThePixelsOfOneReferencePutPerCell) {
    struct Shape {
        int width;
        hgl::GlyphRows layout;
        int back = 0;  // how far the cell starts before the end of the one before it
    };
    using R = hgl::GlyphRows;
    // clang-format off
    const std::vector<Shape> RUNS[] = {
        {{16, R::Sixteen}, {8, R::Packed}, {16, R::Sixteen}, {16, R::Sixteen}, {8, R::Packed}, {8, R::Packed}, {16, R::Sixteen}},
        {{24, R::Packed}, {12, R::Twelve}, {24, R::Packed}, {12, R::Twelve}, {12, R::Twelve}, {24, R::Packed}},
        {{16, R::Sixteen}, {20, R::Packed}, {16, R::Packed, 5}, {8, R::Packed}, {12, R::Twelve, 12}},  // no instance; overlaps
    };
    // clang-format on
    constexpr int RUN_ROWS[] = {16, 24, 16};
    constexpr int STARTS_X[] = {-20, -1, 0, 3, 30, 60, 90};
    constexpr int STARTS_Y[] = {-20, -1, 0, 1, 40, 56, 64, 79};
    const std::vector<uint8_t> bits = glyph_bits(ATTR_BOLD);
    with_each_lanes([&] {
        for (GlyphPage page : GLYPH_PAGES) {
            PatternedFrame f(page);
            const std::vector<uint8_t> &before = f.before;
            for (size_t r = 0; r < std::size(RUNS); ++r)
                for (bool viewport : {false, true})
                    for (ColourCase col : {COLOUR_CASES[0], COLOUR_CASES[1], COLOUR_CASES[4], COLOUR_CASES[5],
                                           COLOUR_CASES[9]})
                        for (int x0 : STARTS_X)
                            for (int y : STARTS_Y) {
                                std::vector<hgl::GlyphCell> cells;
                                int x = x0;
                                for (size_t k = 0; k < RUNS[r].size(); ++k) {
                                    const Shape &sh = RUNS[r][k];
                                    x -= sh.back;
                                    cells.push_back({x, uint8_t(sh.width), sh.layout, bits.data() + 40 * k});
                                    x += sh.width;
                                }
                                std::vector<uint8_t> after[2];
                                for (int reference = 0; reference < 2; ++reference) {
                                    std::memcpy(f.bytes.data(), before.data(), before.size());
                                    hg_set_colour(col.word);
                                    install_slots(col.transparent_slots, reference);
                                    screen.transparent_mode = col.transparent_mode;
                                    if (viewport)
                                        hgl::put_glyph_run_in_viewport(y, RUN_ROWS[r], cells.data(),
                                                                       int(cells.size()));
                                    else
                                        hgl::put_glyph_run(y, RUN_ROWS[r], cells.data(), int(cells.size()));
                                    after[reference] = f.bytes;
                                }
                                ASSERT_EQ(after[0], after[1])
                                    << "run " << r << (viewport ? " in the viewport" : "") << " colours "
                                    << std::hex << col.word << std::dec << " slots " << col.transparent_slots
                                    << " origin " << page.origin_x << "," << page.origin_y << " mapped "
                                    << page.mapped << " stride " << page.stride << " at " << x0 << "," << y;
                            }
        }
    });
    hg_set_transparent(0);
}

// Which puts go through the pixel block: only those drawn by the reference,
// which a cell without an instance and a block slot of a caller's own take.
// The fast put leaves it alone, clipped or not, so a sentinel there tells
// the routes apart.
TEST(GlyphPut, PixelBlockFilledOnlyOnTheWayToABlockSlot) {
    const std::vector<uint8_t> bits = glyph_bits(0);
    struct Case {
        const char *what;
        const Put &put;
        int x, y;
        bool transparent = false;
        size_t mapped = size_t(GSTRIDE) * GH;
        int origin_x = 0, stride = GSTRIDE;
        hgl::PutBlock slot = nullptr;  // a block slot of a caller's own, with the reference beside it
    };
    const Put &bits8 = PUTS[0], &glyph16 = PUTS[1], &bits24 = PUTS[2], &odd = PUTS[9], &narrow12 = PUTS[10];
    const Put &vp16 = PUTS[12];
    const struct {
        Case c;
        bool filled;
    } cases[] = {
        {{"inside", glyph16, 10, 10}, false},
        {{"transparent", glyph16, 10, 10, true}, false},
        {{"cut at the left of the page", bits8, -1, 10}, false},
        {{"cut at the bottom of the page", glyph16, 10, GH - 15}, false},
        {{"cut by the end of the mapping", bits24, GW - 24, GH - 24, false,
          size_t(GSTRIDE) * (GH - 1) + GW - 1},
         false},
        {{"rows going up", glyph16, 10, 10, false, size_t(GSTRIDE) * GH, 0, -GSTRIDE}, false},
        {{"viewport, cut at its right edge", vp16, VR - VL - 14, 10}, false},
        {{"no instance for the width", odd, 10, 10}, true},
        {{"12-pixel rows 8 wide", narrow12, 10, 10}, true},
        {{"a caller's block slot", glyph16, 10, 10, false, size_t(GSTRIDE) * GH, 0, GSTRIDE, capture}, true},
    };
    for (const auto &[c, filled] : cases) {
        Frame f(GW, GH, GSTRIDE, c.mapped);
        screen.line_stride = c.stride;
        screen.page_origin_x = c.origin_x;
        screen.viewport_left = VL, screen.viewport_top = VT, screen.viewport_right = VR,
        screen.viewport_bottom = VB;
        hg_set_colour(0x970F);
        hg_set_transparent(c.transparent);
        if (c.slot) hgl::install_block_slots(c.slot, c.slot);
        std::memset(hgl::pixel_block, 0xA7, sizeof hgl::pixel_block);
        c.put.put(c.x, c.y, bits.data());
        EXPECT_EQ(hgl::pixel_block[0] != 0xA7, filled) << c.what;
    }
    hg_set_transparent(0);
}

TEST(GlyphPut, TooLargeForPixelBlockDrawsNothing) {
    Frame f(GW, GH, GSTRIDE, size_t(GSTRIDE) * GH);
    const std::vector<uint8_t> before = f.bytes;
    static const uint8_t bits[6 * 49] = {0xFF, 0xFF, 0xFF};
    for (bool reference : {false, true}) {
        install_slots(false, reference);
        if (reference) hgl::install_block_slots(capture, capture);
        captured = {};
        hgl::put_glyph_bits(0, 0, 48, 49, bits);
        hgl::put_glyph_bits(0, 0, 0, 16, bits);
        hgl::put_glyph16(0, 0, -1, bits);
        hgl::put_glyph_bits_in_viewport(0, 0, 2305, 1, bits);
        EXPECT_EQ(captured.calls, 0);
        EXPECT_EQ(f.bytes, before);
    }
    hg_set_transparent(0);
}

// ---- Saved areas ------------------------------------------------------------

TEST(SaveStack, RestoresLastInFirstOut) {
    Frame f(W, H, STRIDE, STRIDE * H);
    for (size_t i = 0; i < STRIDE * H; ++i) f.mapped_bytes()[i] = uint8_t(i);
    auto original = f.page();
    ASSERT_EQ(hg_save_area(1, 1, 4, 3), 0);
    hg_clear_screen(5);
    auto cleared = f.page();
    ASSERT_EQ(hg_save_area(0, 0, W, H), 0);
    hg_clear_screen(6);
    ASSERT_EQ(hg_restore_area(), 0);
    EXPECT_EQ(f.page(), cleared);
    ASSERT_EQ(hg_restore_area(), 0);
    auto restored = f.page();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
            ASSERT_EQ(restored[size_t(y * W + x)], inside ? original[size_t(y * W + x)] : 5) << x << "," << y;
        }
}

TEST(SaveStack, FiftyDeepThenFull) {
    Frame f(W, H, STRIDE, STRIDE * H);
    for (int i = 0; i < hgl::SAVE_STACK_DEPTH; ++i) ASSERT_EQ(hg_save_area(0, 0, 2, 2), 0) << i;
    EXPECT_EQ(hg_save_area(0, 0, 2, 2), -1);
    for (int i = 0; i < hgl::SAVE_STACK_DEPTH; ++i) ASSERT_EQ(hg_restore_area(), 0) << i;
    hgl::install_block_slots(capture, capture);
    captured = {};
    EXPECT_EQ(hg_restore_area(), -1);
    EXPECT_EQ(captured.calls, 0);
    hg_set_transparent(0);
}

TEST(SaveStack, AreaTooLargeToAllocateIsRefused) {
    Frame f(W, H, STRIDE, STRIDE * H);
    EXPECT_EQ(hg_save_area(0, 0, INT_MAX, INT_MAX), -1);
    EXPECT_EQ(hg_restore_area(), -1);  // nothing was pushed
}

TEST(BlockSize, OneSpareRowAndColumn) {
    EXPECT_EQ(hg_block_size(0, 0, 16, 16), 289);
    EXPECT_EQ(hg_block_size(10, 20, 10, 20), 1);
    EXPECT_EQ(hg_block_size(INT_MIN, 0, INT_MAX, 0), INT_MAX);  // saturates, never wraps
}

}  // namespace
