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

namespace hgl {

uint8_t pixel_block[PIXEL_BLOCK_SIZE];

namespace {

// A half-open range of page columns or rows.
struct Range {
    int64_t lo, hi;
    bool empty() const { return lo >= hi; }
};

// The one clip of this file: both ranges half-open, result possibly empty.
constexpr Range intersect(Range a, Range b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

enum class Transfer { Opaque, Transparent, Read };

// Moves the visible part (cols x rows, page coordinates) of the block whose
// top-left pixel sits at page (x1, y1) and whose rows are `width` bytes.
void transfer(Range cols, Range rows, int64_t x1, int64_t y1, int64_t width, uint8_t *block,
              Transfer how) {
    if (cols.empty() || rows.empty()) return;
    for (int64_t r = rows.lo; r < rows.hi; ++r) {
        int64_t offset = page_offset(cols.lo, r);
        Span span = mapped_span(offset, cols.hi - cols.lo);
        if (span.empty()) continue;
        uint8_t *src = block + (r - y1) * width + (cols.lo - x1) + (span.begin - offset);
        uint8_t *dst = screen.frame_buffer + span.begin;
        size_t n = size_t(span.size());
        switch (how) {
        case Transfer::Opaque:
            std::memcpy(dst, src, n);
            break;
        case Transfer::Transparent:
            for (size_t i = 0; i < n; ++i)
                if (src[i]) dst[i] = src[i];
            break;
        case Transfer::Read:
            std::memcpy(src, dst, n);
            break;
        }
    }
}

void put_in_page(int x1, int y1, int x2, int y2, const uint8_t *block, Transfer how) {
    Range cols = intersect({x1, x2}, {0, screen.screen_width});
    Range rows = intersect({y1, y2}, {0, screen.screen_height});
    transfer(cols, rows, x1, y1, int64_t(x2) - x1, const_cast<uint8_t *>(block), how);
}

void put_in_viewport(int x1, int y1, int x2, int y2, const uint8_t *block, Transfer how) {
    int64_t left = int64_t(screen.viewport_left) + x1, right = int64_t(screen.viewport_left) + x2;
    int64_t top = int64_t(screen.viewport_top) + y1, bottom = int64_t(screen.viewport_top) + y2;
    // The viewport's corners are inclusive, but a block that starts on its
    // last column or row is not drawn at all; callers rely on that to stop
    // a string at the right edge.
    if (left >= screen.viewport_right || top >= screen.viewport_bottom) return;
    Range cols = intersect({left, right}, {screen.viewport_left, int64_t(screen.viewport_right) + 1});
    Range rows = intersect({top, bottom}, {screen.viewport_top, int64_t(screen.viewport_bottom) + 1});
    transfer(cols, rows, left, top, right - left, const_cast<uint8_t *>(block), how);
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

// Passed by value: the frame buffer's bytes may alias anything, so colours
// read through a reference would be read again after every store.
struct Colours {
    uint64_t ink, paper;              // fg_colour and the background, in every byte
    uint64_t ink_drawn, paper_drawn;  // all ones where the transparent backend writes them (not 0)
};

// N pixels (8 or 4) from the high bits of b into dst.
template <int N, bool Transparent>
inline void put_group(uint8_t *dst, uint8_t b, Colours c) {
    const uint64_t m = spread.mask[b];
    const uint64_t v = c.paper ^ ((c.paper ^ c.ink) & m);
    if (!Transparent) {
        std::memcpy(dst, &v, N);
        return;
    }
    // A byte without ink on a background that is not drawn leaves the page
    // alone: in transparent text that is most of every glyph.
    if (!b && !c.paper_drawn) return;
    const uint64_t w = (m & c.ink_drawn) | (~m & c.paper_drawn);
    uint64_t d = 0;
    std::memcpy(&d, dst, N);
    d = (d & ~w) | (v & w);
    std::memcpy(dst, &d, N);
}

#if defined(__SSE2__)
// Sixteen pixels from two bytes in one vector: each byte repeated eight
// times, then each lane compared with its own bit.
struct Colours16 {
    __m128i ink, paper, ink_drawn, paper_drawn;
    explicit Colours16(const Colours &c)
        : ink(_mm_set1_epi64x(int64_t(c.ink))), paper(_mm_set1_epi64x(int64_t(c.paper))),
          ink_drawn(_mm_set1_epi64x(int64_t(c.ink_drawn))), paper_drawn(_mm_set1_epi64x(int64_t(c.paper_drawn))) {}
};

template <bool Transparent>
inline void put_group16(uint8_t *dst, uint8_t b0, uint8_t b1, const Colours16 &c) {
    if (Transparent && !(b0 | b1) && !_mm_movemask_epi8(c.paper_drawn)) return;
    const __m128i bit = _mm_setr_epi8(char(0x80), 0x40, 0x20, 0x10, 8, 4, 2, 1, char(0x80), 0x40, 0x20, 0x10, 8, 4, 2, 1);
    __m128i x = _mm_cvtsi32_si128(b0 | b1 << 8);
    x = _mm_unpacklo_epi8(x, x);
    x = _mm_unpacklo_epi16(x, x);
    x = _mm_unpacklo_epi32(x, x);
    const __m128i m = _mm_cmpeq_epi8(_mm_and_si128(x, bit), bit);
    const __m128i v = _mm_xor_si128(c.paper, _mm_and_si128(_mm_xor_si128(c.paper, c.ink), m));
    if (!Transparent) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), v);
        return;
    }
    const __m128i w = _mm_or_si128(_mm_and_si128(m, c.ink_drawn), _mm_andnot_si128(m, c.paper_drawn));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_or_si128(_mm_andnot_si128(w, d), _mm_and_si128(v, w)));
}
#endif

