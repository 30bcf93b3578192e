// Glyph puts: a 1-bit glyph expanded in the current colours, ink in the
// foreground colour and the rest in the background (0 in transparent
// mode), then clipped and copied as its block slot would.
//
// Calltree:
//   put_glyph_bits | put_glyph16 | put_glyph12 (and _in_viewport), backends.h
//   put_glyph_run (and _in_viewport), backends.h
//   -> screen_glyph_run | viewport_glyph_run
//      the library's slots: put_run
//        -> band_of: the columns where whole cells are visible and mapped
//        -> a cell inside them: straight into the frame, as put_cell does
//        -> any other cell: the glyph slot of the backend (put_glyph)
//      put_glyph_run_each(_in_viewport): screen_glyph | viewport_glyph per cell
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
// The wider lanes are chosen when the program starts, so that one build
// runs on every x86-64 processor.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HGL_WIDE_LANES 1
#include <immintrin.h>
#endif

#include "hgl/core/context.h"
#include "hgl/video/backends.h"
#include "hgl/video/mapping.h"

namespace hgl {

uint8_t pixel_block[PIXEL_BLOCK_SIZE];

#if HGL_WIDE_LANES
GlyphLanes glyph_lanes = [] {
    __builtin_cpu_init();  // this may run before the library's own start-up code
    if (!__builtin_cpu_supports("avx2")) return GlyphLanes::Narrow;
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") ? GlyphLanes::MaskedStores
                                                                                    : GlyphLanes::Wide;
}();
#else
GlyphLanes glyph_lanes = GlyphLanes::Narrow;
#endif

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

#if defined(__SSE2__)
// The plain cells' rows without a table: sixteen glyph bytes are loaded at
// once and each is spread over eight byte lanes by unpacking, then every
// lane keeps its own bit (0x80 in the first lane of a byte, 0x01 in the
// last) as a mask, two glyph bytes a vector. Against the table's load per
// glyph byte this leaves one load per sixteen, and loads are what bound
// the table's put.
struct Lanes {
    __m128i paper, diff;             // the background, and background ^ ink, in every lane
    __m128i ink_drawn, paper_drawn;  // all ones where the transparent backend writes them
};

// The sixteen lanes at dst, or as a low half of eight at dst and a high
// half of Second bytes (8 or 4) at second.
template <int Second>
[[gnu::always_inline]] inline __m128i load_lanes(const uint8_t *dst, const uint8_t *second) {
    if constexpr (Second == 0) return _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst));
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(dst));
    if constexpr (Second == 8)
        return _mm_unpacklo_epi64(low, _mm_loadl_epi64(reinterpret_cast<const __m128i *>(second)));
    int32_t v;
    std::memcpy(&v, second, 4);
    return _mm_unpacklo_epi64(low, _mm_cvtsi32_si128(v));
}

template <int Second>
[[gnu::always_inline]] inline void store_lanes(uint8_t *dst, uint8_t *second, __m128i v) {
    if constexpr (Second == 0) return _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), v);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), v);
    if constexpr (Second == 8) return _mm_storeh_pd(reinterpret_cast<double *>(second), _mm_castsi128_pd(v));
    const int32_t w = _mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v));
    std::memcpy(second, &w, 4);
}

// The pixels of mask m (0xFF for ink) as put_group writes them; with
// Coloured, m already holds the opaque pixels.
template <Write How, int Second, bool Coloured = false>
[[gnu::always_inline]] inline void put_lanes(uint8_t *dst, uint8_t *second, __m128i m, const Lanes &l) {
    const __m128i colour = Coloured ? m : _mm_xor_si128(l.paper, _mm_and_si128(m, l.diff));
    if constexpr (How == Write::Opaque) {
        store_lanes<Second>(dst, second, colour);
    } else {
        const __m128i w = How == Write::InkOnly ? m
                                                : _mm_or_si128(_mm_and_si128(m, l.ink_drawn),
                                                               _mm_andnot_si128(m, l.paper_drawn));
        const __m128i d = load_lanes<Second>(dst, second);
        store_lanes<Second>(dst, second, _mm_or_si128(_mm_andnot_si128(w, d), _mm_and_si128(w, colour)));
    }
}

