// Clock: int 1Ah ticks and int 15h waits.
#include "pc/machine_c.h"

namespace pc {

void clock_update_bda(Machine::Impl &) {}
int clock_int1a(Machine::Impl &, hgl::RealModeRegs &) { return 0; }
int clock_int15(Machine::Impl &, hgl::RealModeRegs &) { return 0; }

}  // namespace pc
