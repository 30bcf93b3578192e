// Clock: the BIOS tick count (int 1Ah) and microsecond waits (int 15h).
//
//   int 1Ah AH=00h  CX:DX ticks since midnight, AL = 1 if midnight passed
//                   since the last read
//   int 15h AH=86h  wait CX:DX microseconds; CF clear
//
// The timer runs at 1193182 / 65536 Hz (about 18.2 ticks a second) from
// the machine's clock: the machine is switched on at midnight. The tick
// count in the BIOS data area (0x46C) follows, for programs that read it
// directly.
#include <thread>

#include "pc/machine_c.h"

namespace pc {

namespace {

constexpr uint64_t PIT_HZ = 1193182;
constexpr uint64_t TICKS_PER_DAY = 0x1800B0;

uint64_t ticks_since_start(uint64_t us) {
    return uint64_t((unsigned __int128)us * PIT_HZ / (65536ull * 1000000ull));
}

uint32_t ticks_today(uint64_t ticks) { return uint32_t(ticks % TICKS_PER_DAY); }
uint32_t days(uint64_t ticks) { return uint32_t(ticks / TICKS_PER_DAY); }

}  // namespace

void clock_update_bda(Machine::Impl &m) {
    uint64_t t = ticks_since_start(m.now_us());
    // The first microsecond of the next tick: until then the BDA holds.
    m.bda_ticks_until_us =
        uint64_t(((unsigned __int128)(t + 1) * 65536ull * 1000000ull + PIT_HZ - 1) / PIT_HZ);
    uint32_t today = ticks_today(t);
    uint8_t b[5] = {uint8_t(today), uint8_t(today >> 8), uint8_t(today >> 16), uint8_t(today >> 24),
                    uint8_t(days(t) != m.last_day)};
    m.write(BDA_TICKS, b, sizeof b);
}

int clock_int1a(Machine::Impl &m, hgl::RealModeRegs &r) {
    if (hgl::hi8(r.eax) != 0x00) return 0;
    m.poll(Poll::Clock, CLOCK_POLL_US);
    uint64_t t = ticks_since_start(m.now_us());
    uint32_t today = ticks_today(t);
    hgl::set_lo16(r.ecx, uint16_t(today >> 16));
    hgl::set_lo16(r.edx, uint16_t(today));
    hgl::set_lo8(r.eax, days(t) != m.last_day ? 1 : 0);
    m.last_day = days(t);
    clock_update_bda(m);
    return 0;
}

int clock_int15(Machine::Impl &m, hgl::RealModeRegs &r) {
    if (hgl::hi8(r.eax) != 0x86) {
        // Not offered: the BIOS answers CF set, AH = 86h.
        r.flags |= hgl::FLAG_CF;
        hgl::set_hi8(r.eax, 0x86);
        return 0;
    }
    uint64_t us = uint64_t(hgl::lo16(r.ecx)) << 16 | hgl::lo16(r.edx);
    if (m.config.clock == Clock::Virtual) {
        m.poll(Poll::Wait, us);
    } else {
        uint64_t until = m.now_us() + us;
        for (;;) {
            if (m.machine.on_poll) m.machine.on_poll(Poll::Wait);
            uint64_t now = m.now_us();
            if (now >= until) break;
            uint64_t left = until - now;
            std::this_thread::sleep_for(std::chrono::microseconds(left < 1000 ? left : 1000));
        }
    }
    clock_update_bda(m);
    r.flags &= uint16_t(~hgl::FLAG_CF);
    hgl::set_hi8(r.eax, 0);
    return 0;
}

}  // namespace pc
