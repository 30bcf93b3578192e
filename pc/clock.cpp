// Clock: the calendar clock behind the BIOS tick count (int 1Ah) and DOS's
// date and time (int 21h), and microsecond waits (int 15h).
//
//   int 1Ah AH=00h  CX:DX ticks since midnight, AL = 1 if midnight passed
//                   since the last read
//   int 21h AH=2Ah  CX year, DH month, DL day, AL weekday (0 = Sunday)
//   int 21h AH=2Ch  CH hour, CL minute, DH second, DL hundredths
//   int 15h AH=86h  wait CX:DX microseconds; CF clear
//
// The machine is switched on at its configured calendar time and its clock
// (virtual or real) runs on from there, so the tick count and DOS's time
// of day are two views of one time and always agree. The timer runs at
// 1193182 / 65536 Hz (about 18.2 ticks a second). The tick count in the
// BIOS data area (0x46C) follows, for programs that read it directly.
#include <algorithm>
#include <chrono>
#include <thread>

#include "pc/machine_c.h"

namespace pc {

namespace {

constexpr uint64_t PIT_HZ = 1193182;
constexpr uint64_t TICK_US_SCALE = 65536ull * 1000000ull;  // us x PIT_HZ / this = ticks
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr int64_t US_PER_SECOND = 1000000;
constexpr int64_t US_PER_DAY = 86400 * US_PER_SECOND;

// A calendar time: the day since 1970 and the microsecond of that day.
struct Moment {
    int64_t day;
    uint64_t us_today;
};

Moment moment_of(int64_t calendar_us) {
    int64_t day = calendar_us / US_PER_DAY, rest = calendar_us % US_PER_DAY;
    if (rest < 0) {
        --day;
        rest += US_PER_DAY;
    }
    return {day, uint64_t(rest)};
}

Moment moment_now(const Machine::Impl &m) { return moment_of(m.calendar_start_us + int64_t(m.now_us())); }

// The BIOS wraps its count after 0x1800B0 ticks, about 0.13 s short of a
// whole day; over those last moments the count stays at its last value,
// so it never runs ahead of the time of day nor wraps before midnight.
uint32_t ticks_of(uint64_t us_today) {
    return uint32_t(std::min<uint64_t>(us_today * PIT_HZ / TICK_US_SCALE, TICKS_PER_DAY - 1));
}

uint64_t first_us_of_tick(uint32_t tick) { return (uint64_t(tick) * TICK_US_SCALE + PIT_HZ - 1) / PIT_HZ; }

}  // namespace

void clock_reset(Machine::Impl &m) {
    Config &c = m.config;
    int64_t start_us;
    if (c.start_time) {
        start_us = std::clamp(*c.start_time, FIRST_DOS_TIME, LAST_DOS_TIME) * US_PER_SECOND;
    } else if (c.clock == Clock::Real) {
        auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
        start_us = std::chrono::duration_cast<std::chrono::microseconds>(since_1970).count();
    } else {
        start_us = VIRTUAL_START_TIME * US_PER_SECOND;
    }
    m.calendar_start_us = start_us;
    c.start_time = start_us / US_PER_SECOND;
    m.last_day = moment_of(start_us).day;
    clock_update_bda(m);
}

void clock_update_bda(Machine::Impl &m) {
    uint64_t machine_us = m.now_us();
    Moment t = moment_now(m);
    uint32_t ticks = ticks_of(t.us_today);
    // The first microsecond of the next tick (or of the next day): until
    // then the BDA holds.
    uint64_t next = ticks + 1 < TICKS_PER_DAY ? first_us_of_tick(ticks + 1) : uint64_t(US_PER_DAY);
    m.bda_ticks_until_us = machine_us + (next - t.us_today);
    uint8_t b[5] = {uint8_t(ticks), uint8_t(ticks >> 8), uint8_t(ticks >> 16), uint8_t(ticks >> 24),
                    uint8_t(t.day != m.last_day)};
    m.write(BDA_TICKS, b, sizeof b);
}

int clock_int1a(Machine::Impl &m, hgl::RealModeRegs &r) {
    if (hgl::hi8(r.eax) != 0x00) return 0;
    m.poll(Poll::Clock, CLOCK_POLL_US);
    Moment t = moment_now(m);
    uint32_t ticks = ticks_of(t.us_today);
    hgl::set_lo16(r.ecx, uint16_t(ticks >> 16));
    hgl::set_lo16(r.edx, uint16_t(ticks));
    hgl::set_lo8(r.eax, t.day != m.last_day ? 1 : 0);
    m.last_day = t.day;
    clock_update_bda(m);
    return 0;
}

int clock_int21(Machine::Impl &m, hgl::RealModeRegs &r) {
    // A program watching the time go by polls the clock, as one on int 1Ah does.
    m.poll(Poll::Clock, CLOCK_POLL_US);
    Moment t = moment_now(m);
    if (hgl::hi8(r.eax) == 0x2A) {
        using namespace std::chrono;
        sys_days day{days{t.day}};
        year_month_day date{day};
        hgl::set_lo16(r.ecx, uint16_t(int(date.year())));
        hgl::set_hi8(r.edx, uint8_t(unsigned(date.month())));
        hgl::set_lo8(r.edx, uint8_t(unsigned(date.day())));
        hgl::set_lo8(r.eax, uint8_t(weekday{day}.c_encoding()));
    } else {
        uint64_t hundredths = t.us_today / 10000;
        hgl::set_hi8(r.ecx, uint8_t(hundredths / 360000));
        hgl::set_lo8(r.ecx, uint8_t(hundredths / 6000 % 60));
        hgl::set_hi8(r.edx, uint8_t(hundredths / 100 % 60));
        hgl::set_lo8(r.edx, uint8_t(hundredths % 100));
    }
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
