// The saved-area stack: screen areas kept on the heap, last in, first out,
// so that a message box can put back what it covered.
#include <algorithm>
#include <cstdlib>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/backends.h"

namespace hgl {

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

int hg_save_area(int x, int y, int width, int height) {
    if (saved.depth == SAVE_STACK_DEPTH) return -1;
    // hg_block_size's count (one spare row and column), in 64 bits: an area
    // too large for an int gets no block rather than a wrapped size. At
    // least one byte, since malloc(0) may give null, which reads as failure.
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
