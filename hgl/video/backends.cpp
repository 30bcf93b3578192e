// Drawing backends, glyph puts and the saved-area stack.
//
// Calltree: every glyph put -> expand into pixel_block -> screen_put or
// viewport_put -> clip (page or viewport, through intersect) -> one
// transfer per visible row -> mapped_span. So a block is cut three times:
// to its rectangle's visible part, to the page or the viewport, and to the
// mapping; the last cut is what keeps hostile coordinates, page origins and
// line strides from reaching past the frame buffer. A glyph put whose cell
// one of these backends would draw whole skips the block and the cuts
// (put_glyph); whole_cell asks mapped_span the same question first.
#include "hgl/video/backends.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/mapping.h"
#include "hgl/video/primitives.h"  // Range, intersect, the viewport's columns and rows

namespace hgl {

uint8_t pixel_block[PIXEL_BLOCK_SIZE];

namespace {

enum class Transfer { Opaque, Transparent, Read };

// Bytes 0x80 where the byte of v is not 0, else 0x00: the carry of adding
// 0x7F reaches the top bit of any non-zero low seven bits.
constexpr uint64_t nonzero_bytes(uint64_t v) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    return (v | ((v & LOW7) + LOW7)) & ~LOW7;
}

// One row of n bytes.
template <Transfer How>
inline void transfer_row(uint8_t *fb, uint8_t *block, size_t n) {
    if (How == Transfer::Opaque) {
        std::memcpy(fb, block, n);
    } else if (How == Transfer::Read) {
        std::memcpy(block, fb, n);
    } else {
        // Eight bytes at a time where eight remain: the 0 bytes masked out.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t s, d;
            std::memcpy(&s, block + i, 8);
            if (!s) continue;
            std::memcpy(&d, fb + i, 8);
            const uint64_t keep = (nonzero_bytes(s) >> 7) * 0xFF;
            d = (d & ~keep) | s;
            std::memcpy(fb + i, &d, 8);
        }
        for (; i < n; ++i)
            if (block[i]) fb[i] = block[i];
    }
}

// Moves the visible part (cols x rows, page coordinates) of the block whose
// top-left pixel sits at page (x1, y1) and whose rows are `width` bytes.
template <Transfer How>
void transfer(Range cols, Range rows, int64_t x1, int64_t y1, int64_t width, uint8_t *block) {
    if (cols.empty() || rows.empty()) return;
    uint8_t *src = block + (rows.lo - y1) * width + (cols.lo - x1);
    const int64_t n = cols.hi - cols.lo, stride = screen.line_stride;
    // Rows going down the buffer, the first row's start and the last row's
    // end inside the mapping: every row is, and needs no cut of its own.
    const int64_t first = page_offset(cols.lo, rows.lo), end = page_offset(cols.hi, rows.hi - 1);
    const Span whole = mapped_span(first, end - first);
    if (stride > 0 && whole.begin == first && whole.end == end) {
        uint8_t *dst = screen.frame_buffer + first;
        for (int64_t r = rows.lo; r < rows.hi; ++r, dst += stride, src += width) transfer_row<How>(dst, src, size_t(n));
        return;
    }
    for (int64_t r = rows.lo; r < rows.hi; ++r, src += width) {
        const int64_t offset = page_offset(cols.lo, r);
        const Span span = mapped_span(offset, n);
        if (!span.empty())
            transfer_row<How>(screen.frame_buffer + span.begin, src + (span.begin - offset), size_t(span.size()));
    }
}

void transfer_as(Transfer how, Range cols, Range rows, int64_t x1, int64_t y1, int64_t width, uint8_t *block) {
    switch (how) {
    case Transfer::Opaque: return transfer<Transfer::Opaque>(cols, rows, x1, y1, width, block);
    case Transfer::Transparent: return transfer<Transfer::Transparent>(cols, rows, x1, y1, width, block);
    case Transfer::Read: return transfer<Transfer::Read>(cols, rows, x1, y1, width, block);
    }
}

