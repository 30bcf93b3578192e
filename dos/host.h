// The DOS host of the library: a PC with a VBE 2.0 card, reached from flat
// 32-bit protected mode through the real-mode stub (stub.asm), with newlib
// as the C library over DOS.
#pragma once

#include <cstdint>

#include "hgl/video/platform.h"

namespace dos {

// Installs the host for the library; the start-up calls it before main.
void install_host();

// Why the host calls the poll hook: the program is about to poll or wait,
// or has just set a display mode.
enum class Poll {
    Keyboard,  // int 16h 01h/11h, a read of the BIOS keyboard head word, each turn of a blocking read
    Clock,     // int 1Ah
    Retrace,   // a read of port 3DAh
    Wait,      // int 15h 86h
    ModeSet,   // int 10h 00h or 4F02h has returned
};
using PollHook = void (*)(Poll why);

// nullptr: the programs read the keyboard as any DOS program does. While a
// hook is set, a blocking key read (int 16h 00h/10h, int 21h 07h/08h) is
// a loop of { hook(Keyboard); int 16h 11h } until a key waits, and only then
// the read, so that a key the hook puts in the BIOS buffer is taken at once.
extern PollHook poll_hook;

// The interrupt itself, never hooked: for the hook's own calls. 0 done.
int real_int(int intno, hgl::RealModeRegs &regs);

// Memory below 1 MB and the frame buffer at their linear (= physical)
// addresses: the data segment is flat, from 0, and there is no paging.
// The compiler is kept from reasoning about the pointer: to it a small
// constant address is an offset from null, which it would warn about or
// drop, while here 0 is the first interrupt vector.
inline uint8_t *linear(uint32_t address) {
    uint8_t *p = reinterpret_cast<uint8_t *>(address);
    asm("" : "+r"(p));
    return p;
}

// The transfer area below 1 MB, as a linear address, and its size.
uint32_t transfer_linear();
uint32_t transfer_size();

// The last physical range the library mapped (its frame buffer); 0 before any.
uint32_t mapped_phys();
uint32_t mapped_size();

}  // namespace dos

// The script player, when one is linked: the start-up calls it with the
// DOS path in the environment variable HGLPLAY, before the program.
extern "C" void dos_player_start(const char *script_path) __attribute__((weak));
