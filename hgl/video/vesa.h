// VESA BIOS Extension 2.0 mode set-up, at the register level.
#pragma once

#include <cstdint>

#include "hgl/video/platform.h"

namespace hgl {

// What every VBE function leaves in AX when it did what was asked.
constexpr uint16_t VBE_OK = 0x004F;

// A video BIOS call (int 10h) with these registers and ES:DI at the
// transfer area, which the information calls fill; the registers after it.
RealModeRegs vbe_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);

// The controller's 4F00h answer (VbeInfoBlock) and the 4F01h answer for
// the mode last examined (ModeInfoBlock), as the BIOS left them.
constexpr int CONTROLLER_INFO_SIZE = 512;
constexpr int MODE_INFO_SIZE = 272;
extern uint8_t controller_info[CONTROLLER_INFO_SIZE];
extern uint8_t mode_info[MODE_INFO_SIZE];

// How much of the frame buffer the set-up maps, whatever the mode's size.
#if HGL_EDITION == 2
constexpr uint32_t FRAME_BUFFER_MAPPING = 0x3FFFFF;
#else
constexpr uint32_t FRAME_BUFFER_MAPPING = 0x400000;
#endif

// 0 found; -1 no controller (call failed or no "VESA"); -2 below version 2.0.
// Refreshes display_memory_kb and mode_list on success.
int detect_vbe();

// 0 set; -3 the controller refused the mode; -4 no 8-bit packed-pixel
// linear mode of exactly that size; -5 the frame buffer could not be mapped.
int find_and_set_mode(int width, int height);

// 4F02h with BX = mode as given; the real-mode service's own result.
int set_vbe_mode_number(int mode);

}  // namespace hgl