void put_in_page(int x1, int y1, int x2, int y2, const uint8_t *block, Transfer how) {
    Range cols = intersect({x1, x2}, {0, screen.screen_width});
    Range rows = intersect({y1, y2}, {0, screen.screen_height});
    transfer_as(how, cols, rows, x1, y1, int64_t(x2) - x1, const_cast<uint8_t *>(block));
}

void put_in_viewport(int x1, int y1, int x2, int y2, const uint8_t *block, Transfer how) {
    int64_t left = int64_t(screen.viewport_left) + x1, right = int64_t(screen.viewport_left) + x2;
    int64_t top = int64_t(screen.viewport_top) + y1, bottom = int64_t(screen.viewport_top) + y2;
    // The viewport's corners are inclusive, but a block that starts on its
    // last column or row is not drawn at all; callers rely on that to stop
    // a string at the right edge.
    if (left >= screen.viewport_right || top >= screen.viewport_bottom) return;
    Range cols = intersect({left, right}, viewport_columns());
    Range rows = intersect({top, bottom}, viewport_rows());
    transfer_as(how, cols, rows, left, top, right - left, const_cast<uint8_t *>(block));
}

}  // namespace

void put_block_opaque(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_in_page(x1, y1, x2, y2, block, Transfer::Opaque);
}

void put_block_transparent(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_in_page(x1, y1, x2, y2, block, Transfer::Transparent);
}

void put_block_in_viewport_opaque(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_in_viewport(x1, y1, x2, y2, block, Transfer::Opaque);
}

void put_block_in_viewport_transparent(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_in_viewport(x1, y1, x2, y2, block, Transfer::Transparent);
}

void install_backends(bool transparent) {
    screen.screen_put = transparent ? put_block_transparent : put_block_opaque;
    screen.viewport_put = transparent ? put_block_in_viewport_transparent : put_block_in_viewport_opaque;
}

// ---- Glyph puts -------------------------------------------------------------

void expand_glyph_reference(const uint8_t *bits, int row_bytes, int pixels, int rows,
                            uint8_t fg, uint8_t *out, int stride) {
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < row_bytes; ++k) {
            uint8_t b = bits[r * row_bytes + k];
            if (b == 0) continue;
            for (int i = 0; i < 8 && 8 * k + i < pixels; ++i)
                if (b & (0x80 >> i)) out[r * stride + 8 * k + i] = fg;
        }
}

namespace {

// ---- The cell writer: a glyph straight into the frame buffer, in one pass.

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
// background: an opaque cell is then one load and one store per eight
// pixels. Built again only when the colours change, which the text calls
// do at most once a string.
struct ColourRows {
    uint8_t ink = 0, paper = 0;
    bool built = false;
    uint64_t of[256];
};
ColourRows colour_rows;

const uint64_t *rows_in(uint8_t ink, uint8_t paper) {
    ColourRows &t = colour_rows;
    if (!t.built || t.ink != ink || t.paper != paper) {
        const uint64_t i = repeat(ink), p = repeat(paper);
        for (int b = 0; b < 256; ++b) t.of[b] = p ^ ((p ^ i) & spread.mask[b]);
        t.ink = ink, t.paper = paper, t.built = true;
    }
    return t.of;
}

// How a cell's bytes reach the page, by slot and colours:
//   Opaque   every pixel, ink or background (the opaque pair);
//   InkOnly  the ink, nothing else (the transparent pair with a background
//            of 0 and ink that is not: transparent text);
//   Masked   the transparent pair otherwise: whichever of ink and
//            background is not 0.
enum class Write { Opaque, InkOnly, Masked };

struct Pens {
    const uint64_t *rows;        // ColourRows::of for the colours
    uint64_t ink;                // fg_colour in every byte
    uint64_t ink_drawn, paper_drawn;  // all ones where the transparent pair writes them
};

// N pixels (8 or 4) of glyph byte b into dst.
template <Write How, int N>
inline void put_group(uint8_t *dst, uint8_t b, const Pens &p) {
    if (How == Write::Opaque) {
        std::memcpy(dst, &p.rows[b], N);
        return;
    }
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
// Sixteen pixels of two glyph bytes in one vector: one store instead of two.
inline __m128i pair(const uint64_t *table, uint8_t b0, uint8_t b1) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(&table[b0])),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&table[b1])));
}

