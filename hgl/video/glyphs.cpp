// Glyph puts: a 1-bit glyph expanded in the current colours, ink in the
// foreground colour and the rest in the background (0 in transparent
// mode), then clipped and copied as its block slot would.
//
// Calltree:
//   put_glyph_bits | put_glyph16 | put_glyph12 (and _in_viewport), backends.h
//   -> screen_glyph | viewport_glyph
//      the library's slots: put_cell
//        -> clip_page | clip_viewport, as the block puts clip
//        -> rows wholly visible and mapped: straight into the frame
//        -> other visible rows: one row of pixels each -> put_visible
//        a cell without an instance: put_glyph_reference
//      put_glyph_reference(_in_viewport): pixel block -> screen_put | viewport_put
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hgl/core/context.h"
#include "hgl/video/backends.h"
#include "hgl/video/mapping.h"

namespace hgl {

uint8_t pixel_block[PIXEL_BLOCK_SIZE];

void expand_glyph_reference(const uint8_t *bits, int row_bytes, int pixels, int rows, uint8_t fg,
                            uint8_t *out, int stride) {
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < row_bytes; ++k) {
            uint8_t b = bits[r * row_bytes + k];
            if (b == 0) continue;
            for (int i = 0; i < 8 && 8 * k + i < pixels; ++i)
                if (b & (0x80 >> i)) out[r * stride + 8 * k + i] = fg;
        }
}

namespace {

// ---- The reference ----------------------------------------------------------

// What a layout means for a glyph of `width` pixels: the bytes of a row,
// the pixels of a row that are ink, and how much of the pixel block the
// background fill covers (put_glyph16 always clears 16 x 48, what the
// tallest doubled half-width glyph needs).
struct Layout {
    int row_bytes, ink, fill;
};

constexpr Layout layout_of(GlyphRows rows, int width) {
    switch (rows) {
    case GlyphRows::Sixteen: return {2, std::min(width, 16), 16 * 48};
    case GlyphRows::Twelve: return {2, std::min(width, 12), 0};
    default: return {(width + 7) / 8, width, 0};
    }
}

// Nothing is drawn for an empty cell or one larger than the pixel block.
bool fits_block(int width, int rows) {
    return width > 0 && rows > 0 && int64_t(width) * rows <= PIXEL_BLOCK_SIZE;
}

uint8_t paper_colour() { return uint8_t(screen.transparent_mode ? 0 : screen.bg_colour); }

void reference(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    if (!fits_block(width, rows)) return;
    const Layout l = layout_of(layout, width);
    std::memset(pixel_block, paper_colour(),
                size_t(std::min(std::max(l.fill, width * rows), PIXEL_BLOCK_SIZE)));
    expand_glyph_reference(bits, l.row_bytes, l.ink, rows, uint8_t(screen.fg_colour), pixel_block, width);
    if (slot) slot(x, y, int(int64_t(x) + width), int(int64_t(y) + rows), pixel_block);
}

// ---- The fast put -----------------------------------------------------------

// Byte b spread to eight bytes, 0xFF where b has ink, in memory order (bit 7
// first): one masked 64-bit store writes eight pixels.
struct SpreadTable {
    uint64_t mask[256];
    constexpr SpreadTable() : mask{} {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b & (0x80 >> i)) mask[b] |= uint64_t(0xFF) << (8 * i);
    }
};
constexpr SpreadTable spread;
static_assert(std::endian::native == std::endian::little, "the spread table assumes little-endian stores");

constexpr uint64_t repeat(uint8_t v) { return 0x0101010101010101ull * v; }

// The eight pixels of every glyph byte in the current colours, ink and
// background: an opaque row is then one load and one store per eight
// pixels. Built again only when the colours change, which the text calls
// do at most once a string.
struct ColourRows {
    uint8_t ink = 0, paper = 0;
    bool built = false;
    uint64_t of[256];
};
ColourRows colour_rows;

[[gnu::noinline]] const uint64_t *build_rows(uint8_t ink, uint8_t paper) {
    ColourRows &t = colour_rows;
    const uint64_t i = repeat(ink), p = repeat(paper);
    for (int b = 0; b < 256; ++b) t.of[b] = p ^ ((p ^ i) & spread.mask[b]);
    t.ink = ink, t.paper = paper, t.built = true;
    return t.of;
}

inline const uint64_t *rows_in(uint8_t ink, uint8_t paper) {
    const ColourRows &t = colour_rows;
    return t.built && t.ink == ink && t.paper == paper ? t.of : build_rows(ink, paper);
}

// How a row's pixels reach the frame, by backend and colours:
//   Opaque   every pixel, ink or background (the opaque backend, and a row
//            of pixels on its way to put_visible);
//   InkOnly  the ink, nothing else (the transparent backend with a
//            background of 0 and ink that is not: transparent text); glyph
//            bytes without ink are skipped, which costs a branch but saves
//            a read and a write of the frame for the blank parts of a cell;
//   Masked   the transparent backend otherwise: whichever of ink and
//            background is not 0.
enum class Write { Opaque, InkOnly, Masked };

