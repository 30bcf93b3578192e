// The library's host on a DOS PC: each operation of the platform layer
// becomes the real thing. Real-mode interrupts go through the stub's
// int_call, memory below 1 MB and the frame buffer are read and written
// where they are (the data segment is flat and there is no paging, so a
// physical address is its own linear address), the VGA ports are the
// processor's in and out instructions, and files are newlib's over DOS.
#include "dos/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/boot.h"

namespace dos {

PollHook poll_hook = nullptr;

namespace {

// BIOS data area: the keyboard buffer's head pointer.
constexpr uint32_t BDA_KBD_HEAD = 0x41A;

uint32_t last_phys = 0, last_size = 0;

void poll(Poll why) {
    if (poll_hook) poll_hook(why);
}

// A blocking read returns at once when a key waits; with a hook set, wait
// here, giving the hook its turns, until one does.
void wait_for_key() {
    for (;;) {
        poll(Poll::Keyboard);
        hgl::RealModeRegs r{};
        hgl::set_hi8(r.eax, 0x11);  // enhanced keystroke status: ZF set when none
        real_int(0x16, r);
        if (!(r.flags & hgl::FLAG_ZF)) return;
        if (!poll_hook) return;  // the hook took itself off: read as any program
    }
}

// DOS's console read gives an extended key as 0 and then, at the next
// read, its scan code, which DOS holds: that read takes nothing from the
// BIOS buffer and must not wait for it.
bool dos_holds_scan = false;

int host_int(void *, int intno, hgl::RealModeRegs *regs) {
    const uint8_t ah = hgl::hi8(regs->eax);
    const bool console_read = intno == 0x21 && (ah == 0x07 || ah == 0x08);
    if (poll_hook) {
        if (intno == 0x16 && (ah == 0x01 || ah == 0x11)) poll(Poll::Keyboard);
        if ((intno == 0x16 && (ah == 0x00 || ah == 0x10)) || (console_read && !dos_holds_scan))
            wait_for_key();
        if (intno == 0x1A) poll(Poll::Clock);
        if (intno == 0x15 && ah == 0x86) poll(Poll::Wait);
    }
    const bool mode_set = intno == 0x10 && (ah == 0x00 || hgl::lo16(regs->eax) == 0x4F02);
    const int done = real_int(intno, *regs);
    if (console_read) dos_holds_scan = !dos_holds_scan && hgl::lo8(regs->eax) == 0;
    if (mode_set) poll(Poll::ModeSet);
    return done;
}

uint8_t in_port(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void out_port(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

// Interrupts are off in protected mode, so the keyboard's and the timer's
// wait in the interrupt controller until the next real-mode call. A
// program that waits for a key by the BIOS buffer's pointers alone makes
// none: before each look at them, when the controller holds a request
// that is not masked, a call that changes nothing (int 11h, the equipment
// list) lets the BIOS take it.
void let_interrupts_in() {
    out_port(0x20, 0x0A);  // OCW3: the next read of port 20h gives the request register
    const uint8_t requests = in_port(0x20), masked = in_port(0x21);
    if (!(requests & ~masked)) return;
    hgl::RealModeRegs r{};
    real_int(0x11, r);
}

void host_read_low(void *, uint32_t address, void *dst, size_t n) {
    if (address <= BDA_KBD_HEAD && BDA_KBD_HEAD < address + n) {
        poll(Poll::Keyboard);
        let_interrupts_in();
    }
    std::memcpy(dst, linear(address), n);
}

void host_write_low(void *, uint32_t address, const void *src, size_t n) {
    std::memcpy(linear(address), src, n);
}

uint8_t *host_map(void *, uint32_t phys, uint32_t size) {
    if (phys == 0) return nullptr;  // no frame buffer sits on the interrupt vectors
    last_phys = phys;
    last_size = size;
    return linear(phys);
}

uint8_t host_in(void *, uint16_t port) {
    if (port == 0x3DA) poll(Poll::Retrace);
    return in_port(port);
}

void host_out(void *, uint16_t port, uint8_t value) { out_port(port, value); }

std::FILE *host_open(void *, const char *dos_path) { return std::fopen(dos_path, "rb"); }

void host_exit(void *, int status) { std::exit(status); }

hgl::Host host;

}  // namespace

int real_int(int intno, hgl::RealModeRegs &regs) {
    uint32_t eax = uint32_t(intno) & 0xFF;
    asm volatile("lcall *%[call]"
                 : "+a"(eax)
                 : "d"(&regs), [call] "m"(boot.int_call)
                 : "ebx", "ecx", "esi", "edi", "memory", "cc");
    return 0;
}

uint32_t transfer_linear() { return boot.transfer; }
uint32_t transfer_size() { return boot.transfer_size; }
uint32_t mapped_phys() { return last_phys; }
uint32_t mapped_size() { return last_size; }

void install_host() {
    host = {nullptr,  host_int, boot.transfer, host_read_low, host_write_low,
            host_map, host_in,  host_out,      host_open,     host_exit};
    hgl::install_host(&host);
}

}  // namespace dos