inline void put_pair_opaque(uint8_t *dst, uint8_t b0, uint8_t b1, const uint64_t *rows) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), pair(rows, b0, b1));
}

inline void put_pair_ink(uint8_t *dst, uint8_t b0, uint8_t b1, __m128i ink) {
    const __m128i m = pair(spread.mask, b0, b1);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_or_si128(_mm_andnot_si128(m, d), _mm_and_si128(m, ink)));
}
#endif

// One row: Whole bytes of eight pixels, then the high half of one more when
// Half (the 12-pixel rows).
template <Write How, int Whole, bool Half>
inline void put_row(uint8_t *row, const uint8_t *bits, const Pens &p) {
    int k = 0;
#if defined(__SSE2__)
    if (How == Write::Opaque)
        for (; k + 2 <= Whole; k += 2) put_pair_opaque(row + 8 * k, bits[k], bits[k + 1], p.rows);
    if (How == Write::InkOnly) {
        const __m128i ink = _mm_set1_epi64x(int64_t(p.ink));
        for (; k + 2 <= Whole; k += 2) put_pair_ink(row + 8 * k, bits[k], bits[k + 1], ink);
    }
#endif
    for (; k < Whole; ++k) put_group<How, 8>(row + 8 * k, bits[k], p);
    if (Half) put_group<How, 4>(row + 8 * Whole, uint8_t(bits[Whole] & 0xF0), p);
}

// One instance per cell width; Rows, when not 0, fixes the row count too,
// so that the plain cells' rows are written without a loop.
template <Write How, int Whole, bool Half, int Rows>
void put_rows(uint8_t *row, int64_t stride, const uint8_t *bits, int rows, const Pens &p) {
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0);
    if (Rows) rows = Rows;
    for (int r = 0; r < rows; ++r, row += stride, bits += ROW_BYTES) put_row<How, Whole, Half>(row, bits, p);
}

// The first byte of a cell that the slot would draw whole, or nullptr.
// Whole means: inside the page (page slots) or inside the viewport by its
// rules (viewport slots, including that a block starting on its last column
// or row is not drawn), and every byte of every row inside the mapping.
template <bool Viewport>
inline uint8_t *whole_cell(int x, int y, int width, int rows) {
    int64_t left = x, top = y;
    if (!Viewport) {
        if (left < 0 || top < 0 || left + width > screen.screen_width || top + rows > screen.screen_height)
            return nullptr;
    } else {
        left += screen.viewport_left, top += screen.viewport_top;
        if (left >= screen.viewport_right || top >= screen.viewport_bottom || left < screen.viewport_left ||
            top < screen.viewport_top || left + width > int64_t(screen.viewport_right) + 1 ||
            top + rows > int64_t(screen.viewport_bottom) + 1)
            return nullptr;
    }
    // With rows going down the buffer, the cell's bytes all lie between its
    // first byte and the end of its last row.
    if (screen.line_stride <= 0) return nullptr;
    const int64_t first = page_offset(left, top), end = page_offset(left + width, top + rows - 1);
    const Span span = mapped_span(first, end - first);
    if (span.begin != first || span.end != end) return nullptr;
    return screen.frame_buffer + first;
}