// The lanes of glyph bytes j and j + 1 (j even) of a cell, the first byte's
// eight pixels in the low half, into the cell's rows at row.
template <Write How, int ROW_BYTES, bool Half, bool Coloured = false>
[[gnu::always_inline]] inline void put_pair(uint8_t *row, int64_t stride, int j, __m128i m, const Lanes &l) {
    uint8_t *dst = row + (j / ROW_BYTES) * stride + 8 * (j % ROW_BYTES);
    if (Half)  // one 12-pixel row: eight pixels, then four
        put_lanes<How, 4, Coloured>(dst, dst + 8, m, l);
    else if (j % ROW_BYTES + 1 < ROW_BYTES)  // side by side in one row
        put_lanes<How, 0, Coloured>(dst, dst, m, l);
    else  // the last byte of a row and the first of the next
        put_lanes<How, 8, Coloured>(dst, dst + stride - 8 * (ROW_BYTES - 1), m, l);
}

inline Lanes lanes_of(const uint64_t *table, uint64_t ink) {
    const __m128i paper = _mm_set1_epi64x(int64_t(table[0]));
    return {paper, _mm_xor_si128(paper, _mm_set1_epi64x(int64_t(table[0xFF]))), _mm_set1_epi64x(ink ? -1 : 0),
            _mm_set1_epi8(-1)};
}

template <Write How, int Whole, bool Half, int Rows>
[[gnu::always_inline]] inline void put_rows_in_lanes(uint8_t *row, int64_t stride, const uint8_t *bits,
                                                     const uint64_t *table, uint64_t ink) {
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0), BYTES = Rows * ROW_BYTES;
    const Lanes l = lanes_of(table, ink);
    const __m128i bit = _mm_set_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    // Glyph bytes j and j + 1 (j even), spread in v: the first into the low
    // eight lanes, the second into the high eight.
    auto put_pair = [&](int j, __m128i v) __attribute__((always_inline)) {
        if (j >= BYTES) return;
        const __m128i m = _mm_cmpeq_epi8(_mm_and_si128(v, bit), bit);
        hgl::put_pair<How, ROW_BYTES, Half>(row, stride, j, m, l);
    };
#pragma GCC unroll 5
    for (int at = 0; at < BYTES; at += 16) {
        const __m128i v = at + 16 <= BYTES ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(bits + at))
                                           : _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bits + at));
        const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
        const __m128i q0 = _mm_unpacklo_epi16(lo, lo), q1 = _mm_unpackhi_epi16(lo, lo);
        const __m128i q2 = _mm_unpacklo_epi16(hi, hi), q3 = _mm_unpackhi_epi16(hi, hi);
        put_pair(at, _mm_unpacklo_epi32(q0, q0));
        put_pair(at + 2, _mm_unpackhi_epi32(q0, q0));
        put_pair(at + 4, _mm_unpacklo_epi32(q1, q1));
        put_pair(at + 6, _mm_unpackhi_epi32(q1, q1));
        put_pair(at + 8, _mm_unpacklo_epi32(q2, q2));
        put_pair(at + 10, _mm_unpackhi_epi32(q2, q2));
        put_pair(at + 12, _mm_unpacklo_epi32(q3, q3));
        put_pair(at + 14, _mm_unpackhi_epi32(q3, q3));
    }
}

#if HGL_WIDE_LANES
// The opaque rows with AVX2: one byte shuffle spreads four glyph bytes over
// 32 lanes, where the narrower put spends seven unpacks on sixteen bytes,
// and one blend colours them. Each half of the lanes is then stored as the
// narrower put stores its pair of glyph bytes. The constants are made once
// a run (WideLanes), for every cell of it. (Transparent cells in these
// lanes measured slower than the table put, which skips the glyph bytes
// without ink; they take masked stores where there are any, below.)
struct WideLanes {
    Lanes l;
    __m256i bit, paper, ink;
    __m256i spread_of[4];  // byte 4q + k of sixteen into the k-th eight lanes
};

[[gnu::target("avx2")]] inline WideLanes wide_lanes_of(const uint64_t *table) {
    WideLanes w{lanes_of(table, 0),
                _mm256_set1_epi64x(0x0102040810204080),
                _mm256_set1_epi64x(int64_t(table[0])),
                _mm256_set1_epi64x(int64_t(table[0xFF])),
                {}};
    for (int q = 0; q < 4; ++q)
        w.spread_of[q] = _mm256_set_epi64x(0x0101010101010101 * (4 * q + 3), 0x0101010101010101 * (4 * q + 2),
                                           0x0101010101010101 * (4 * q + 1), 0x0101010101010101 * (4 * q));
    return w;
}

