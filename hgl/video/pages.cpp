// Display pages and the virtual screen.
//
// Both are views of the same video memory through the context: a page is
// a page origin (drawing) or a display start (showing) one screen height
// further down; the virtual screen is a longer scan line and a drawable
// area of every line that fits. Sizes follow the controller's memory; what
// lies beyond the mapping is never written (mapping.h), so a controller
// with more memory than is mapped only offers pages that cannot all be
// drawn on.
//
// Video BIOS calls used (int 10h):
//   4F06h  BL = 0: set logical line length to CX pixels; BL = 1: get it in CX
//   4F07h  BL = 0: display start CX (pixel in line), DX (line); BL = 1: get them
#include <cstdint>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "hgl/video/vesa.h"

using namespace hgl;

namespace {

int64_t memory_bytes() { return int64_t(screen.display_memory_kb) * 1024; }

// A count of lines or pages as an int; only a stride of a few pixels over
// gigabytes of memory would exceed one.
int clamp_int(int64_t v) { return v < INT32_MAX ? int(v) : INT32_MAX; }

bool valid_page(int page) { return page >= 0 && int64_t(page) + 1 <= hg_page_count(); }

}  // namespace

int hg_page_count(void) {
    if (screen.screen_width <= 0 || screen.screen_height <= 0) return 0;
    return clamp_int(memory_bytes() / screen.screen_width / screen.screen_height);
}

int hg_set_draw_page(int x, int page) {
    if (!valid_page(page)) return 0;
    screen.page_origin_x = x;
    screen.page_origin_y = clamp_int(int64_t(page) * screen.screen_height);
    return 1;
}

int hg_show_page(int x, int page) {
    if (!valid_page(page)) return 0;
    hg_set_display_start(x, clamp_int(int64_t(page) * screen.screen_height));
    return 1;
}

int hg_set_display_start(int x, int y) {
    RealModeRegs r = vbe_call(0x4F07, 0x0000, uint16_t(x), uint16_t(y));
    return lo16(r.eax) == VBE_OK;
}

int hg_get_line_length(void) {
    RealModeRegs r = vbe_call(0x4F06, 0x0001);
    return lo16(r.eax) == VBE_OK ? lo16(r.ecx) : -1;
}

int hg_set_line_length(int pixels) {
    screen.line_stride = pixels;  // kept even when the BIOS refuses
    RealModeRegs r = vbe_call(0x4F06, 0x0000, uint16_t(pixels));
    return lo16(r.eax) == VBE_OK;
}

void hg_enter_virtual(void) {
    screen.visible_width = screen.screen_width;
    screen.visible_height = screen.screen_height;
    screen.screen_width = screen.line_stride;
    screen.screen_height = screen.line_stride > 0 ? clamp_int(memory_bytes() / screen.line_stride) : 0;
}

void hg_leave_virtual(void) {
    if (screen.visible_width == 0 || screen.visible_height == 0) return;
    screen.screen_width = screen.visible_width;
    screen.screen_height = screen.visible_height;
}

#if HGL_EDITION == 2
void hg_get_display_start(int *x, int *y) {
    RealModeRegs r{};
    r.eax = 0x4F07;
    r.ebx = 0x0001;
    // A refused call leaves BH as we set it, which must not read as success.
    if (real_mode_interrupt(0x10, r) != 0 || hi8(r.ebx) != 0) return;
    if (x) *x = lo16(r.ecx);
    if (y) *y = lo16(r.edx);
}

void hg_set_stride(int pixels) { screen.line_stride = pixels; }
#endif
