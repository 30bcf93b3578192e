// Drawing backends, glyph puts and the saved-area stack.
//
// Calltree: every glyph put -> expand into pixel_block -> screen_put or
// viewport_put -> clip (page or viewport, through intersect) -> one
// transfer per visible row -> mapped_span. So a block is cut three times:
// to its rectangle's visible part, to the page or the viewport, and to the
// mapping; the last cut is what keeps hostile coordinates, page origins and
// line strides from reaching past the frame buffer.
#include "hgl/video/backends.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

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

// ---- Glyph expansion --------------------------------------------------------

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

// Byte b spread to eight bytes, 0xFF where b has ink, in memory order
// (bit 7 first), so one masked 64-bit store writes a whole source byte.
struct SpreadTable {
    uint64_t mask[256];
    constexpr SpreadTable() : mask{} {
        for (int b = 0; b < 256; ++b) {
            uint8_t bytes[8] = {};
            for (int i = 0; i < 8; ++i) bytes[i] = (b & (0x80 >> i)) ? 0xFF : 0;
            uint64_t m = 0;
            for (int i = 7; i >= 0; --i) m = m << 8 | bytes[i];  // little-endian memory order
            mask[b] = m;
        }
    }
};
constexpr SpreadTable spread;
static_assert(std::endian::native == std::endian::little, "the spread table assumes little-endian stores");

}  // namespace

// Precondition of the whole-byte path: all eight pixels of the byte are
// taken (8k + 8 <= pixels); a byte that straddles the cut, such as the
// second byte of a 12-pixel row, falls back to the reference.
void expand_glyph(const uint8_t *bits, int row_bytes, int pixels, int rows,
                  uint8_t fg, uint8_t *out, int stride) {
    const uint64_t ink = 0x0101010101010101ull * fg;
    int whole = std::min(row_bytes, pixels / 8);
    for (int r = 0; r < rows; ++r) {
        const uint8_t *src = bits + r * row_bytes;
        uint8_t *dst = out + int64_t(r) * stride;
        for (int k = 0; k < whole; ++k) {
            if (src[k] == 0) continue;
            uint64_t m = spread.mask[src[k]], v;
            std::memcpy(&v, dst + 8 * k, 8);
            v = (v & ~m) | (ink & m);
            std::memcpy(dst + 8 * k, &v, 8);
        }
        if (whole < row_bytes)
            expand_glyph_reference(src + whole, row_bytes - whole, pixels - 8 * whole, 1, fg,
                                   dst + 8 * whole, stride);
    }
}