// The fast path of the glyph puts, one instance per cell layout: 8 * Whole
// pixels a row (+ 4 when Half) in Whole (+ 1) bytes. It writes the
// reference's pixels straight into the frame buffer, in one pass, without
// the pixel block. Its preconditions, checked here; when one fails it draws
// nothing and returns false, and the caller takes the reference:
//   - the cell fits the pixel block, as the reference requires;
//   - the slot is one of the four backends of this file (a caller's slot
//     always gets the block);
//   - the slot would draw the cell whole (whole_cell): nothing to clip.
// Then the pixels are the reference's: ink in fg_colour, the rest in the
// background the block would be filled with, and for the transparent pair
// every 0 byte, ink or background, left unwritten.
//
// The pixel block is not filled on this path: it keeps the last block that
// went to a slot. Nothing outside this file reads it; a caller's slot, the
// only other reader, always takes the reference.
template <int Whole, bool Half>
bool put_whole(PutBlock slot, int x, int y, int rows, const uint8_t *bits) {
    constexpr int WIDTH = 8 * Whole + (Half ? 4 : 0);
    if (rows <= 0 || rows > PIXEL_BLOCK_SIZE / WIDTH) return false;
    uint8_t *cell;
    bool transparent = false;
    if (slot == put_block_opaque || (transparent = slot == put_block_transparent))
        cell = whole_cell<false>(x, y, WIDTH, rows);
    else if (slot == put_block_in_viewport_opaque || (transparent = slot == put_block_in_viewport_transparent))
        cell = whole_cell<true>(x, y, WIDTH, rows);
    else
        return false;
    if (!cell) return false;

    const uint8_t paper = uint8_t(screen.transparent_mode ? 0 : screen.bg_colour);
    const uint8_t ink = uint8_t(screen.fg_colour);
    const int64_t stride = screen.line_stride;
    // The plain cells (16 and 24 rows) get their own instances, without a loop count.
    auto put = [&]<Write How>(const Pens &p) {
        if (rows == 16)
            put_rows<How, Whole, Half, 16>(cell, stride, bits, rows, p);
        else if (rows == 24)
            put_rows<How, Whole, Half, 24>(cell, stride, bits, rows, p);
        else
            put_rows<How, Whole, Half, 0>(cell, stride, bits, rows, p);
    };
    if (!transparent)
        put.template operator()<Write::Opaque>({rows_in(ink, paper), 0, 0, 0});
    else if (paper == 0 && ink != 0)
        put.template operator()<Write::InkOnly>({nullptr, repeat(ink), 0, 0});
    else if (paper != 0)  // with ink and background both 0 nothing is drawn
        put.template operator()<Write::Masked>({rows_in(ink, paper), 0, ink ? ~0ull : 0, ~0ull});
    return true;
}

// The reference glyph put, the pipeline as written: fill `fill` bytes (at
// least the cell's) of the pixel block with the background, expand the ink
// a pixel at a time, hand the block to the slot, which clips and copies it.
// Kept out of line, so that the fast path's callers stay small.
[[gnu::noinline]] void put_reference(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits, int row_bytes,
                   int pixels, int fill) {
    if (width <= 0 || rows <= 0 || int64_t(width) * rows > PIXEL_BLOCK_SIZE) return;
    const uint8_t paper = uint8_t(screen.transparent_mode ? 0 : screen.bg_colour);
    fill = std::min(std::max(fill, width * rows), PIXEL_BLOCK_SIZE);
    std::memset(pixel_block, paper, size_t(fill));
    expand_glyph_reference(bits, row_bytes, std::min(pixels, width), rows, uint8_t(screen.fg_colour),
                           pixel_block, width);
    if (slot) slot(x, y, int(int64_t(x) + width), int(int64_t(y) + rows), pixel_block);
}

// A bitmap of `width` pixels a row in (width + 7) / 8 bytes: every cell the
// renderers draw, plain or enlarged, has an instance.
bool put_whole_bits(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits) {
    switch (width) {
    case 8: return put_whole<1, false>(slot, x, y, rows, bits);
    case 12: return put_whole<1, true>(slot, x, y, rows, bits);
    case 16: return put_whole<2, false>(slot, x, y, rows, bits);
    case 24: return put_whole<3, false>(slot, x, y, rows, bits);
    case 32: return put_whole<4, false>(slot, x, y, rows, bits);
    case 48: return put_whole<6, false>(slot, x, y, rows, bits);
    default: return false;
    }
}

// put_glyph16 clears a 16 x 48 block whatever its row count, which is what
// the tallest (doubled 24-size half-width) glyph needs.
constexpr int GLYPH16_FILL = 16 * 48;

