// Platform services: the library's only door to its host.
//
// The library was written for a 32-bit DOS extender. Everything it takes
// from that host is here, one operation each: real-mode interrupts with a
// DPMI register block (video BIOS, keyboard BIOS, clock, waits, DOS with
// its date and time), the transfer area below 1 MB, reads of conventional
// memory, the physical mapping of the frame buffer, the VGA ports, and
// opening files by their DOS paths. A front-end installs a Host once at
// start; tests may replace it.
// Nothing else in the library knows what is on the other side.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace hgl {

// The DPMI 0.9 real-mode call structure (function 0300h), 50 bytes.
struct RealModeRegs {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
// The compiler may pad the struct to 52; the 50 bytes that DPMI reads are laid out as it expects.
static_assert(offsetof(RealModeRegs, ss) + sizeof(uint16_t) == 0x32, "DPMI register block is 50 bytes");

constexpr uint16_t FLAG_CF = 0x0001;
constexpr uint16_t FLAG_ZF = 0x0040;

// 8- and 16-bit views of the 32-bit registers, as real-mode code sees them.
constexpr uint16_t lo16(uint32_t r) { return uint16_t(r); }
constexpr uint8_t lo8(uint32_t r) { return uint8_t(r); }
constexpr uint8_t hi8(uint32_t r) { return uint8_t(r >> 8); }
constexpr void set_lo16(uint32_t &r, uint16_t v) { r = (r & 0xFFFF0000u) | v; }
constexpr void set_lo8(uint32_t &r, uint8_t v) { r = (r & 0xFFFFFF00u) | v; }
constexpr void set_hi8(uint32_t &r, uint8_t v) { r = (r & 0xFFFF00FFu) | uint32_t(v) << 8; }

// What a host supplies. Every callback gets ctx back.
struct Host {
    void *ctx;
    // DPMI 0300h: simulate a real-mode interrupt. 0 performed, -1 refused.
    int (*real_mode_int)(void *ctx, int intno, RealModeRegs *regs);
    // Linear address of the transfer area (DPMI 0100h), at least 512 bytes, below 1 MB.
    uint32_t transfer_linear;
    // The first megabyte, as a DPMI program reaches it through a selector.
    void (*read_low)(void *ctx, uint32_t linear, void *dst, size_t n);
    void (*write_low)(void *ctx, uint32_t linear, const void *src, size_t n);
    // DPMI 0800h: map a physical range. nullptr when refused.
    uint8_t *(*map_physical)(void *ctx, uint32_t phys, uint32_t size);
    uint8_t (*port_in)(void *ctx, uint16_t port);
    void (*port_out)(void *ctx, uint16_t port, uint8_t value);
    // fopen(path, "rb") on the DOS drive; nullptr when there is no such file.
    std::FILE *(*open_file)(void *ctx, const char *dos_path);
    // exit(): ends the program with a status. Must not return.
    void (*exit_program)(void *ctx, int status);
};

// The installed host. An inline variable, so that a host library can
// install itself without a link-order dependency on either edition.
inline const Host *installed_host = nullptr;

inline void install_host(const Host *host) { installed_host = host; }

// Real-mode services.
int real_mode_interrupt(int intno, RealModeRegs &regs);
uint32_t transfer_linear();
uint16_t transfer_es();  // the transfer area as ES:DI
uint16_t transfer_di();
void transfer_clear(size_t n);
void transfer_write(size_t offset, const void *src, size_t n);
void transfer_read(size_t offset, void *dst, size_t n);
uint16_t read_low_word(uint32_t linear);
uint8_t *map_physical(uint32_t phys, uint32_t size);

// VGA ports.
uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

// Keyboard and clock.
uint16_t bios_read_key();              // int 16h 00h: AH scan, AL character
bool bios_key_waiting(uint16_t *key);  // int 16h 01h: false (ZF) when none
uint8_t bios_shift_flags();            // int 16h 02h
int key_pressed();                     // BDA head/tail, then int 16h 11h
int wait_key();                        // int 21h 07h (08h in the second edition)
uint32_t bios_ticks();                 // int 1Ah 00h: CX:DX
void wait_ms(unsigned long ms);        // int 15h 86h in pieces of <= 4000 ms

// DOS's calendar (int 21h 2Ah and 2Ch).
struct DosDate {
    uint16_t year;    // 1980..2099
    uint8_t month;    // 1..12
    uint8_t day;      // 1..31
    uint8_t weekday;  // 0 = Sunday
};
struct DosTime {
    uint8_t hour, minute, second, hundredths;
};
DosDate dos_get_date();
DosTime dos_get_time();

// Standard services that touch the host.
std::FILE *open_file(const char *dos_path);
void console_write(const char *text, size_t n);  // int 21h 40h, handle 1
int console_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
int console_vprintf(const char *format, va_list ap);
// time(): seconds since 1970 from DOS's date and time, taken as UTC; 0
// when the host gives no date.
int64_t calendar_time();
[[noreturn]] void exit_program(int status);

}  // namespace hgl