// One instance per cell width: Whole bytes of eight pixels a row, then the
// high half of one more when Half (the 12-pixel rows). Pairs of bytes go
// sixteen pixels at a time where the machine has vectors.
template <int Whole, bool Half, bool Transparent>
void put_rows(uint8_t *row, int64_t stride, const uint8_t *bits, int rows, Colours c) {
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0);
#if defined(__SSE2__)
    const Colours16 c16(c);
    constexpr int PAIRS = Whole / 2;
#else
    constexpr int PAIRS = 0;
#endif
    for (int r = 0; r < rows; ++r, row += stride, bits += ROW_BYTES) {
#if defined(__SSE2__)
        for (int k = 0; k < PAIRS; ++k) put_group16<Transparent>(row + 16 * k, bits[2 * k], bits[2 * k + 1], c16);
#endif
        for (int k = 2 * PAIRS; k < Whole; ++k) put_group<8, Transparent>(row + 8 * k, bits[k], c);
        if (Half) put_group<4, Transparent>(row + 8 * Whole, uint8_t(bits[Whole] & 0xF0), c);
    }
}

template <bool Transparent>
void put_cell(int width, uint8_t *row, int64_t stride, const uint8_t *bits, int rows, Colours c) {
    switch (width) {
    case 8: return put_rows<1, false, Transparent>(row, stride, bits, rows, c);
    case 12: return put_rows<1, true, Transparent>(row, stride, bits, rows, c);
    case 16: return put_rows<2, false, Transparent>(row, stride, bits, rows, c);
    case 24: return put_rows<3, false, Transparent>(row, stride, bits, rows, c);
    case 32: return put_rows<4, false, Transparent>(row, stride, bits, rows, c);
    case 48: return put_rows<6, false, Transparent>(row, stride, bits, rows, c);
    }
}

// The cell widths the writer has an instance for: every cell the renderers
// draw, plain or enlarged, with the row layout the writer assumes.
constexpr bool writer_has(int width, int row_bytes, int pixels) {
    return pixels == width && row_bytes == (width + 7) / 8 &&
           (width == 8 || width == 12 || width == 16 || width == 24 || width == 32 || width == 48);
}

