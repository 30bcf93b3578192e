// VESA mode set-up.
//
// Video BIOS calls used (int 10h), ES:DI always the transfer area:
//   4F00h  controller information -> VbeInfoBlock, 512 bytes
//            0x00 signature "VESA" (we pass "VBE2" in to ask for the 2.0 block)
//            0x04 VbeVersion (BCD, 0x0200 = 2.0)
//            0x0E VideoModePtr (far pointer: offset low word, segment high word)
//            0x12 TotalMemory (64 KB units)
//   4F01h  mode information, CX = mode -> ModeInfoBlock, 272 bytes read
//            0x00 ModeAttributes (bit 0 supported, bit 7 linear frame buffer)
//            0x12 XResolution, 0x14 YResolution
//            0x18 NumberOfPlanes, 0x19 BitsPerPixel, 0x1B MemoryModel (4 = packed pixel)
//            0x28 PhysBasePtr
//   4F02h  set mode, BX = mode (+ 0x4000 for the linear frame buffer)
//   AX = 0003h  80 x 25 colour text
//
// The first edition takes AH = 0 as success for 4F00h and 4F01h; the
// second wants the whole AX = 004Fh, as 4F02h always does.
#include "hgl/video/vesa.h"

#include <cstring>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/video/platform.h"

namespace hgl {

uint8_t controller_info[CONTROLLER_INFO_SIZE];
uint8_t mode_info[MODE_INFO_SIZE];

namespace {

constexpr uint16_t USE_LINEAR_FRAME_BUFFER = 0x4000;

[[maybe_unused]] constexpr uint8_t MODE_SUPPORTED = 0x01;  // the second edition looks at it
constexpr uint8_t MODE_LINEAR = 0x80;
constexpr uint8_t MEMORY_MODEL_PACKED = 4;

uint16_t word_at(const uint8_t *p, int offset) { return uint16_t(p[offset] | p[offset + 1] << 8); }
uint32_t dword_at(const uint8_t *p, int offset) {
    return uint32_t(word_at(p, offset)) | uint32_t(word_at(p, offset + 2)) << 16;
}

// Success of the information calls, which the two editions test differently.
bool info_call_ok(const RealModeRegs &r) {
#if HGL_EDITION == 2
    return lo16(r.eax) == VBE_OK;
#else
    return hi8(r.eax) == 0;
#endif
}

// 4F01h for one mode into mode_info; false when the BIOS refused it.
bool read_mode_info(uint16_t mode) {
    transfer_clear(MODE_INFO_SIZE);
    RealModeRegs r = vbe_call(0x4F01, 0, mode);
    if (!info_call_ok(r)) return false;
    transfer_read(0, mode_info, MODE_INFO_SIZE);
    return true;
}

// An 8-bit packed-pixel mode in one plane, with the attribute bits asked for.
bool is_256_colour_mode(uint8_t attributes_needed) {
    return (mode_info[0x00] & attributes_needed) == attributes_needed &&
           mode_info[0x1B] == MEMORY_MODEL_PACKED && mode_info[0x19] == 8 && mode_info[0x18] == 1;
}

int set_mode_linear(uint16_t mode) {
    return lo16(vbe_call(0x4F02, uint16_t(mode + USE_LINEAR_FRAME_BUFFER)).eax) == VBE_OK ? 0 : -3;
}

uint8_t *map_frame_buffer() { return map_physical(dword_at(mode_info, 0x28), FRAME_BUFFER_MAPPING); }

}  // namespace

RealModeRegs vbe_call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    RealModeRegs r{};
    r.eax = ax;
    r.ebx = bx;
    r.ecx = cx;
    r.edx = dx;
    r.es = transfer_es();
    r.edi = transfer_di();
    real_mode_interrupt(0x10, r);
    return r;
}

int detect_vbe() {
    transfer_clear(CONTROLLER_INFO_SIZE);
    transfer_write(0, "VBE2", 4);
    RealModeRegs r = vbe_call(0x4F00);
    if (!info_call_ok(r)) return -1;
    transfer_read(0, controller_info, CONTROLLER_INFO_SIZE);
    if (std::memcmp(controller_info, "VESA", 4) != 0) return -1;
    if (word_at(controller_info, 0x04) < 0x0200) return -2;

    screen.display_memory_kb = word_at(controller_info, 0x12) * 64;

    uint32_t list = uint32_t(word_at(controller_info, 0x10)) * 16 + word_at(controller_info, 0x0E);
    int n = 0;
    for (; n < MODE_LIST_CAPACITY - 1; ++n) {
        screen.mode_list[n] = int16_t(read_low_word(list + 2 * uint32_t(n)));
        if (screen.mode_list[n] == -1) return 0;
    }
    screen.mode_list[n] = -1;  // a longer list is cut after 511 numbers
    return 0;
}

int find_and_set_mode(int width, int height) {
    if (screen.mode_list[0] == -1) return -4;
#if HGL_EDITION == 2
    constexpr uint8_t needed = MODE_LINEAR | MODE_SUPPORTED;
#else
    constexpr uint8_t needed = MODE_LINEAR;  // bit 0 is not looked at
#endif
    for (int i = 0; i < MODE_LIST_CAPACITY && screen.mode_list[i] != -1; ++i) {
        uint16_t mode = uint16_t(screen.mode_list[i]);
        if (!read_mode_info(mode)) continue;
        if (!is_256_colour_mode(needed) || int16_t(word_at(mode_info, 0x12)) != width ||
            int16_t(word_at(mode_info, 0x14)) != height)
            continue;

            // The first match decides: a failure from here on ends the search.
#if HGL_EDITION == 2
        if (set_mode_linear(mode) != 0) return -3;
        uint8_t *frame_buffer = map_frame_buffer();
        if (!frame_buffer) return -5;
#else
        uint8_t *frame_buffer = map_frame_buffer();
        if (!frame_buffer) return -5;
        if (set_mode_linear(mode) != 0) return -3;  // the mapping stays
#endif
        screen.frame_buffer = frame_buffer;
        screen.frame_buffer_size = FRAME_BUFFER_MAPPING;
        screen.line_stride = screen.screen_width = width;
        screen.screen_height = height;
#if HGL_EDITION == 2
        hg_set_line_length(width);
        hg_set_draw_page(0, 0);
        hg_show_page(0, 0);
#endif
        return 0;
    }
    return -4;
}

int set_vbe_mode_number(int mode) {
    RealModeRegs r{};
    r.eax = 0x4F02;
    r.ebx = uint32_t(mode);
    return real_mode_interrupt(0x10, r);
}

}  // namespace hgl

using namespace hgl;

int set_text_mode(void) {
    RealModeRegs r{};
    r.eax = 0x0003;
    return real_mode_interrupt(0x10, r);
}

int hg_display_memory_kb(void) { return screen.display_memory_kb; }

#if HGL_EDITION == 2
void hg_list_modes(void) {
    console_printf("Available 256 color video modes:\n");
    for (int i = 0; i < MODE_LIST_CAPACITY && screen.mode_list[i] != -1; ++i) {
        if (!read_mode_info(uint16_t(screen.mode_list[i]))) continue;
        if (!is_256_colour_mode(MODE_LINEAR | MODE_SUPPORTED)) continue;
        console_printf("    %4d x %4d %d bits per pixel\n", word_at(mode_info, 0x12),
                       word_at(mode_info, 0x14), mode_info[0x19]);
    }
    exit_program(1);
}
#endif
