// VGA DAC and input status ports.
#include "pc/machine_c.h"

namespace pc {

void vga_load_default_palette(Machine::Impl &) {}
uint8_t vga_port_in(Machine::Impl &, uint16_t) { return 0xFF; }
void vga_port_out(Machine::Impl &, uint16_t, uint8_t) {}

}  // namespace pc