struct Pens {
    const uint64_t *rows;             // ColourRows::of for the colours
    uint64_t ink;                     // fg_colour in every byte
    uint64_t ink_drawn, paper_drawn;  // all ones where the transparent backend writes them
};

// N pixels (8 or 4) of glyph byte b into dst.
template <Write How, int N>
inline void put_group(uint8_t *dst, uint8_t b, const Pens &p) {
    if (How == Write::Opaque) {
        std::memcpy(dst, &p.rows[b], N);
        return;
    }
    if (How == Write::InkOnly && !b) return;  // no ink: nothing to write
    uint64_t d = 0;
    std::memcpy(&d, dst, N);
    const uint64_t m = spread.mask[b];
    if (How == Write::InkOnly) {
        d = (d & ~m) | (p.ink & m);
    } else {
        const uint64_t w = (m & p.ink_drawn) | (~m & p.paper_drawn);
        d = (d & ~w) | (p.rows[b] & w);
    }
    std::memcpy(dst, &d, N);
}

#if defined(__SSE2__)
// Sixteen pixels of two glyph bytes in one vector (one load and one load
// into the high half): one store instead of two.
inline __m128i pair(const uint64_t *table, uint8_t b0, uint8_t b1) {
    const __m128d lo = _mm_load_sd(reinterpret_cast<const double *>(&table[b0]));
    return _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double *>(&table[b1])));
}
#endif

// One row: Whole bytes of eight pixels, then the high half of one more when
// Half (the 12-pixel rows).
template <Write How, int Whole, bool Half>
[[gnu::always_inline]] inline void put_row(uint8_t *row, const uint8_t *bits, const Pens &p) {
    int k = 0;
#if defined(__SSE2__)
    if (How == Write::Opaque)
        for (; k + 2 <= Whole; k += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(row + 8 * k), pair(p.rows, bits[k], bits[k + 1]));
    if (How == Write::InkOnly) {
        const __m128i ink = _mm_set1_epi64x(int64_t(p.ink));
        for (; k + 2 <= Whole; k += 2) {
            if (!(bits[k] | bits[k + 1])) continue;  // no ink: nothing to write
            auto *dst = reinterpret_cast<__m128i *>(row + 8 * k);
            const __m128i m = pair(spread.mask, bits[k], bits[k + 1]);
            _mm_storeu_si128(dst,
                             _mm_or_si128(_mm_andnot_si128(m, _mm_loadu_si128(dst)), _mm_and_si128(m, ink)));
        }
    }
#endif
    for (; k < Whole; ++k) put_group<How, 8>(row + 8 * k, bits[k], p);
    if (Half) put_group<How, 4>(row + 8 * Whole, uint8_t(bits[Whole] & 0xF0), p);
}

// Rows of a cell straight into the frame, `stride` bytes apart, in the
// colours of `table` (ColourRows::of) and `ink` (fg_colour in every byte).
// The pens are built here, in registers: the frame's bytes may alias
// anything, and a pen read back from memory after every store would
// double the loads.
template <Write How, int Whole, bool Half, int Rows>
void put_rows(uint8_t *row, int64_t stride, const uint8_t *bits, int rows, const uint64_t *table,
              uint64_t ink) {
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0);
    // The masked write draws the background (never 0 on that path) and the
    // ink where it is not 0.
    const Pens p{table, ink, ink ? ~0ull : 0, ~0ull};
    if (Rows) {
        // The plain cells' rows, unrolled: no loop count, and the glyph
        // bytes at fixed offsets.
#pragma GCC unroll 24
        for (int r = 0; r < Rows; ++r) put_row<How, Whole, Half>(row + r * stride, bits + r * ROW_BYTES, p);
        return;
    }
    for (int r = 0; r < rows; ++r, row += stride, bits += ROW_BYTES) put_row<How, Whole, Half>(row, bits, p);
}

template <Write How, int Whole, bool Half>
void put_rows_as(uint8_t *row, int64_t stride, const uint8_t *bits, int rows, const uint64_t *table,
                 uint64_t ink) {
    if (rows == 16)
        put_rows<How, Whole, Half, 16>(row, stride, bits, rows, table, ink);
    else if (rows == 24)
        put_rows<How, Whole, Half, 24>(row, stride, bits, rows, table, ink);
    else
        put_rows<How, Whole, Half, 0>(row, stride, bits, rows, table, ink);
}

// Visible rows that are cut at the sides or by the end of the mapping: a
// row of pixels at a time, as the reference's block would hold it, put as
// a one-row block. Out of line, and taking the cell as put_cell got it, so
// that the common cell keeps its clip in registers.
template <bool Viewport, bool Transparent, int Whole, bool Half>
[[gnu::noinline]] void put_cut_rows(int x, int y, int rows, const uint8_t *bits, const uint64_t *colours) {
    constexpr int WIDTH = 8 * Whole + (Half ? 4 : 0), ROW_BYTES = Whole + (Half ? 1 : 0);
    int64_t left = x, top = y;
    if (Viewport) left += screen.viewport_left, top += screen.viewport_top;
    const Visible v = Viewport ? clip_viewport(left, top, left + WIDTH, top + rows)
                               : clip_page(left, top, left + WIDTH, top + rows);
    const Pens pixels{colours, 0, 0, 0};
    uint8_t line[WIDTH + 4];
    bits += (v.rows.lo - top) * ROW_BYTES;
    for (int64_t r = v.rows.lo; r < v.rows.hi; ++r, bits += ROW_BYTES) {
        put_row<Write::Opaque, Whole, Half>(line, bits, pixels);
        put_visible({v.cols, {r, r + 1}}, left, r, WIDTH, line, Transparent);
    }
}

