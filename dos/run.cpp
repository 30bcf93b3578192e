// pc::run on DOS: the machine is the PC itself. Programs of the virtual PC
// hand their body to pc::run; here it installs the DOS host, starts the
// script player when HGLPLAY names a script (and one is linked), and runs
// the body. DOS passes no options of the virtual PC's, so there are none.
#include <cstdlib>

#include "dos/host.h"
#include "pc/pc.h"

namespace pc {

int run(int, char **, int (*program)(), const About &) {
    dos::install_host();
    if (dos_player_start)
        if (const char *script = std::getenv("HGLPLAY"); script && *script) dos_player_start(script);
    return program();
}

const std::string &drive_in_use() {
    static const std::string drive = "C:\\";
    return drive;
}

}  // namespace pc
