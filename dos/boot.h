// What the real-mode stub (stub.asm) hands the program at its start, and
// the two far calls into it. Internal to the DOS host.
#pragma once

#include <cstdint>

#include "dos/host.h"

namespace dos {

// A far pointer as the lcall instruction takes it from memory.
struct FarPointer {
    uint32_t offset;
    uint16_t selector, unused;
};

// Laid out as the stub's boot block.
struct Boot {
    FarPointer int_call;   // EAX = interrupt, EDX = register block
    FarPointer exit_call;  // EAX = status; does not return
    uint32_t transfer;     // linear address of the transfer area, below 1 MB
    uint32_t transfer_size;
    uint32_t heap_start, heap_end;  // the memory sbrk hands out
    uint32_t psp;                   // linear address of the program segment prefix
    uint32_t image;                 // where the program was loaded (ELF address 0)
};
static_assert(sizeof(Boot) == 40, "the stub's boot block");

// A copy of the stub's block, at a fixed address: the far calls take their
// pointers from it with no register to spare for finding it.
extern Boot boot;

}  // namespace dos
