// Keyboard BIOS (int 16h).
#include "pc/machine_c.h"

namespace pc {

void keyboard_reset(Machine::Impl &) {}
void keyboard_push(Machine::Impl &m, Key key) { m.overflow.push_back(key); }
size_t keyboard_queued(const Machine::Impl &m) { return m.overflow.size(); }
bool keyboard_peek(Machine::Impl &, Key *) { return false; }
Key keyboard_take(Machine::Impl &m) {
    m.block(Poll::Keyboard, KEYBOARD_POLL_US);
    return Key{};
}
int keyboard_int16(Machine::Impl &, hgl::RealModeRegs &) { return 0; }

}  // namespace pc