// One instance per cell layout: 8 * Whole pixels a row (+ 4 when Half) in
// Whole (+ 1) bytes. Its preconditions: the cell fits the pixel block (as
// the reference requires) and its far corners fit an int (the reference's
// block corners would wrap, and it draws nothing). Then its pixels are the
// reference's, cut by the same clip_page or clip_viewport and the same
// mapping rule: ink in fg_colour, the rest in the background the pixel
// block would be filled with, and for the transparent backend every 0
// byte, ink or background, left unwritten. It never fills the pixel block.
template <bool Viewport, bool Transparent, int Whole, bool Half>
[[gnu::noinline]] void put_cell(int x, int y, int rows, const uint8_t *bits) {
    constexpr int WIDTH = 8 * Whole + (Half ? 4 : 0), ROW_BYTES = Whole + (Half ? 1 : 0);
    if (rows <= 0 || rows > PIXEL_BLOCK_SIZE / WIDTH) return;
    if (int64_t(x) + WIDTH > INT_MAX || int64_t(y) + rows > INT_MAX) return;
    int64_t left = x, top = y;
    if (Viewport) left += screen.viewport_left, top += screen.viewport_top;
    const Visible v = Viewport ? clip_viewport(left, top, left + WIDTH, top + rows)
                               : clip_page(left, top, left + WIDTH, top + rows);
    if (v.empty()) return;

    const uint8_t ink = uint8_t(screen.fg_colour), paper = paper_colour();
    if (Transparent && ink == 0 && paper == 0) return;  // every byte 0: nothing is written
    const uint64_t *colours = rows_in(ink, paper);

    // Every column visible and every byte mapped: the rows go straight in.
    uint8_t *row = v.cols.lo == left && v.cols.hi == left + WIDTH ? mapped_block(v) : nullptr;
    if (!row) return put_cut_rows<Viewport, Transparent, Whole, Half>(x, y, rows, bits, colours);
    bits += (v.rows.lo - top) * ROW_BYTES;
    const int64_t stride = screen.line_stride;
    const int n = int(v.rows.size());
    if (!Transparent)
        put_rows_as<Write::Opaque, Whole, Half>(row, stride, bits, n, colours, 0);
    else if (paper == 0)
        put_rows_as<Write::InkOnly, Whole, Half>(row, stride, bits, n, colours, repeat(ink));
    else
        put_rows_as<Write::Masked, Whole, Half>(row, stride, bits, n, colours, repeat(ink));
}

// The glyph slots: a cell of a layout with an instance takes put_cell,
// any other the reference.
template <bool Viewport, bool Transparent>
void put_glyph(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    switch (width) {
    case 8:
        if (layout == GlyphRows::Packed) return put_cell<Viewport, Transparent, 1, false>(x, y, rows, bits);
        break;
    case 12:
        if (layout != GlyphRows::Sixteen) return put_cell<Viewport, Transparent, 1, true>(x, y, rows, bits);
        break;
    case 16:
        if (layout != GlyphRows::Twelve) return put_cell<Viewport, Transparent, 2, false>(x, y, rows, bits);
        break;
    case 24:
        if (layout == GlyphRows::Packed) return put_cell<Viewport, Transparent, 3, false>(x, y, rows, bits);
        break;
    case 32:
        if (layout == GlyphRows::Packed) return put_cell<Viewport, Transparent, 4, false>(x, y, rows, bits);
        break;
    case 48:
        if (layout == GlyphRows::Packed) return put_cell<Viewport, Transparent, 6, false>(x, y, rows, bits);
        break;
    default: break;
    }
    reference(Viewport ? screen.viewport_put : screen.screen_put, x, y, width, rows, bits, layout);
}

}  // namespace

void put_glyph_opaque(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    put_glyph<false, false>(x, y, width, rows, bits, layout);
}
void put_glyph_transparent(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    put_glyph<false, true>(x, y, width, rows, bits, layout);
}
void put_glyph_in_viewport_opaque(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    put_glyph<true, false>(x, y, width, rows, bits, layout);
}
void put_glyph_in_viewport_transparent(int x, int y, int width, int rows, const uint8_t *bits,
                                       GlyphRows layout) {
    put_glyph<true, true>(x, y, width, rows, bits, layout);
}

void put_glyph_reference(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    reference(screen.screen_put, x, y, width, rows, bits, layout);
}
void put_glyph_reference_in_viewport(int x, int y, int width, int rows, const uint8_t *bits,
                                     GlyphRows layout) {
    reference(screen.viewport_put, x, y, width, rows, bits, layout);
}

}  // namespace hgl
