// Windows, the viewport stack and the memory that windows and scrolls take.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hgl {

constexpr int VIEWPORT_STACK_DEPTH = 100;

// What a push keeps of the state it replaces.
struct ViewportEntry {
    int left, top, right, bottom;
    int fill;
    int pen_x, pen_y;
    // The window whose open pushed this entry; null for a push by hand.
    // A close pops its own entry only, so a window that pushed nothing (the
    // stack was full) or whose entry the caller popped leaves the stack be.
    const void *window;
};

struct ViewportStack {
    ViewportEntry entries[VIEWPORT_STACK_DEPTH];
    int depth;  // 0 = empty
};

extern ViewportStack viewport_stack;

// Where window backgrounds and scroll buffers come from, released with
// std::free. Tests put a failing allocator here to reach the out-of-memory
// paths.
using Allocate = void *(*)(size_t bytes);
extern Allocate allocate_block;

}  // namespace hgl
