// The machine's calendar clock, as the library reads it: DOS's date and
// time, the BIOS tick count since midnight and its midnight flag, and the
// calendar time taken from them.
#include <ctime>
#include <optional>

#include "machine_fixture.h"

namespace {

using namespace pctest;

constexpr uint64_t SECOND = 1000000, HOUR = 3600 * SECOND;

// The BIOS tick count of a moment of the day: 1193182 / 65536 a second.
uint32_t ticks_at(uint64_t us_today) { return uint32_t(us_today * 1193182 / (65536 * SECOND)); }

pc::Config starting_at(std::optional<int64_t> t, pc::Clock clock = pc::Clock::Virtual) {
    pc::Config c = vram(1024);
    c.start_time = t;
    c.clock = clock;
    return c;
}

uint32_t bda_ticks() { return u32(peek(0x46C, 4), 0); }
uint8_t bda_midnight_flag() { return peek(0x470, 1)[0]; }

// int 1Ah 00h as a program sees it: the count, and AL the midnight flag.
uint32_t ticks_and_flag(uint8_t *flag) {
    hgl::RealModeRegs r = regs_ax(0x0000);
    hgl::real_mode_interrupt(0x1A, r);
    *flag = hgl::lo8(r.eax);
    return uint32_t(hgl::lo16(r.ecx)) << 16 | hgl::lo16(r.edx);
}

TEST(Calendar, DateAndTimeComeFromTheStartTime) {
    struct Case {
        const char *when;
        int64_t start;
        uint64_t later_us;  // of machine time before the reads
        uint16_t year;
        uint8_t month, day, weekday, hour, minute, second, hundredths;
    } cases[] = {
        {"the virtual clock's start", pc::VIRTUAL_START_TIME, 0, 2026, 1, 1, 4, 9, 0, 0, 0},
        {"the first DOS day", 315532800, 0, 1980, 1, 1, 2, 0, 0, 0, 0},
        {"hundredths", 951827696, 1'234'500, 2000, 2, 29, 2, 12, 34, 57, 23},
        {"into a leap day", 1709251199 - 86400, 1'500'000, 2024, 2, 29, 4, 0, 0, 0, 50},
        {"into a new year", 1704067199, SECOND, 2024, 1, 1, 1, 0, 0, 0, 0},
        {"a day later", pc::VIRTUAL_START_TIME, 24 * HOUR + 61 * SECOND, 2026, 1, 2, 5, 9, 1, 1, 0},
        {"the last DOS second", 4102444799, 999'000, 2099, 12, 31, 4, 23, 59, 59, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        pc::Machine m(starting_at(c.start));
        m.attach();
        m.advance_us(c.later_us);
        hgl::DosDate d = hgl::dos_get_date();
        hgl::DosTime t = hgl::dos_get_time();
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.weekday, c.weekday);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.second, c.second);
        EXPECT_EQ(t.hundredths, c.hundredths);
        // Three more reads: time, date, time.
        EXPECT_EQ(hgl::calendar_time(), c.start + int64_t((c.later_us + 500) / SECOND));
    }
}

// Reading the date or the time is a clock poll: a program that waits for
// the time to change sees it change.
TEST(Calendar, ReadingTheTimeIsAClockPoll) {
    pc::Machine m(starting_at(pc::VIRTUAL_START_TIME));
    m.attach();
    std::vector<pc::Poll> polls;
    m.on_poll = [&](pc::Poll p) { polls.push_back(p); };
    hgl::dos_get_date();
    hgl::dos_get_time();
    EXPECT_EQ(polls, (std::vector<pc::Poll>{pc::Poll::Clock, pc::Poll::Clock}));
    EXPECT_EQ(m.now_us(), 200u);
    int reads = 0;
    while (hgl::dos_get_time().second == 0) ++reads;
    EXPECT_EQ(reads, 9997);  // a second of 100 us polls, less the two above and the last
}

TEST(Calendar, StartTimeDefaultsToTheClocksOwn) {
    pc::Machine a(starting_at(std::nullopt)), b(starting_at(std::nullopt));
    EXPECT_EQ(a.config().start_time, pc::VIRTUAL_START_TIME);
    a.attach();
    int64_t t = hgl::calendar_time();
    uint32_t ticks = hgl::bios_ticks();
    EXPECT_EQ(t, pc::VIRTUAL_START_TIME);
    b.attach();  // the same again: headless runs repeat
    EXPECT_EQ(hgl::calendar_time(), t);
    EXPECT_EQ(hgl::bios_ticks(), ticks);

    int64_t host_now = std::time(nullptr);
    pc::Machine real(starting_at(std::nullopt, pc::Clock::Real));
    real.attach();
    EXPECT_NEAR(double(hgl::calendar_time()), double(host_now), 2);
    EXPECT_NEAR(double(*real.config().start_time), double(host_now), 2);

    // A real clock runs from a given start too.
    pc::Machine given(starting_at(951827696, pc::Clock::Real));
    given.attach();
    EXPECT_NEAR(double(hgl::calendar_time()), 951827696, 2);
}

