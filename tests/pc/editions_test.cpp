// What the two editions see differently of the same machine: the console
// key wait (int 21h 07h or 08h) and the mode search over the card's list.
#include <string>

#include "hgl/hgl.h"
#include "hgl/video/vesa.h"
#include "machine_fixture.h"

namespace {

using namespace pctest;

class Editions : public MachineTest {};

TEST_F(Editions, WaitKeyGivesCharactersThenExtendedScanCodes) {
    m.push_key(0x1E, 'a', pc::SHIFT_RIGHT);
    m.push_key(0x3B, 0x00);  // F1: 0, then its scan code
    m.push_key(0x48, 0xE0);  // grey Up, as its keypad twin
    EXPECT_EQ(hgl::wait_key(), 'a');
    EXPECT_EQ(m.shift_flags(), pc::SHIFT_RIGHT);
    EXPECT_EQ(hgl::wait_key(), 0);
    EXPECT_EQ(hgl::wait_key(), 0x3B);
    EXPECT_EQ(hgl::wait_key(), 0);
    EXPECT_EQ(hgl::wait_key(), 0x48);
    EXPECT_EQ(m.keys_queued(), 0u);
    EXPECT_EQ(m.console(), "") << "no echo";
    try {
        hgl::wait_key();
        FAIL() << "an empty keyboard with no front-end ends the program";
    } catch (const pc::Exit &e) {
        EXPECT_EQ(e.status, pc::EXIT_NO_KEYS);
    }
}

// 07h hands Ctrl-C over like any key; 08h answers it by ending the program.
TEST_F(Editions, CtrlCAtTheKeyWait) {
    m.push_key(0x2E, 0x03, pc::CTRL);
    int status = 0, key = -1;
    try {
        key = hgl::wait_key();
    } catch (const pc::Exit &e) {
        status = e.status;
    }
#if HGL_EDITION == 2
    EXPECT_EQ(status, pc::EXIT_BREAK);
    EXPECT_EQ(key, -1);
#else
    EXPECT_EQ(status, 0);
    EXPECT_EQ(key, 0x03);
#endif
}

// Both editions' searches find every size a program may ask for, past
// the modes they must skip; the one that does not fit is not there.
TEST(EditionsModes, EverySizeIsFound) {
    pc::Machine m(vram(4096));
    m.attach();
    ASSERT_EQ(hgl::detect_vbe(), 0);
    const int sizes[][2] = {{640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024},
                            {320, 200}, {320, 240}, {400, 300}, {512, 384},  {640, 350}};
    for (auto [w, h] : sizes) {
        EXPECT_EQ(hgl::find_and_set_mode(w, h), 0) << w << "x" << h;
        pc::Display d = m.display();
        EXPECT_TRUE(d.graphics);
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        EXPECT_EQ(d.line_length, w);
    }
    // Listed with the linear bit but not supported: the first edition,
    // which does not look at bit 0, takes it and the set fails.
#if HGL_EDITION == 2
    EXPECT_EQ(hgl::find_and_set_mode(1600, 1200), -4);
#else
    EXPECT_EQ(hgl::find_and_set_mode(1600, 1200), -3);
#endif
    EXPECT_EQ(hg_display_memory_kb(), 4096);

    pc::Machine small(vram(1024));
    small.attach();
    ASSERT_EQ(hgl::detect_vbe(), 0);
    EXPECT_EQ(hgl::find_and_set_mode(1280, 1024), -4);
    EXPECT_EQ(hgl::find_and_set_mode(1024, 768), 0);
}

#if HGL_EDITION == 2
TEST(EditionsModes, ListedModesAreTheSupportedOnes) {
    pc::Machine m(vram(4096));
    m.attach();
    ASSERT_EQ(hgl::detect_vbe(), 0);
    try {
        hg_list_modes();
    } catch (const pc::Exit &e) {
        EXPECT_EQ(e.status, 1);
    }
    const std::string &out = m.console();
    EXPECT_NE(out.find(" 640 x  480 8 bits per pixel"), std::string::npos) << out;
    EXPECT_EQ(out.find("1600"), std::string::npos) << out;
    EXPECT_EQ(out.find("16 bits"), std::string::npos) << out;
}
#endif

}  // namespace
