// IRQS.EXE: a program that waits for a key only by the library's
// key_pressed, which looks at the BIOS buffer's pointers, must still let
// the BIOS serve the timer and the keyboard, whose interrupts wait while
// the processor is in protected mode. Here the BIOS tick count in low
// memory must move while nothing but key_pressed runs. Status 0 when it
// does.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dos/host.h"

namespace {

constexpr uint32_t BDA_TICKS = 0x46C;  // timer ticks since midnight, 18.2 a second
constexpr uint32_t TICKS = 3;
constexpr long MAX_POLLS = 5000000;  // far more than 3 ticks take, far less than a hang

uint32_t ticks() {
    uint32_t t;
    std::memcpy(&t, dos::linear(BDA_TICKS), sizeof t);
    return t;
}

}  // namespace

int main() {
    dos::install_host();
    const uint32_t start = ticks();
    long polls = 0;
    while (ticks() - start < TICKS && polls < MAX_POLLS) {
        hgl::key_pressed();
        ++polls;
    }
    const bool moved = ticks() - start >= TICKS;
    std::printf("irqs: the clock %s while the program polled the keyboard %ld times\n",
                moved ? "ran" : "stood still", polls);
    return moved ? 0 : 1;
}