void put_bits(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits) {
    if (!put_whole_bits(slot, x, y, width, rows, bits))
        put_reference(slot, x, y, width, rows, bits, (width + 7) / 8, width, 0);
}

void put_16(PutBlock slot, int x, int y, int rows, const uint8_t *bits) {
    if (!put_whole<2, false>(slot, x, y, rows, bits)) put_reference(slot, x, y, 16, rows, bits, 2, 16, GLYPH16_FILL);
}

// put_glyph12's rows are 2 bytes whatever its width; only 12 has an instance.
void put_12(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits) {
    if (width != 12 || !put_whole<1, true>(slot, x, y, rows, bits))
        put_reference(slot, x, y, width, rows, bits, 2, 12, 0);
}

}  // namespace

void put_glyph_bits(int x, int y, int width, int rows, const uint8_t *bits) {
    put_bits(screen.screen_put, x, y, width, rows, bits);
}
void put_glyph_bits_in_viewport(int x, int y, int width, int rows, const uint8_t *bits) {
    put_bits(screen.viewport_put, x, y, width, rows, bits);
}
void put_glyph16(int x, int y, int rows, const uint8_t *bits) { put_16(screen.screen_put, x, y, rows, bits); }
void put_glyph16_in_viewport(int x, int y, int rows, const uint8_t *bits) {
    put_16(screen.viewport_put, x, y, rows, bits);
}
void put_glyph12(int x, int y, int width, int rows, const uint8_t *bits) {
    put_12(screen.screen_put, x, y, width, rows, bits);
}
void put_glyph12_in_viewport(int x, int y, int width, int rows, const uint8_t *bits) {
    put_12(screen.viewport_put, x, y, width, rows, bits);
}

// ---- Saved areas ------------------------------------------------------------

namespace {

struct SavedArea {
    int x1, y1, x2, y2;
    uint8_t *pixels;
};

struct SaveStack {
    SavedArea entries[SAVE_STACK_DEPTH];
    int depth;
};

SaveStack saved;

}  // namespace

}  // namespace hgl

using namespace hgl;

void hg_set_transparent(int flag) {
    install_backends(flag != 0);
    screen.transparent_mode = flag;
}

void hg_get_block(int x1, int y1, int x2, int y2, unsigned char *buffer) {
    put_in_page(x1, y1, x2, y2, buffer, Transfer::Read);
}

int hg_block_size(int x1, int y1, int x2, int y2) {
    // Saturated rather than wrapped: a caller that allocates the answer
    // must never get fewer bytes than the block it then reads.
    int64_t w = int64_t(x2) - x1 + 1, h = int64_t(y2) - y1 + 1, size;
    if (__builtin_mul_overflow(w, h, &size)) size = (w < 0) == (h < 0) ? INT64_MAX : INT64_MIN;
    return int(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
}

int hg_save_area(int x, int y, int width, int height) {
    if (saved.depth == SAVE_STACK_DEPTH) return -1;
    // Sized in 64 bits: an area too large for an int gets no block rather
    // than a wrapped size.
    int64_t size = (int64_t(width) + 1) * (int64_t(height) + 1);
    if (size < 0 || size > INT32_MAX) return -1;
    auto *pixels = static_cast<uint8_t *>(std::malloc(size_t(size ? size : 1)));
    if (!pixels) return -1;
    int x2 = int(std::clamp<int64_t>(int64_t(x) + width, INT32_MIN, INT32_MAX));
    int y2 = int(std::clamp<int64_t>(int64_t(y) + height, INT32_MIN, INT32_MAX));
    saved.entries[saved.depth] = {x, y, x2, y2, pixels};
    hg_get_block(x, y, x2, y2, pixels);
    ++saved.depth;
    return 0;
}

int hg_restore_area(void) {
    if (saved.depth == 0) return -1;
    SavedArea &top = saved.entries[--saved.depth];
    if (screen.screen_put) screen.screen_put(top.x1, top.y1, top.x2, top.y2, top.pixels);
    std::free(top.pixels);
    top.pixels = nullptr;
    return 0;
}
