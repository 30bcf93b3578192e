// DOS: console and the drive.
#include "pc/machine_c.h"

namespace pc {

int dos_int21(Machine::Impl &, hgl::RealModeRegs &) { return 0; }
std::string dos_resolve(const Config &, const char *) { return {}; }
std::FILE *dos_open_file(Machine::Impl &, const char *) { return nullptr; }

}  // namespace pc