template <int Whole, bool Half, int Rows>
[[gnu::target("avx2"), gnu::always_inline]] inline void put_rows_in_wide_lanes(uint8_t *row, int64_t stride,
                                                                               const uint8_t *bits,
                                                                               const WideLanes &w) {
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0), BYTES = Rows * ROW_BYTES;
#pragma GCC unroll 5
    for (int at = 0; at < BYTES; at += 16) {
        const __m128i v = at + 16 <= BYTES ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(bits + at))
                                           : _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bits + at));
        const __m256i both = _mm256_broadcastsi128_si256(v);
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const int j = at + 4 * q;  // glyph bytes j, j + 1 in the low half, j + 2, j + 3 in the high
            if (j >= BYTES) break;
            const __m256i spread = _mm256_shuffle_epi8(both, w.spread_of[q]);
            const __m256i m = _mm256_cmpeq_epi8(_mm256_and_si256(spread, w.bit), w.bit);
            const __m256i colour = _mm256_blendv_epi8(w.paper, w.ink, m);
            put_pair<Write::Opaque, ROW_BYTES, Half, true>(row, stride, j, _mm256_castsi256_si128(colour),
                                                           w.l);
            put_pair<Write::Opaque, ROW_BYTES, Half, true>(row, stride, j + 2,
                                                           _mm256_extracti128_si256(colour, 1), w.l);
        }
    }
}

// One cell, with the constants made for it alone.
template <int Whole, bool Half, int Rows>
[[gnu::target("avx2")]] void put_cell_in_wide_lanes(uint8_t *row, int64_t stride, const uint8_t *bits,
                                                    const uint64_t *table) {
    put_rows_in_wide_lanes<Whole, Half, Rows>(row, stride, bits, wide_lanes_of(table));
}
#endif
#endif

#if HGL_WIDE_LANES
// Transparent cells with AVX-512: a store masked by the glyph's own bits
// writes the ink and leaves the frame's other bytes unread, where the table
// put reads and writes back eight bytes for every glyph byte with ink. A
// store masks byte i by bit i, so each glyph byte is first reversed (bit 7,
// the first pixel, to bit 0), by two nibble lookups for sixteen bytes at once.
template <Write How, int Whole, bool Half, int Rows>
[[gnu::target("avx512bw,avx512vl")]] void put_cell_with_masked_stores(uint8_t *row, int64_t stride,
                                                                      const uint8_t *bits,
                                                                      const uint64_t *table) {
    static_assert(How != Write::Opaque, "an opaque row is stored whole, by the lanes");
    constexpr int ROW_BYTES = Whole + (Half ? 1 : 0), BYTES = Rows * ROW_BYTES;
    constexpr int WIDTH = 8 * Whole + (Half ? 4 : 0);
    static_assert(WIDTH < 32, "a row is one masked store of at most 32 bytes");
    constexpr uint32_t ROW = (1u << WIDTH) - 1;
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i reversed = _mm_setr_epi8(0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15);
    // The reversed glyph, padded so that a row of three bytes is read as four.
    alignas(16) uint8_t ink_at[(BYTES + 15) / 16 * 16 + 16];
    for (int at = 0; at < BYTES; at += 16) {
        const __m128i v = at + 16 <= BYTES ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(bits + at))
                                           : _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bits + at));
        const __m128i lo = _mm_shuffle_epi8(reversed, _mm_and_si128(v, nibble));
        const __m128i hi = _mm_shuffle_epi8(reversed, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
        _mm_store_si128(reinterpret_cast<__m128i *>(ink_at + at), _mm_or_si128(_mm_slli_epi16(lo, 4), hi));
    }
    const __m256i ink = _mm256_set1_epi64x(int64_t(table[0xFF])),
                  paper = _mm256_set1_epi64x(int64_t(table[0]));
    const uint32_t ink_drawn = table[0xFF] ? ROW : 0;
