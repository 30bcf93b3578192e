// Scrolling: the contents of a rectangle slide one pixel a step, and the
// strip they uncover takes the fill colour.
//
// The region is copied once; step k redraws it from that copy shifted by k,
// row by row, so a step costs one copy and one fill per row and the slide
// runs at drawing speed. After as many steps as the region is high (up,
// down) or wide (left, right) it is all fill colour, and further steps
// would redraw the same picture: they are not drawn. A direction that is no
// arrow key redraws the unshifted copy, which one redraw shows.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/text/windows.h"
#include "hgl/video/mapping.h"
#include "hgl/video/platform.h"
#include "hgl/video/primitives.h"

namespace hgl {

namespace {

// Row pieces of the page that start at the region's first column x0, as
// much of each as lies inside the mapping (page coordinates).
struct Rows {
    int64_t x0;

    // Columns x0 + at .. x0 + at + n - 1 of page row y to and from memory.
    void read(int64_t y, uint8_t *dst, int64_t n) const {
        int64_t offset = page_offset(x0, y);
        Span s = mapped_span(offset, n);
        if (!s.empty())
            std::memcpy(dst + (s.begin - offset), screen.frame_buffer + s.begin, size_t(s.size()));
    }
    void copy(int64_t y, int64_t at, const uint8_t *src, int64_t n) const {
        int64_t offset = page_offset(x0 + at, y);
        Span s = mapped_span(offset, n);
        if (!s.empty())
            std::memcpy(screen.frame_buffer + s.begin, src + (s.begin - offset), size_t(s.size()));
    }
    void fill(int64_t y, int64_t at, uint8_t colour, int64_t n) const {
        Span s = mapped_span(page_offset(x0 + at, y), n);
        if (!s.empty()) std::memset(screen.frame_buffer + s.begin, colour, size_t(s.size()));
    }
};

// The page columns and whole rows that lie in the mapping. Nothing outside
// it can move, so the region copied is cut to it: a viewport or virtual
// screen far larger than the frame buffer then asks for no more than the
// frame buffer's bytes.
void clip_to_mapping(Range *cols, Range *rows) {
    if (!screen.frame_buffer || screen.line_stride <= 0) {
        *cols = *rows = Range{0, 0};
        return;
    }
    const int64_t stride = screen.line_stride;
    const int64_t lines = int64_t(screen.frame_buffer_size) / stride;
    *cols = intersect(*cols, {-int64_t(screen.page_origin_x), stride - screen.page_origin_x});
    *rows = intersect(*rows, {-int64_t(screen.page_origin_y), lines - screen.page_origin_y});
}

// cols x rows is the clipped region, page coordinates.
void scroll(Range cols, Range rows, int steps, int direction, uint8_t fill) {
    clip_to_mapping(&cols, &rows);
    if (cols.empty() || rows.empty() || steps < 1) return;
    const int64_t w = cols.size(), r = rows.size();

    auto *image = static_cast<uint8_t *>(allocate_block(size_t(w * r)));
    if (!image) {
        set_text_mode();
        console_printf("Error allocated memroy!!!\n");
        exit_program(-1);
    }
    // Bytes of the region that lie outside the mapping are neither read
    // nor written; zero them so that no step moves undefined bytes into
    // the part that is mapped.
    if (mapped_span(page_offset(cols.lo, rows.lo), 1).empty() ||
        mapped_span(page_offset(cols.hi - 1, rows.hi - 1), 1).empty())
        std::memset(image, 0, size_t(w * r));
    const Rows out{cols.lo};
    for (int64_t i = 0; i < r; ++i) out.read(rows.lo + i, image + i * w, w);

    int64_t last = steps;
    switch (direction) {
    case HG_KEY_UP:
    case HG_KEY_DOWN: last = std::min<int64_t>(steps, r); break;
    case HG_KEY_LEFT:
    case HG_KEY_RIGHT: last = std::min<int64_t>(steps, w); break;
    default: last = 1; break;
    }
    for (int64_t k = 1; k <= last; ++k) {
        for (int64_t i = 0; i < r; ++i) {
            const int64_t y = rows.lo + i;
            const uint8_t *row = image + i * w;
            switch (direction) {
            case HG_KEY_UP:
                if (i < r - k)
                    out.copy(y, 0, row + k * w, w);
                else
                    out.fill(y, 0, fill, w);
                break;
            case HG_KEY_DOWN:
                if (i >= k)
                    out.copy(y, 0, row - k * w, w);
                else
                    out.fill(y, 0, fill, w);
                break;
            case HG_KEY_LEFT:
                out.copy(y, 0, row + k, w - k);
                out.fill(y, w - k, fill, k);
                break;
            case HG_KEY_RIGHT:
                out.fill(y, 0, fill, k);
                out.copy(y, k, row, w - k);
                break;
            default: out.copy(y, 0, row, w); break;
            }
        }
    }
    std::free(image);
}

}  // namespace

}  // namespace hgl

using namespace hgl;

void hg_scroll_screen(int x1, int y1, int x2, int y2, int steps, int direction) {
    scroll(intersect({x1, x2}, {0, screen.screen_width}), intersect({y1, y2}, {0, screen.screen_height}),
           steps, direction, uint8_t(screen.screen_bg_colour));
}

void hg_scroll_viewport(int x1, int y1, int x2, int y2, int steps, int direction) {
    const int64_t left = screen.viewport_left, top = screen.viewport_top;
    scroll(intersect({left + x1, left + x2}, viewport_columns()),
           intersect({top + y1, top + y2}, viewport_rows()), steps, direction, uint8_t(screen.viewport_fill));
}
