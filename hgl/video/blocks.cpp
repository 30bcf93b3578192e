// Pixel blocks: the block puts of the four backends, reading a block back,
// and the switch between the opaque and the transparent backend.
//
// Calltree: put_block_* and hg_get_block -> clip_page | clip_viewport ->
// each_row -> a stride step a row when the whole block lies in the mapping
// (mapped_block), else each row cut with mapped_span. A block is cut three
// times: to its own rectangle's visible part, to the page or the viewport,
// and to the mapping; the last cut is what keeps hostile coordinates, page
// origins and line strides from reaching past the frame buffer.
#include <algorithm>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/backends.h"
#include "hgl/video/mapping.h"

namespace hgl {

namespace {

// Bytes 0x80 where the byte of v is not 0, else 0x00: the carry of adding
// 0x7F reaches the top bit of any non-zero low seven bits.
constexpr uint64_t nonzero_bytes(uint64_t v) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    return (v | ((v & LOW7) + LOW7)) & ~LOW7;
}

// One row of n bytes into the frame; the transparent row leaves the frame
// byte alone where the block's is 0, eight bytes at a time where eight remain.
void copy_row(uint8_t *fb, const uint8_t *block, size_t n, bool transparent) {
    if (!transparent) {
        std::memcpy(fb, block, n);
        return;
    }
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

// Calls row(frame bytes, block bytes, n) for the mapped part of each
// visible row of the block at page (x1, y1) with rows `width` bytes.
template <class Row>
void each_row(const Visible &v, int64_t x1, int64_t y1, int64_t width, Row row) {
    if (v.empty()) return;
    int64_t src = (v.rows.lo - y1) * width + (v.cols.lo - x1);
    const int64_t n = v.cols.size(), stride = screen.line_stride;
    if (uint8_t *fb = mapped_block(v)) {
        for (int64_t r = v.rows.lo; r < v.rows.hi; ++r, fb += stride, src += width) row(fb, src, size_t(n));
        return;
    }
    for (int64_t r = v.rows.lo; r < v.rows.hi; ++r, src += width) {
        const int64_t offset = page_offset(v.cols.lo, r);
        const Span span = mapped_span(offset, n);
        if (!span.empty())
            row(screen.frame_buffer + span.begin, src + (span.begin - offset), size_t(span.size()));
    }
}

template <bool Viewport, bool Transparent>
void put_block(int x1, int y1, int x2, int y2, const uint8_t *block) {
    // Viewport coordinates are relative to its top-left corner; in 64 bits,
    // so that the sums cannot wrap.
    const int64_t dx = Viewport ? screen.viewport_left : 0, dy = Viewport ? screen.viewport_top : 0;
    const int64_t left = x1 + dx, top = y1 + dy, right = x2 + dx, bottom = y2 + dy;
    const Visible v =
        Viewport ? clip_viewport(left, top, right, bottom) : clip_page(left, top, right, bottom);
    put_visible(v, left, top, right - left, block, Transparent);
}

}  // namespace

void put_visible(const Visible &v, int64_t x1, int64_t y1, int64_t width, const uint8_t *block,
                 bool transparent) {
    each_row(v, x1, y1, width,
             [&](uint8_t *fb, int64_t at, size_t n) { copy_row(fb, block + at, n, transparent); });
}

void put_block_opaque(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_block<false, false>(x1, y1, x2, y2, block);
}

void put_block_transparent(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_block<false, true>(x1, y1, x2, y2, block);
}

void put_block_in_viewport_opaque(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_block<true, false>(x1, y1, x2, y2, block);
}

void put_block_in_viewport_transparent(int x1, int y1, int x2, int y2, const uint8_t *block) {
    put_block<true, true>(x1, y1, x2, y2, block);
}

void install_backends(bool transparent) {
    screen.screen_put = transparent ? put_block_transparent : put_block_opaque;
    screen.viewport_put = transparent ? put_block_in_viewport_transparent : put_block_in_viewport_opaque;
    screen.screen_glyph = transparent ? put_glyph_transparent : put_glyph_opaque;
    screen.viewport_glyph = transparent ? put_glyph_in_viewport_transparent : put_glyph_in_viewport_opaque;
    screen.screen_glyph_run = transparent ? put_glyph_run_transparent : put_glyph_run_opaque;
    screen.viewport_glyph_run =
        transparent ? put_glyph_run_in_viewport_transparent : put_glyph_run_in_viewport_opaque;
}

void install_block_slots(PutBlock page, PutBlock viewport) {
    screen.screen_put = page;
    screen.viewport_put = viewport;
    screen.screen_glyph = put_glyph_reference;
    screen.viewport_glyph = put_glyph_reference_in_viewport;
    screen.screen_glyph_run = put_glyph_run_each;
    screen.viewport_glyph_run = put_glyph_run_each_in_viewport;
}

}  // namespace hgl

using namespace hgl;

void hg_set_transparent(int flag) {
    install_backends(flag != 0);
    screen.transparent_mode = flag;
}

void hg_get_block(int x1, int y1, int x2, int y2, unsigned char *buffer) {
    const Visible v = clip_page(x1, y1, x2, y2);
    each_row(v, x1, y1, int64_t(x2) - x1,
             [&](const uint8_t *fb, int64_t at, size_t n) { std::memcpy(buffer + at, fb, n); });
}

int hg_block_size(int x1, int y1, int x2, int y2) {
    // Saturated rather than wrapped: a caller that allocates the answer
    // must never get fewer bytes than the block it then reads.
    int64_t w = int64_t(x2) - x1 + 1, h = int64_t(y2) - y1 + 1, size;
    if (__builtin_mul_overflow(w, h, &size)) size = (w < 0) == (h < 0) ? INT64_MAX : INT64_MIN;
    return int(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
}