#pragma GCC unroll 24
    for (int r = 0; r < Rows; ++r) {
        uint32_t k = 0;
        std::memcpy(&k, ink_at + r * ROW_BYTES, ROW_BYTES == 3 ? 4 : ROW_BYTES);
        k &= ROW;
        if (How == Write::InkOnly && !k) continue;  // a row without ink, as the table put skips it
        // The masked write: the background (never 0 there), and the ink unless it is 0.
        const uint32_t written = How == Write::InkOnly ? k : (k & ink_drawn) | (~k & ROW);
        uint8_t *dst = row + r * stride;
        if constexpr (WIDTH <= 16) {
            const __m128i lo_ink = _mm256_castsi256_si128(ink);
            const __m128i v = How == Write::InkOnly
                                  ? lo_ink
                                  : _mm_mask_blend_epi8(__mmask16(k), _mm256_castsi256_si128(paper), lo_ink);
            _mm_mask_storeu_epi8(dst, __mmask16(written), v);
        } else {
            const __m256i v = How == Write::InkOnly ? ink : _mm256_mask_blend_epi8(__mmask32(k), paper, ink);
            _mm256_mask_storeu_epi8(dst, __mmask32(written), v);
        }
    }
}
#endif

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
#if HGL_WIDE_LANES
    if constexpr (How != Write::Opaque && Rows > 0 && 8 * Whole + (Half ? 4 : 0) < 32)
        if (glyph_lanes == GlyphLanes::MaskedStores)
            return put_cell_with_masked_stores<How, Whole, Half, Rows>(row, stride, bits, table);
#endif
#if defined(__SSE2__)
    if constexpr (How == Write::Opaque && Rows > 0 && Rows * ROW_BYTES % 8 == 0) {
#if HGL_WIDE_LANES
        if (glyph_lanes != GlyphLanes::Narrow)
            return put_cell_in_wide_lanes<Whole, Half, Rows>(row, stride, bits, table);
#endif
        return put_rows_in_lanes<How, Whole, Half, Rows>(row, stride, bits, table, ink);
    }
#endif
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

// The cell layouts with an instance of their own: 8 * Whole pixels a row
// (+ 4 when Half) in Whole (+ 1) bytes.
enum class Cell { None, W8, W12, W16, W24, W32, W48 };

constexpr Cell cell_of(int width, GlyphRows layout) {
    switch (width) {
    case 8: return layout == GlyphRows::Packed ? Cell::W8 : Cell::None;
    case 12: return layout != GlyphRows::Sixteen ? Cell::W12 : Cell::None;
    case 16: return layout != GlyphRows::Twelve ? Cell::W16 : Cell::None;
    case 24: return layout == GlyphRows::Packed ? Cell::W24 : Cell::None;
    case 32: return layout == GlyphRows::Packed ? Cell::W32 : Cell::None;
    case 48: return layout == GlyphRows::Packed ? Cell::W48 : Cell::None;
    default: return Cell::None;
    }
}

// The glyph slots: a cell of a layout with an instance takes put_cell,
// any other the reference.
template <bool Viewport, bool Transparent>
void put_glyph(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    switch (cell_of(width, layout)) {
    case Cell::W8: return put_cell<Viewport, Transparent, 1, false>(x, y, rows, bits);
    case Cell::W12: return put_cell<Viewport, Transparent, 1, true>(x, y, rows, bits);
    case Cell::W16: return put_cell<Viewport, Transparent, 2, false>(x, y, rows, bits);
    case Cell::W24: return put_cell<Viewport, Transparent, 3, false>(x, y, rows, bits);
    case Cell::W32: return put_cell<Viewport, Transparent, 4, false>(x, y, rows, bits);
    case Cell::W48: return put_cell<Viewport, Transparent, 6, false>(x, y, rows, bits);
    case Cell::None: break;
    }
    reference(Viewport ? screen.viewport_put : screen.screen_put, x, y, width, rows, bits, layout);
}

// ---- Runs -------------------------------------------------------------------

// Where the cells of a run at row y, `rows` high, go straight into the
// frame: a cell at x (the caller's coordinates) of width w whose columns
// [x, x + w) lie inside [lo, hi) is wholly visible, every byte of its rows
// is mapped, and its top-left byte is frame-buffer offset first + x. Such a
// cell is exactly what put_cell writes straight, so the run can skip the
// clip and the mapping check for it; lo >= hi when no cell qualifies.
struct Band {
    int64_t lo = 0, hi = 0, first = 0;
};

