// REGS.EXE: the stub's real-mode calls against two interrupt handlers of
// its own, so that every register of the DPMI block is seen going in and
// coming out. Run in DOSBox by the DOS build's tests; status 0 when every
// check holds, 1 otherwise, with a line per failed check.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dos/host.h"

namespace {

using hgl::RealModeRegs;

// Two free user vectors.
constexpr int INT_TRANSFORM = 0x60, INT_PLAIN = 0x61;
constexpr uint32_t CODE_OFFSET = 2048;  // in the transfer area, past what the checks use

// Real-mode code of the handlers.
// clang-format off
constexpr uint8_t HANDLERS[] = {
    // INT_TRANSFORM: every general register inverted, DS with ES and FS
    // with GS exchanged, CF set in the flags it returns.
    0x66, 0xF7, 0xD0,  // not eax
    0x66, 0xF7, 0xD3,  // not ebx
    0x66, 0xF7, 0xD1,  // not ecx
    0x66, 0xF7, 0xD2,  // not edx
    0x66, 0xF7, 0xD6,  // not esi
    0x66, 0xF7, 0xD7,  // not edi
    0x66, 0xF7, 0xD5,  // not ebp
    0x1E, 0x06, 0x1F, 0x07,  // push ds, push es, pop ds, pop es
    0x0F, 0xA0, 0x0F, 0xA8, 0x0F, 0xA1, 0x0F, 0xA9,  // push fs, push gs, pop fs, pop gs
    0xF9,              // stc
    0xCA, 0x02, 0x00,  // retf 2: the flags as they are now
    // INT_PLAIN: nothing; IRET gives back the flags the call came with.
    0xCF,
};
// clang-format on
constexpr uint32_t PLAIN_AT = sizeof HANDLERS - 1;

int failures = 0;

void check(bool ok, const char *what) {
    if (ok) return;
    std::printf("regs: %s\n", what);
    ++failures;
}

void set_vector(int n, uint32_t linear_address) {
    const uint16_t vector[2] = {uint16_t(linear_address & 0xF), uint16_t(linear_address >> 4)};
    std::memcpy(dos::linear(uint32_t(n) * 4), vector, 4);
}

RealModeRegs sample() {
    RealModeRegs r{};
    r.edi = 0x01234567, r.esi = 0x89ABCDEF, r.ebp = 0x13579BDF, r.reserved = 0x5A5A5A5A;
    r.ebx = 0x2468ACE0, r.edx = 0xF0E1D2C3, r.ecx = 0xB4A59687, r.eax = 0x78695A4B;
    r.es = 0x1234, r.ds = 0x5678, r.fs = 0x9ABC, r.gs = 0xDEF0;
    r.ip = 0x1111, r.cs = 0x2222, r.sp = 0, r.ss = 0;  // SS:SP 0: the host's stack
    return r;
}

int program() {
    // The transfer area as the library addresses it: ES on a 64 KB
    // boundary, and the whole area within that segment.
    const uint32_t t = dos::transfer_linear();
    check(t + dos::transfer_size() <= 0x100000, "the transfer area is below 1 MB");
    check((t & 0xFFFF) + dos::transfer_size() <= 0x10000, "the transfer area crosses no 64 KB boundary");
    check(dos::transfer_size() >= 512, "the transfer area holds 512 bytes");

    uint32_t saved[2];
    std::memcpy(saved, dos::linear(INT_TRANSFORM * 4), sizeof saved);
    std::memcpy(dos::linear(t + CODE_OFFSET), HANDLERS, sizeof HANDLERS);
    set_vector(INT_TRANSFORM, t + CODE_OFFSET);
    set_vector(INT_PLAIN, t + CODE_OFFSET + PLAIN_AT);

    // Kept in protected mode across the call: the frame pointer, and what
    // the compiler keeps in the callee-saved registers around it.
    volatile uint32_t canary = 0xC0FFEE;

    const RealModeRegs in = sample();
    RealModeRegs out = in;
    check(dos::real_int(INT_TRANSFORM, out) == 0, "the call is performed");
    check(out.eax == ~in.eax && out.ebx == ~in.ebx && out.ecx == ~in.ecx && out.edx == ~in.edx,
          "EAX EBX ECX EDX go in and come out whole");
    check(out.esi == ~in.esi && out.edi == ~in.edi && out.ebp == ~in.ebp,
          "ESI EDI EBP go in and come out whole");
    check(out.ds == in.es && out.es == in.ds, "DS and ES go in and come out");
    check(out.fs == in.gs && out.gs == in.fs, "FS and GS go in and come out");
    check(out.flags & hgl::FLAG_CF, "the flags come out as the interrupt left them (CF)");
    check(out.reserved == in.reserved && out.ip == in.ip && out.cs == in.cs && out.sp == 0 && out.ss == 0,
          "the reserved dword, CS:IP and SS:SP are left as they came");

    for (uint16_t flags : {uint16_t(0), uint16_t(hgl::FLAG_CF | hgl::FLAG_ZF)}) {
        RealModeRegs r = sample();
        r.flags = flags;
        dos::real_int(INT_PLAIN, r);
        check((r.flags & (hgl::FLAG_CF | hgl::FLAG_ZF)) == flags,
              "the flags go in as the block gives them (CF, ZF)");
        check(r.eax == sample().eax && r.ebp == sample().ebp && r.ds == sample().ds,
              "a handler that changes nothing gives the registers back");
    }
    check(canary == 0xC0FFEE, "the program's stack and frame survive the call");

    std::memcpy(dos::linear(INT_TRANSFORM * 4), saved, sizeof saved);
    std::printf("regs: %d failed\n", failures);
    return failures ? 1 : 0;
}

}  // namespace

int main() {
    dos::install_host();
    return program();
}
