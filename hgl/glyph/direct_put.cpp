#include "hgl/glyph/direct_put.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hgl/core/context.h"
#include "hgl/video/backends.h"
#include "hgl/video/mapping.h"

namespace hgl {

bool direct_puts = true;

namespace {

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
    uint64_t ink, paper;            // fg_colour and the glyph put's background, in every byte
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
inline void put_rows(uint8_t *row, int64_t stride, const uint8_t *bits, int row_bytes, int rows, Colours c) {
#if defined(__SSE2__)
    const Colours16 c16(c);
    constexpr int PAIRS = Whole / 2;
#else
    constexpr int PAIRS = 0;
#endif
    for (int r = 0; r < rows; ++r, row += stride, bits += row_bytes) {
#if defined(__SSE2__)
        for (int k = 0; k < PAIRS; ++k) put_group16<Transparent>(row + 16 * k, bits[2 * k], bits[2 * k + 1], c16);
#endif
        for (int k = 2 * PAIRS; k < Whole; ++k) put_group<8, Transparent>(row + 8 * k, bits[k], c);
        if (Half) put_group<4, Transparent>(row + 8 * Whole, uint8_t(bits[Whole] & 0xF0), c);
    }
}

template <bool Transparent>
bool put_cell(int width, uint8_t *row, int64_t stride, const uint8_t *bits, int row_bytes, int rows, Colours c) {
    switch (width) {
    case 8: put_rows<1, false, Transparent>(row, stride, bits, row_bytes, rows, c); return true;
    case 12: put_rows<1, true, Transparent>(row, stride, bits, row_bytes, rows, c); return true;
    case 16: put_rows<2, false, Transparent>(row, stride, bits, row_bytes, rows, c); return true;
    case 24: put_rows<3, false, Transparent>(row, stride, bits, row_bytes, rows, c); return true;
    case 32: put_rows<4, false, Transparent>(row, stride, bits, row_bytes, rows, c); return true;
    case 48: put_rows<6, false, Transparent>(row, stride, bits, row_bytes, rows, c); return true;
    default: return false;
    }
}

constexpr bool known_width(int width) {
    return width == 8 || width == 12 || width == 16 || width == 24 || width == 32 || width == 48;
}

}  // namespace

bool put_glyph_direct(int x, int y, int width, int rows, int row_bytes, const uint8_t *bits) {
    if (!direct_puts) return false;
    const bool transparent = screen.screen_put == put_block_transparent;
    if (!transparent && screen.screen_put != put_block_opaque) return false;
    if (!known_width(width) || rows <= 0 || rows > 48 || row_bytes < (width + 7) / 8) return false;
    if (x < 0 || y < 0 || int64_t(x) + width > screen.screen_width || int64_t(y) + rows > screen.screen_height)
        return false;
    if (!screen.frame_buffer || screen.line_stride <= 0) return false;
    const int64_t first = page_offset(x, y);
    if (first < 0 || page_offset(x, int64_t(y) + rows - 1) + width > int64_t(screen.frame_buffer_size))
        return false;

    const uint8_t fg = uint8_t(screen.fg_colour);
    const uint8_t paper = uint8_t(screen.transparent_mode ? 0 : screen.bg_colour);
    const Colours c{repeat(fg), repeat(paper), fg ? ~0ull : 0, paper ? ~0ull : 0};
    uint8_t *row = screen.frame_buffer + first;
    return transparent ? put_cell<true>(width, row, screen.line_stride, bits, row_bytes, rows, c)
                       : put_cell<false>(width, row, screen.line_stride, bits, row_bytes, rows, c);
}

}  // namespace hgl