template <bool Viewport>
Band band_of(int y, int rows) {
    const int64_t stride = screen.line_stride, size = mapped_size();
    // Rows going down the buffer, and cells no taller than every instance
    // takes (put_cell's pixel-block bound for 48 pixels a row).
    if (stride <= 0 || size == 0 || rows <= 0 || rows > PIXEL_BLOCK_SIZE / 48) return {};
    int64_t top = y, left = 0;
    Range cols = page_columns(), lines = page_rows();
    if (Viewport) {
        // The viewport's corners in the caller's coordinates; the block
        // corners of the reference must not wrap (put_cell's int bound), and
        // a run starting on the viewport's last row draws nothing.
        top += screen.viewport_top, left = screen.viewport_left;
        if (int64_t(y) + rows > INT_MAX || top >= screen.viewport_bottom) return {};
        cols = {0, std::min<int64_t>(int64_t(screen.viewport_right) + 1 - left, INT_MAX)};
        lines = viewport_rows();
    }
    if (top < lines.lo || top + rows > lines.hi) return {};
    Band b;
    b.first = (top + screen.page_origin_y) * stride + left + screen.page_origin_x;
    const int64_t last = b.first + (rows - 1) * stride;
    b.lo = std::max(cols.lo, -b.first);
    b.hi = std::min(cols.hi, size - last);
    return b;
}

// The cells of a run in order. The two cells of each text size are tested
// first, by compares, which the branch predictor follows better than a jump
// through a table.
template <Write How, int Rows>
void put_cells(const Band &band, int y, int rows, const GlyphCell *cells, int count, const uint64_t *table,
               uint64_t ink, PutGlyph slot) {
    uint8_t *const frame = screen.frame_buffer;
    const int64_t stride = screen.line_stride;
    for (const GlyphCell *c = cells, *end = cells + count; c != end; ++c) {
        const int64_t x = c->x;
        if (x >= band.lo && x + c->width <= band.hi) {
            uint8_t *row = frame + (band.first + x);
            // The renderers' cells: 16 and 8 pixels in 16 rows, 24 and 12 in 24.
            if (Rows == 16 && c->width == 16 && c->layout == GlyphRows::Sixteen) {
                put_rows<How, 2, false, 16>(row, stride, c->bits, rows, table, ink);
                continue;
            }
            if (Rows == 16 && c->width == 8 && c->layout == GlyphRows::Packed) {
                put_rows<How, 1, false, 16>(row, stride, c->bits, rows, table, ink);
                continue;
            }
            if (Rows == 24 && c->width == 24 && c->layout == GlyphRows::Packed) {
                put_rows<How, 3, false, 24>(row, stride, c->bits, rows, table, ink);
                continue;
            }
            if (Rows == 24 && c->width == 12 && c->layout == GlyphRows::Twelve) {
                put_rows<How, 1, true, 24>(row, stride, c->bits, rows, table, ink);
                continue;
            }
            switch (cell_of(c->width, c->layout)) {
            case Cell::W8: put_rows_as<How, 1, false>(row, stride, c->bits, rows, table, ink); continue;
            case Cell::W12: put_rows_as<How, 1, true>(row, stride, c->bits, rows, table, ink); continue;
            case Cell::W16: put_rows_as<How, 2, false>(row, stride, c->bits, rows, table, ink); continue;
            case Cell::W24: put_rows_as<How, 3, false>(row, stride, c->bits, rows, table, ink); continue;
            case Cell::W32: put_rows_as<How, 4, false>(row, stride, c->bits, rows, table, ink); continue;
            case Cell::W48: put_rows_as<How, 6, false>(row, stride, c->bits, rows, table, ink); continue;
            case Cell::None: break;
            }
        }
        slot(c->x, y, c->width, rows, c->bits, c->layout);
    }
}

#if HGL_WIDE_LANES
// The opaque cells of a run with AVX2: the renderers' four kinds of cell
// take the wide lanes, made once for the run; any other cell is put as
// put_cells puts it.
template <int Rows>
[[gnu::target("avx2")]] void put_cells_in_wide_lanes(const Band &band, int y, int rows,
                                                     const GlyphCell *cells, int count, const uint64_t *table,
                                                     PutGlyph slot) {
    uint8_t *const frame = screen.frame_buffer;
    const int64_t stride = screen.line_stride;
    const WideLanes w = wide_lanes_of(table);
    for (const GlyphCell *c = cells, *end = cells + count; c != end; ++c) {
        const int64_t x = c->x;
        if (x >= band.lo && x + c->width <= band.hi) {
            uint8_t *row = frame + (band.first + x);
            if (Rows == 16 && c->width == 16 && c->layout == GlyphRows::Sixteen) {
                put_rows_in_wide_lanes<2, false, 16>(row, stride, c->bits, w);
                continue;
            }
            if (Rows == 16 && c->width == 8 && c->layout == GlyphRows::Packed) {
                put_rows_in_wide_lanes<1, false, 16>(row, stride, c->bits, w);
                continue;
            }
            if (Rows == 24 && c->width == 24 && c->layout == GlyphRows::Packed) {
                put_rows_in_wide_lanes<3, false, 24>(row, stride, c->bits, w);
                continue;
            }
            if (Rows == 24 && c->width == 12 && c->layout == GlyphRows::Twelve) {
                put_rows_in_wide_lanes<1, true, 24>(row, stride, c->bits, w);
                continue;
            }
        }
        put_cells<Write::Opaque, Rows>(band, y, rows, c, 1, table, 0, slot);
    }
}
#endif

