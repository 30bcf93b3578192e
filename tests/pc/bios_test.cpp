// The keyboard BIOS, the clock and the DOS console output of the virtual
// PC, driven through the library's platform layer.
#include <chrono>
#include <string>
#include <vector>

#include "machine_fixture.h"

namespace {

using namespace pctest;

class Bios : public MachineTest {};

uint16_t word(uint32_t linear) { return hgl::read_low_word(linear); }

TEST_F(Bios, KeysSitInTheBiosRing) {
    EXPECT_EQ(word(0x41A), 0x1E);
    EXPECT_EQ(word(0x41C), 0x1E);
    EXPECT_EQ(hgl::key_pressed(), 0);
    uint16_t key = 0x5555;
    EXPECT_FALSE(hgl::bios_key_waiting(&key));
    EXPECT_EQ(key, 0x5555);

    m.push_key(0x1E, 'a');
    m.push_key(0x1C, 0x0D);
    m.push_key(0x3B, 0x00);  // F1
    EXPECT_EQ(word(0x41C), 0x1E + 6);
    EXPECT_EQ(word(0x41E), 0x1E61);
    EXPECT_EQ(word(0x422), 0x3B00);

    // Looking takes nothing.
    EXPECT_EQ(hgl::key_pressed(), 1);
    ASSERT_TRUE(hgl::bios_key_waiting(&key));
    EXPECT_EQ(key, 0x1E61);
    EXPECT_EQ(m.keys_queued(), 3u);

    EXPECT_EQ(hgl::bios_read_key(), 0x1E61);
    EXPECT_EQ(hgl::bios_read_key(), 0x1C0D);
    EXPECT_EQ(hgl::bios_read_key(), 0x3B00);
    EXPECT_EQ(word(0x41A), word(0x41C));
    EXPECT_EQ(hgl::key_pressed(), 0);
    EXPECT_FALSE(hgl::bios_key_waiting(nullptr));
}

// The ring holds 15 keys and wraps; more wait outside it, all in order.
TEST_F(Bios, MoreKeysThanTheRingHolds) {
    for (int i = 0; i < 40; ++i) m.push_key(uint8_t(0x10 + i), uint8_t('A' + i % 26));
    EXPECT_EQ(m.keys_queued(), 40u);
    EXPECT_EQ((word(0x41C) - word(0x41A) + 32) % 32, 30);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(hgl::bios_read_key(), uint16_t((0x10 + i) << 8 | ('A' + i % 26))) << i;
        uint16_t head = word(0x41A), tail = word(0x41C);
        EXPECT_TRUE(head >= 0x1E && head < 0x3E && tail >= 0x1E && tail < 0x3E);
    }
    EXPECT_EQ(m.keys_queued(), 0u);
}

// A key's shift flags become the machine's when the program reads the
// key, so reading the flags right after the key tells how it was typed.
TEST_F(Bios, ShiftFlagsTravelWithTheirKey) {
    m.push_key(0x39, ' ', pc::SHIFT_LEFT);
    m.push_key(0x1E, 'A', pc::CAPS_LOCK);
    m.set_shift_flags(pc::CTRL | pc::ALT);
    EXPECT_EQ(hgl::bios_shift_flags(), pc::CTRL | pc::ALT);
    EXPECT_EQ(hgl::key_pressed(), 1);
    EXPECT_EQ(hgl::bios_shift_flags(), pc::CTRL | pc::ALT) << "looking is not reading";

    EXPECT_EQ(hgl::bios_read_key(), 0x3920);
    EXPECT_EQ(hgl::bios_shift_flags(), pc::SHIFT_LEFT);
    EXPECT_EQ(peek(0x417, 1)[0], pc::SHIFT_LEFT);
    EXPECT_EQ(hgl::bios_read_key(), 0x1E41);
    EXPECT_EQ(m.shift_flags(), pc::CAPS_LOCK);
}

// 00h and 01h serve the original keyboard: its grey keys as their keypad
// twins, the keys it lacked passed over; 10h and 11h see everything.
TEST_F(Bios, OriginalAndEnhancedServices) {
    m.push_key(0x85, 0x00);  // F11
    m.push_key(0x48, 0xE0);  // grey Up
    m.push_key(0xE0, 0x0D);  // keypad Enter
    m.push_key(0xE0, 0x2F);  // keypad /
    EXPECT_EQ(hgl::key_pressed(), 1);
    hgl::RealModeRegs r = regs_ax(0x1100);
    hgl::real_mode_interrupt(0x16, r);
    EXPECT_EQ(ax_of(r), 0x8500);
    r = regs_ax(0x1000);
    hgl::real_mode_interrupt(0x16, r);
    EXPECT_EQ(ax_of(r), 0x8500);

    m.push_key(0x86, 0x00);  // F12, to be dropped by 01h
    m.push_key(0x1E, 'a');
    EXPECT_EQ(hgl::bios_read_key(), 0x4800);
    EXPECT_EQ(hgl::bios_read_key(), 0x1C0D);
    EXPECT_EQ(hgl::bios_read_key(), 0x352F);
    uint16_t key;
    ASSERT_TRUE(hgl::bios_key_waiting(&key));
    EXPECT_EQ(key, 0x1E61);
    EXPECT_EQ(m.keys_queued(), 1u);
}