// The first byte of a cell that the slot would draw whole, or nullptr.
// Whole means: inside the page (page slots) or inside the viewport by its
// rules (viewport slots, including that a block starting on its last column
// or row is not drawn), and every byte of every row inside the mapping.
uint8_t *whole_cell(bool viewport, int x, int y, int width, int rows) {
    int64_t left = x, top = y;
    if (!viewport) {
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

// The glyph put. The reference is the pipeline as written: fill the pixel
// block with the background, expand the ink a pixel at a time, hand the
// block to the slot, which clips and copies it.
//
// The fast path writes the same pixels straight into the frame buffer, in
// one pass, without the pixel block. Its preconditions:
//   - the slot is one of the four backends of this file (a caller's slot
//     always gets the block);
//   - the writer has an instance for the cell (writer_has);
//   - the slot would draw the cell whole (whole_cell): nothing to clip.
// Then the pixels are the reference's: ink in fg_colour, the rest in the
// background the block would be filled with, and for the transparent pair
// every 0 byte, ink or background, left unwritten. Every other put takes
// the reference.
//
// On the fast path the pixel block is not filled: it keeps the last block
// that went to a slot. Nothing outside this file reads it; a caller's slot,
// the only other reader, always takes the reference.
void put_glyph(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits,
               int row_bytes, int pixels, int fill) {
    if (width <= 0 || rows <= 0 || int64_t(width) * rows > PIXEL_BLOCK_SIZE) return;
    const uint8_t paper = uint8_t(screen.transparent_mode ? 0 : screen.bg_colour);
    const uint8_t ink = uint8_t(screen.fg_colour);
    pixels = std::min(pixels, width);

    const bool page = slot == put_block_opaque || slot == put_block_transparent;
    const bool viewport = slot == put_block_in_viewport_opaque || slot == put_block_in_viewport_transparent;
    if ((page || viewport) && writer_has(width, row_bytes, pixels))
        if (uint8_t *cell = whole_cell(viewport, x, y, width, rows)) {
            const Colours c{repeat(ink), repeat(paper), ink ? ~0ull : 0, paper ? ~0ull : 0};
            if (slot == put_block_transparent || slot == put_block_in_viewport_transparent)
                put_cell<true>(width, cell, screen.line_stride, bits, rows, c);
            else
                put_cell<false>(width, cell, screen.line_stride, bits, rows, c);
            return;
        }

    fill = std::min(std::max(fill, width * rows), PIXEL_BLOCK_SIZE);
    std::memset(pixel_block, paper, size_t(fill));
    expand_glyph_reference(bits, row_bytes, pixels, rows, ink, pixel_block, width);
    if (slot) slot(x, y, int(int64_t(x) + width), int(int64_t(y) + rows), pixel_block);
}

// put_glyph16 clears a 16 x 48 block whatever its row count, which is what
// the tallest (doubled 24-size half-width) glyph needs.
constexpr int GLYPH16_FILL = 16 * 48;

}  // namespace

void put_glyph_bits(int x, int y, int width, int rows, const uint8_t *bits) {
    put_glyph(screen.screen_put, x, y, width, rows, bits, (width + 7) / 8, width, 0);
}

void put_glyph_bits_in_viewport(int x, int y, int width, int rows, const uint8_t *bits) {
    put_glyph(screen.viewport_put, x, y, width, rows, bits, (width + 7) / 8, width, 0);
}

void put_glyph16(int x, int y, int rows, const uint8_t *bits) {
    put_glyph(screen.screen_put, x, y, 16, rows, bits, 2, 16, GLYPH16_FILL);
}

void put_glyph16_in_viewport(int x, int y, int rows, const uint8_t *bits) {
    put_glyph(screen.viewport_put, x, y, 16, rows, bits, 2, 16, GLYPH16_FILL);
}

void put_glyph12(int x, int y, int width, int rows, const uint8_t *bits) {
    put_glyph(screen.screen_put, x, y, width, rows, bits, 2, 12, 0);
}

void put_glyph12_in_viewport(int x, int y, int width, int rows, const uint8_t *bits) {
    put_glyph(screen.viewport_put, x, y, width, rows, bits, 2, 12, 0);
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
    int64_t size = (int64_t(x2) - x1 + 1) * (int64_t(y2) - y1 + 1);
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