namespace {

// Where a glyph may skip the pixel block and be expanded straight into the
// frame buffer: the slot is one of ours, the glyph lies wholly inside what
// that slot would draw (page, or viewport by its rules) and inside the
// mapping, and the put would write every pixel of it as the reference
// does (opaque; or transparent with a zero background and a non-zero ink,
// where only the ink is written). Returns the glyph's top-left byte, or
// nullptr to take the reference path.
uint8_t *direct_target(PutBlock slot, int x, int y, int width, int rows, uint8_t paper,
                       uint8_t ink, bool *opaque) {
    bool page = slot == put_block_opaque || slot == put_block_transparent;
    bool viewport = slot == put_block_in_viewport_opaque || slot == put_block_in_viewport_transparent;
    *opaque = slot == put_block_opaque || slot == put_block_in_viewport_opaque;
    if ((!page && !viewport) || (!*opaque && (paper != 0 || ink == 0))) return nullptr;
    if (screen.line_stride <= 0) return nullptr;
    int64_t left = x, top = y;
    if (page) {
        if (left < 0 || top < 0 || left + width > screen.screen_width ||
            top + rows > screen.screen_height)
            return nullptr;
    } else {
        left += screen.viewport_left, top += screen.viewport_top;
        if (left >= screen.viewport_right || top >= screen.viewport_bottom ||
            left < screen.viewport_left || top < screen.viewport_top ||
            left + width > int64_t(screen.viewport_right) + 1 ||
            top + rows > int64_t(screen.viewport_bottom) + 1)
            return nullptr;
    }
    int64_t first = page_offset(left, top), end = page_offset(left + width, top + rows - 1);
    Span span = mapped_span(first, end - first);
    if (span.begin != first || span.end != end) return nullptr;
    return screen.frame_buffer + first;
}

// The direct writer: one instance per cell width, Whole bytes of eight
// pixels a row, then the high half of one more byte when Half (12-pixel
// rows). Opaque rows get every pixel, ink or paper, in one store per eight;
// transparent rows (zero paper, non-zero ink) only their ink.
template <int Whole, bool Half, bool Opaque>
void write_cell(uint8_t *row, int64_t stride, const uint8_t *bits, int row_bytes, int rows,
                uint64_t ink, uint64_t paper) {
    auto group = [&](uint8_t *dst, uint8_t b, size_t n) {
        if (!Opaque && b == 0) return;
        const uint64_t m = spread.mask[b];
        uint64_t v = paper ^ ((paper ^ ink) & m);
        if (!Opaque) {
            uint64_t d;
            std::memcpy(&d, dst, n);
            v = (d & ~m) | (ink & m);
        }
        std::memcpy(dst, &v, n);
    };
    for (int r = 0; r < rows; ++r, row += stride, bits += row_bytes) {
        for (int k = 0; k < Whole; ++k) group(row + 8 * k, bits[k], 8);
        if (Half) group(row + 8 * Whole, uint8_t(bits[Whole] & 0xF0), 4);
    }
}

template <bool Opaque>
bool write_direct(int width, uint8_t *row, int64_t stride, const uint8_t *bits, int row_bytes,
                  int rows, uint64_t ink, uint64_t paper) {
    switch (width) {
    case 8: write_cell<1, false, Opaque>(row, stride, bits, row_bytes, rows, ink, paper); return true;
    case 12: write_cell<1, true, Opaque>(row, stride, bits, row_bytes, rows, ink, paper); return true;
    case 16: write_cell<2, false, Opaque>(row, stride, bits, row_bytes, rows, ink, paper); return true;
    case 24: write_cell<3, false, Opaque>(row, stride, bits, row_bytes, rows, ink, paper); return true;
    case 32: write_cell<4, false, Opaque>(row, stride, bits, row_bytes, rows, ink, paper); return true;
    case 48: write_cell<6, false, Opaque>(row, stride, bits, row_bytes, rows, ink, paper); return true;
    default: return false;
    }
}

// The cell widths the direct writer has an instance for: every cell the
// renderers draw, plain or enlarged.
constexpr bool direct_width(int width, int row_bytes, int pixels) {
    return pixels == width && row_bytes == (width + 7) / 8 &&
           (width == 8 || width == 12 || width == 16 || width == 24 || width == 32 || width == 48);
}

// Fills `fill` bytes of the pixel block with the background, expands the
// glyph into it and hands width x rows of it to the slot; or, where
// direct_target and the writer allow, gives the same pixels straight to
// the page.
void put_glyph(PutBlock slot, int x, int y, int width, int rows, const uint8_t *bits,
               int row_bytes, int pixels, int fill) {
    if (width <= 0 || rows <= 0 || int64_t(width) * rows > PIXEL_BLOCK_SIZE) return;
    const uint8_t paper = uint8_t(screen.transparent_mode ? 0 : screen.bg_colour);
    const uint8_t ink = uint8_t(screen.fg_colour);
    pixels = std::min(pixels, width);
    bool opaque;
    if (direct_width(width, row_bytes, pixels))
        if (uint8_t *dst = direct_target(slot, x, y, width, rows, paper, ink, &opaque)) {
            const uint64_t ink8 = 0x0101010101010101ull * ink, paper8 = 0x0101010101010101ull * paper;
            if (opaque ? write_direct<true>(width, dst, screen.line_stride, bits, row_bytes, rows, ink8, paper8)
                       : write_direct<false>(width, dst, screen.line_stride, bits, row_bytes, rows, ink8, paper8))
                return;
        }
    fill = std::min(std::max(fill, width * rows), PIXEL_BLOCK_SIZE);
    std::memset(pixel_block, paper, size_t(fill));
    expand_glyph(bits, row_bytes, pixels, rows, ink, pixel_block, width);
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