TEST(Calendar, StartOutsideWhatDosNamesIsTheNearestItNames) {
    EXPECT_EQ(pc::Machine(starting_at(0)).config().start_time, pc::FIRST_DOS_TIME);
    EXPECT_EQ(pc::Machine(starting_at(-5'000'000'000'000)).config().start_time, pc::FIRST_DOS_TIME);
    EXPECT_EQ(pc::Machine(starting_at(1ll << 62)).config().start_time, pc::LAST_DOS_TIME);
}

TEST(Calendar, NoHostNoDate) {
    ASSERT_EQ(hgl::installed_host, nullptr);
    EXPECT_EQ(hgl::dos_get_date().month, 0);
    EXPECT_EQ(hgl::calendar_time(), 0);
}

// Midnight may pass between the reads of the time, the date and the time
// again, at any of them: the calendar time is never a day off.
TEST(Calendar, CalendarTimeAcrossMidnight) {
    const int64_t last_second = 1704067199;  // 2023-12-31 23:59:59
    // Each read polls 100 us first: midnight comes before the first read,
    // between the first and the date, between the date and the second,
    // after the last.
    for (uint64_t lead : {999'950u, 999'850u, 999'750u, 999'650u}) {
        SCOPED_TRACE(lead);
        pc::Machine m(starting_at(last_second));
        m.attach();
        m.advance_us(lead);
        int64_t before = last_second + int64_t(m.now_us() / SECOND);
        int64_t t = hgl::calendar_time();
        int64_t after = last_second + int64_t(m.now_us() / SECOND);
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
    }
}

TEST(Calendar, TicksCountFromMidnightAt18Point2Hz) {
    pc::Machine m(starting_at(pc::VIRTUAL_START_TIME));
    m.attach();
    const uint64_t nine = 9 * HOUR;
    EXPECT_EQ(hgl::bios_ticks(), ticks_at(nine + 100));
    EXPECT_EQ(ticks_at(nine), 589891u);
    hgl::wait_ms(10000);  // three int 15h calls: 4000, 4000, 2000 ms
    EXPECT_EQ(hgl::bios_ticks(), ticks_at(nine + 10 * SECOND + 200));
    m.advance_us(HOUR);
    uint32_t t = hgl::bios_ticks();
    EXPECT_EQ(t, ticks_at(nine + HOUR + 10 * SECOND + 300));
    // The tick count in the BIOS data area keeps in step.
    EXPECT_EQ(bda_ticks(), t);
    m.advance_us(55000);
    EXPECT_EQ(bda_ticks(), t + 1);
}

// Through a whole day, the tick count says the time of day that DOS says.
TEST(Calendar, TicksAgreeWithTheTimeOfDay) {
    pc::Machine m(starting_at(pc::VIRTUAL_START_TIME));
    m.attach();
    for (int step = 0; step < 30; ++step) {
        m.advance_us(47 * 60 * SECOND + 13'370'000);
        hgl::DosTime t = hgl::dos_get_time();
        uint32_t ticks = hgl::bios_ticks();
        uint64_t dos_us = ((t.hour * 60 + t.minute) * 60 + t.second) * SECOND + t.hundredths * 10000;
        SCOPED_TRACE(dos_us);
        uint64_t tick_us = uint64_t(ticks) * 65536 * SECOND / 1193182;
        // DOS's time is cut to hundredths, the count to ticks of 55 ms,
        // and the count is read 100 us later.
        EXPECT_LT(tick_us, dos_us + 10100);
        EXPECT_LT(dos_us, tick_us + 55000);
        EXPECT_EQ(bda_ticks(), ticks);
    }
}

TEST(Calendar, MidnightSetsTheFlagOnce) {
    pc::Machine m(starting_at(1704067199));  // 2023-12-31 23:59:59
    m.attach();
    uint8_t flag = 0xFF;
    EXPECT_EQ(ticks_and_flag(&flag), ticks_at(86399 * SECOND + 100));
    EXPECT_EQ(flag, 0);
    // The last moments of the day: the count has reached its last value
    // and waits there for midnight.
    m.advance_us(950'000);
    EXPECT_EQ(ticks_and_flag(&flag), 0x1800AFu);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(bda_midnight_flag(), 0);

    m.advance_us(50'000);  // midnight
    EXPECT_EQ(bda_ticks(), 0u);
    EXPECT_EQ(bda_midnight_flag(), 1);
    EXPECT_EQ(ticks_and_flag(&flag), 0u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(bda_midnight_flag(), 0);
    EXPECT_EQ(ticks_and_flag(&flag), 0u);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(hgl::dos_get_date().day, 1);
    EXPECT_EQ(hgl::calendar_time(), 1704067200);

    // Two midnights between reads still read as one flag.
    m.advance_us(48 * HOUR);
    uint32_t ticks = ticks_and_flag(&flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ticks, bda_ticks());
}

}  // namespace