// A program that corrupts the ring's pointers loses its keys, but the
// BIOS never reads outside the ring.
TEST_F(Bios, BrokenRingPointersAreRepaired) {
    m.push_key(0x1E, 'a');
    uint8_t bad[2] = {0xFF, 0x7F};
    poke(0x41A, bad, 2);
    EXPECT_FALSE(hgl::bios_key_waiting(nullptr));
    EXPECT_EQ(word(0x41A), 0x1E);
    m.push_key(0x30, 'b');
    EXPECT_EQ(hgl::bios_read_key(), 0x3062);

    // Keys waiting outside the full ring move in once it is repaired.
    for (int i = 0; i < 17; ++i) m.push_key(uint8_t(0x10 + i), 'x');
    poke(0x41C, bad, 2);
    EXPECT_EQ(hgl::bios_read_key(), 0x1F78);
    EXPECT_EQ(hgl::bios_read_key(), 0x2078);
    EXPECT_EQ(m.keys_queued(), 0u);
}

TEST_F(Bios, BlockingReadWaitsForTheFrontEnd) {
    EXPECT_THROW(
        {
            try {
                hgl::bios_read_key();
            } catch (const pc::Exit &e) {
                EXPECT_EQ(e.status, pc::EXIT_NO_KEYS);
                throw;
            }
        },
        pc::Exit);

    std::vector<pc::Poll> polls;
    m.on_poll = [&](pc::Poll p) {
        polls.push_back(p);
        if (polls.size() == 5) m.push_key(0x1E, 'a');
    };
    uint64_t t0 = m.now_us();
    EXPECT_EQ(hgl::bios_read_key(), 0x1E61);
    EXPECT_EQ(polls, std::vector<pc::Poll>(5, pc::Poll::Keyboard));
    EXPECT_EQ(m.now_us() - t0, 5000u);

    // A read that finds its key does not poll, so a front-end never runs
    // between a key's arrival and the program's answer to it.
    m.push_key(0x30, 'b');
    polls.clear();
    hgl::bios_read_key();
    hgl::bios_shift_flags();
    EXPECT_TRUE(polls.empty());
}

// Each poll moves virtual time by its quantum and tells the front-end what
// the program is doing.
TEST_F(Bios, PollsMoveVirtualTime) {
    std::vector<pc::Poll> polls;
    m.on_poll = [&](pc::Poll p) { polls.push_back(p); };
    struct Case {
        const char *name;
        void (*poll)();
        uint64_t us;
        pc::Poll kind;
    };
    const Case cases[] = {
        {"key_pressed", [] { hgl::key_pressed(); }, 1000, pc::Poll::Keyboard},
        {"int 16h 01h", [] { hgl::bios_key_waiting(nullptr); }, 1000, pc::Poll::Keyboard},
        {"int 1Ah", [] { hgl::bios_ticks(); }, 100, pc::Poll::Clock},
        {"port 3DAh", [] { hgl::port_in(0x3DA); }, 1, pc::Poll::Retrace},
        {"wait 7 ms", [] { hgl::wait_ms(7); }, 7000, pc::Poll::Wait},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        polls.clear();
        uint64_t t0 = m.now_us();
        c.poll();
        EXPECT_EQ(m.now_us() - t0, c.us);
        EXPECT_EQ(polls, std::vector<pc::Poll>{c.kind});
    }
    polls.clear();
    m.advance_us(250);
    EXPECT_TRUE(polls.empty()) << "moving the clock from outside is no poll";
}

TEST_F(Bios, WaitMsGoesInPiecesOfFourSeconds) {
    std::vector<uint64_t> at;
    m.on_poll = [&](pc::Poll) { at.push_back(m.now_us()); };
    hgl::wait_ms(10000);
    EXPECT_EQ(at, (std::vector<uint64_t>{4000000, 8000000, 10000000}));
}

TEST(BiosRealClock, TimeIsWallClockTime) {
    pc::Config c;
    c.clock = pc::Clock::Real;
    pc::Machine m(c);
    m.attach();
    auto t0 = std::chrono::steady_clock::now();
    uint64_t u0 = m.now_us();
    hgl::wait_ms(5);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(5));
    EXPECT_GE(m.now_us() - u0, 5000u);

    int polls = 0;
    m.on_poll = [&](pc::Poll) {
        if (++polls == 3) m.push_key(0x1E, 'a');
    };
    EXPECT_EQ(hgl::bios_read_key(), 0x1E61);
    EXPECT_EQ(polls, 3);
}

TEST_F(Bios, ConsoleWriteGoesToTheConsole) {
    hgl::console_write("Font loading......", 18);
    std::string long_line(1300, 'x');  // more than one transfer area's worth
    hgl::console_write(long_line.data(), long_line.size());
    hgl::console_printf("|%d\n", 42);
    EXPECT_EQ(m.console(), "Font loading......" + long_line + "|42\n");

    hgl::transfer_write(0, "no", 2);
    hgl::RealModeRegs r = regs_ax(0x4000);
    hgl::set_lo16(r.ebx, 5);  // not an open handle
    hgl::set_lo16(r.ecx, 2);
    r.ds = hgl::transfer_es();
    hgl::set_lo16(r.edx, hgl::transfer_di());
    hgl::real_mode_interrupt(0x21, r);
    EXPECT_TRUE(r.flags & hgl::FLAG_CF);
    EXPECT_EQ(m.console().size(), 18u + 1300 + 4);
}

TEST_F(Bios, ExitEndsTheProgramWithItsStatus) {
    try {
        hgl::exit_program(3);
    } catch (const pc::Exit &e) {
        EXPECT_EQ(e.status, 3);
        return;
    }
    FAIL();
}

TEST(BiosDetach, DestroyedMachineLeavesNoHost) {
    {
        pc::Machine m;
        m.attach();
        EXPECT_NE(hgl::installed_host, nullptr);
    }
    EXPECT_EQ(hgl::installed_host, nullptr);
    EXPECT_EQ(hgl::key_pressed(), 0);
}

}  // namespace
