// Platform services over the installed host.
//
// Without a host (a program that never attached one) every call has a
// harmless answer: interrupts are refused and leave the registers alone,
// memory reads give zeros, mapping and opening fail, ports read 0xFF, and
// there is no date.
#include "hgl/video/platform.h"

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hgl {

namespace {

// BIOS data area: keyboard buffer head and tail pointers.
constexpr uint32_t BDA_KBD_HEAD = 0x41A;
constexpr uint32_t BDA_KBD_TAIL = 0x41C;

// int 15h 86h takes CX:DX microseconds; the library never asks for more
// than this in one call so that CX stays small on every BIOS.
constexpr unsigned long WAIT_PIECE_MS = 4000;

RealModeRegs regs_ah(uint8_t ah) {
    RealModeRegs r{};
    set_hi8(r.eax, ah);
    return r;
}

}  // namespace

int real_mode_interrupt(int intno, RealModeRegs &regs) {
    const Host *h = installed_host;
    if (!h || !h->real_mode_int) return -1;
    regs.ss = regs.sp = 0;  // the host supplies the real-mode stack
    return h->real_mode_int(h->ctx, intno, &regs);
}

uint32_t transfer_linear() { return installed_host ? installed_host->transfer_linear : 0; }
uint16_t transfer_es() { return uint16_t((transfer_linear() >> 4) & 0xF000); }
uint16_t transfer_di() { return uint16_t(transfer_linear() & 0xFFFF); }

void transfer_clear(size_t n) {
    static const uint8_t zeros[512] = {};
    for (size_t off = 0; off < n; off += sizeof zeros) {
        size_t k = n - off < sizeof zeros ? n - off : sizeof zeros;
        transfer_write(off, zeros, k);
    }
}

void transfer_write(size_t offset, const void *src, size_t n) {
    const Host *h = installed_host;
    if (h && h->write_low) h->write_low(h->ctx, h->transfer_linear + uint32_t(offset), src, n);
}

void transfer_read(size_t offset, void *dst, size_t n) {
    const Host *h = installed_host;
    if (h && h->read_low)
        h->read_low(h->ctx, h->transfer_linear + uint32_t(offset), dst, n);
    else
        std::memset(dst, 0, n);
}

uint16_t read_low_word(uint32_t linear) {
    const Host *h = installed_host;
    uint8_t b[2] = {0, 0};
    if (h && h->read_low) h->read_low(h->ctx, linear, b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

uint8_t *map_physical(uint32_t phys, uint32_t size) {
    const Host *h = installed_host;
    return h && h->map_physical ? h->map_physical(h->ctx, phys, size) : nullptr;
}

uint8_t port_in(uint16_t port) {
    const Host *h = installed_host;
    return h && h->port_in ? h->port_in(h->ctx, port) : 0xFF;
}

void port_out(uint16_t port, uint8_t value) {
    const Host *h = installed_host;
    if (h && h->port_out) h->port_out(h->ctx, port, value);
}

uint16_t bios_read_key() {
    RealModeRegs r = regs_ah(0x00);
    real_mode_interrupt(0x16, r);
    return lo16(r.eax);
}

bool bios_key_waiting(uint16_t *key) {
    RealModeRegs r = regs_ah(0x01);
    r.flags = FLAG_ZF;  // a refused call reads as "no key"
    real_mode_interrupt(0x16, r);
    if (r.flags & FLAG_ZF) return false;
    if (key) *key = lo16(r.eax);
    return true;
}

uint8_t bios_shift_flags() {
    RealModeRegs r = regs_ah(0x02);
    real_mode_interrupt(0x16, r);
    return lo8(r.eax);
}

int key_pressed() {
    // Comparing the buffer pointers costs no interrupt; only when they
    // differ is the BIOS asked, since a pending extended key may still be
    // filtered out by the service.
    if (read_low_word(BDA_KBD_HEAD) == read_low_word(BDA_KBD_TAIL)) return 0;
    RealModeRegs r = regs_ah(0x11);
    r.flags = FLAG_ZF;
    real_mode_interrupt(0x16, r);
    return (r.flags & FLAG_ZF) ? 0 : 1;
}

int wait_key() {
#if HGL_EDITION == 2
    RealModeRegs r = regs_ah(0x08);  // also answers Ctrl-Break
#else
    RealModeRegs r = regs_ah(0x07);
#endif
    real_mode_interrupt(0x21, r);
    return lo8(r.eax);
}

uint32_t bios_ticks() {
    RealModeRegs r = regs_ah(0x00);
    real_mode_interrupt(0x1A, r);
    return uint32_t(lo16(r.ecx)) << 16 | lo16(r.edx);
}

void wait_ms(unsigned long ms) {
    while (ms > 0) {
        unsigned long piece = ms < WAIT_PIECE_MS ? ms : WAIT_PIECE_MS;
        uint32_t us = uint32_t(piece * 1000);
        RealModeRegs r = regs_ah(0x86);
        set_lo16(r.ecx, uint16_t(us >> 16));
        set_lo16(r.edx, uint16_t(us));
        real_mode_interrupt(0x15, r);
        ms -= piece;
    }
}

DosDate dos_get_date() {
    RealModeRegs r = regs_ah(0x2A);
    real_mode_interrupt(0x21, r);
    return {lo16(r.ecx), hi8(r.edx), lo8(r.edx), lo8(r.eax)};
}

DosTime dos_get_time() {
    RealModeRegs r = regs_ah(0x2C);
    real_mode_interrupt(0x21, r);
    return {hi8(r.ecx), lo8(r.ecx), hi8(r.edx), lo8(r.edx)};
}

int64_t calendar_time() {
    // Date and time are two calls, and midnight may pass between them,
    // leaving a date of either day. When the hour went back between the
    // times before and after the date, midnight has passed, and the date
    // taken again is of the day of the time after.
    DosTime before = dos_get_time();
    DosDate date = dos_get_date();
    DosTime after = dos_get_time();
    if (after.hour < before.hour) date = dos_get_date();
    using namespace std::chrono;
    year_month_day ymd{year{date.year}, month{date.month}, day{date.day}};
    if (!ymd.ok() || after.hour > 23 || after.minute > 59 || after.second > 59) return 0;
    return int64_t(sys_days{ymd}.time_since_epoch().count()) * 86400 + after.hour * 3600 + after.minute * 60 +
           after.second;
}

std::FILE *open_file(const char *dos_path) {
    const Host *h = installed_host;
    return h && h->open_file && dos_path ? h->open_file(h->ctx, dos_path) : nullptr;
}

void console_write(const char *text, size_t n) {
    // DOS write to standard output through the transfer area, a piece at a
    // time, as a real-mode program would pass it.
    constexpr size_t PIECE = 512;
    while (n > 0) {
        size_t k = n < PIECE ? n : PIECE;
        transfer_write(0, text, k);
        RealModeRegs r = regs_ah(0x40);
        set_lo16(r.ebx, 1);
        set_lo16(r.ecx, uint16_t(k));
        r.ds = transfer_es();
        set_lo16(r.edx, transfer_di());
        if (real_mode_interrupt(0x21, r) != 0) std::fwrite(text, 1, k, stdout);
        text += k;
        n -= k;
    }
}

int console_printf(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    const int n = console_vprintf(format, ap);
    va_end(ap);
    return n;
}

int console_vprintf(const char *format, va_list ap) {
    char small[256];
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(small, sizeof small, format, ap);
    if (n >= 0 && size_t(n) < sizeof small) {
        console_write(small, size_t(n));
    } else if (n >= 0) {
        // Longer than the line buffer: format again into a block of its size
        // rather than cut the text short.
        std::string big(size_t(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, again);
        console_write(big.data(), size_t(n));
    }
    va_end(again);
    return n;
}

void exit_program(int status) {
    const Host *h = installed_host;
    if (h && h->exit_program) h->exit_program(h->ctx, status);
    std::exit(status);
}

}  // namespace hgl
