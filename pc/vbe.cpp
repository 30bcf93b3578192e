// Video BIOS (int 10h): VBE 2.0 and text mode 03h.
#include "pc/machine_c.h"

namespace pc {

void vbe_reset(Machine::Impl &) {}
int video_int10(Machine::Impl &, hgl::RealModeRegs &) { return 0; }
uint8_t *vbe_map_physical(Machine::Impl &, uint32_t, uint32_t) { return nullptr; }
std::string vbe_picture_rgb(const Machine::Impl &, int *width, int *height) {
    if (width) *width = 0;
    if (height) *height = 0;
    return {};
}

}  // namespace pc