template <Write How>
void put_cells_as(const Band &band, int y, int rows, const GlyphCell *cells, int count, const uint64_t *table,
                  uint64_t ink, PutGlyph slot) {
#if HGL_WIDE_LANES
    if (How == Write::Opaque && glyph_lanes != GlyphLanes::Narrow && (rows == 16 || rows == 24))
        return rows == 16 ? put_cells_in_wide_lanes<16>(band, y, rows, cells, count, table, slot)
                          : put_cells_in_wide_lanes<24>(band, y, rows, cells, count, table, slot);
#endif
    if (rows == 16) return put_cells<How, 16>(band, y, rows, cells, count, table, ink, slot);
    if (rows == 24) return put_cells<How, 24>(band, y, rows, cells, count, table, ink, slot);
    put_cells<How, 0>(band, y, rows, cells, count, table, ink, slot);
}

// The run slots. Their preconditions are the band's; the colours are taken
// once, as every cell of the run would take them.
template <bool Viewport, bool Transparent>
void put_run(int y, int rows, const GlyphCell *cells, int count) {
    constexpr PutGlyph slot = put_glyph<Viewport, Transparent>;
    if (count <= 0) return;
    const Band band = band_of<Viewport>(y, rows);
    const uint8_t ink = uint8_t(screen.fg_colour), paper = paper_colour();
    if (band.lo >= band.hi || (Transparent && ink == 0 && paper == 0)) {
        for (int i = 0; i < count; ++i)
            slot(cells[i].x, y, cells[i].width, rows, cells[i].bits, cells[i].layout);
        return;
    }
    const uint64_t *table = rows_in(ink, paper);
    if (!Transparent)
        put_cells_as<Write::Opaque>(band, y, rows, cells, count, table, 0, slot);
    else if (paper == 0)
        put_cells_as<Write::InkOnly>(band, y, rows, cells, count, table, repeat(ink), slot);
    else
        put_cells_as<Write::Masked>(band, y, rows, cells, count, table, repeat(ink), slot);
}

template <bool Viewport>
void put_each(int y, int rows, const GlyphCell *cells, int count) {
    for (int i = 0; i < count; ++i) {
        const PutGlyph slot = Viewport ? screen.viewport_glyph : screen.screen_glyph;
        if (slot) slot(cells[i].x, y, cells[i].width, rows, cells[i].bits, cells[i].layout);
    }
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

void put_glyph_run_opaque(int y, int rows, const GlyphCell *cells, int count) {
    put_run<false, false>(y, rows, cells, count);
}
void put_glyph_run_transparent(int y, int rows, const GlyphCell *cells, int count) {
    put_run<false, true>(y, rows, cells, count);
}
void put_glyph_run_in_viewport_opaque(int y, int rows, const GlyphCell *cells, int count) {
    put_run<true, false>(y, rows, cells, count);
}
void put_glyph_run_in_viewport_transparent(int y, int rows, const GlyphCell *cells, int count) {
    put_run<true, true>(y, rows, cells, count);
}
void put_glyph_run_each(int y, int rows, const GlyphCell *cells, int count) {
    put_each<false>(y, rows, cells, count);
}
void put_glyph_run_each_in_viewport(int y, int rows, const GlyphCell *cells, int count) {
    put_each<true>(y, rows, cells, count);
}

void put_glyph_reference(int x, int y, int width, int rows, const uint8_t *bits, GlyphRows layout) {
    reference(screen.screen_put, x, y, width, rows, bits, layout);
}
void put_glyph_reference_in_viewport(int x, int y, int width, int rows, const uint8_t *bits,
                                     GlyphRows layout) {
    reference(screen.viewport_put, x, y, width, rows, bits, layout);
}

}  // namespace hgl
