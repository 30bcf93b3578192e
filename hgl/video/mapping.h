// What lies inside the mapped frame buffer.
//
// Page coordinates, the page origin, the line stride and the drawable size
// can all be set by callers (and the drawable size follows the controller's
// memory, which may be larger than the mapping), so an address computed
// from them may point anywhere. Every write to the frame buffer goes
// through mapped_span first; nothing else decides what may be touched.
// Offsets are 64-bit so that no sum or product of ints can wrap.
#pragma once

#include <cstdint>

#include "hgl/core/context.h"

namespace hgl {

// Byte offset from frame_buffer of page pixel (x, y) on the drawing page.
inline int64_t page_offset(int64_t x, int64_t y) {
    return (y + screen.page_origin_y) * int64_t(screen.line_stride) + x + screen.page_origin_x;
}

// A half-open range of frame-buffer offsets.
struct Span {
    int64_t begin, end;
    bool empty() const { return begin >= end; }
    int64_t size() const { return empty() ? 0 : end - begin; }
};

// The part of the frame-buffer bytes [offset, offset + count) that lies
// inside the mapping; empty before a mode is set.
inline Span mapped_span(int64_t offset, int64_t count) {
    int64_t end = offset + (count > 0 ? count : 0);
    int64_t size = screen.frame_buffer ? int64_t(screen.frame_buffer_size) : 0;
    return {offset > 0 ? offset : 0, end < size ? end : size};
}

// The byte of page pixel (x, y), or nullptr when it lies outside the mapping.
inline uint8_t *mapped_pixel(int64_t x, int64_t y) {
    Span s = mapped_span(page_offset(x, y), 1);
    return s.empty() ? nullptr : screen.frame_buffer + s.begin;
}

}  // namespace hgl
