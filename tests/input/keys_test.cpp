// Key reading through the virtual PC's keyboard BIOS: each key is typed as
// the BIOS would report it (scan code, ASCII byte, shift flags held).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/input/keys.h"
#include "pc/pc.h"

namespace {

using pc::ALT;
using pc::CAPS_LOCK;
using pc::CTRL;
using pc::SHIFT_LEFT;
using pc::SHIFT_RIGHT;

class Keys : public ::testing::Test {
protected:
    Keys() {
        m.attach();
        hgl::keyboard = {};
        hgl::screen.key_service = nullptr;
        hg_compose_reset();
    }
    ~Keys() override { hgl::keyboard = {}; }

    uint16_t read(uint8_t scan, uint8_t ascii, uint8_t shift = 0, int translate = 1) {
        m.push_key(scan, ascii, shift);
        return hg_read_key(translate);
    }

    pc::Machine m;
};

struct Typing {
    const char *what;
    uint8_t scan, ascii, shift;
    int translate, hangul, layout;  // layout 0 two-set, 1 three-set
    uint16_t expected;
};

TEST_F(Keys, CodesSpaceAndHangul) {
    // clang-format off
    const Typing cases[] = {
        {"Enter", 0x1C, 0x0D, 0, 1, 0, 0, 0x0D},
        {"F9", 0x43, 0, 0, 1, 0, 0, 0x143},
        {"Alt-F6", 0x6D, 0, ALT, 1, 0, 0, 0x16D},
        {"Left", 0x4B, 0, 0, 0, 0, 0, 0x14B},
        {"Space", 0x39, ' ', 0, 1, 0, 0, 0x20},
        {"right Shift+Space", 0x39, ' ', SHIFT_RIGHT, 1, 0, 0, 0x201},
        {"left Shift+Space", 0x39, ' ', SHIFT_LEFT, 1, 0, 0, 0x200},
        {"Ctrl+Space", 0x39, ' ', CTRL, 1, 0, 0, 0x1FF},
        {"Alt+Space", 0x39, ' ', ALT, 1, 0, 0, 0x1FE},
        {"Shift+Ctrl+Space", 0x39, ' ', SHIFT_LEFT | CTRL, 1, 0, 0, 0x20},
        {"both Shifts+Space", 0x39, ' ', SHIFT_LEFT | SHIFT_RIGHT, 1, 0, 0, 0x20},
        {"left Shift+Space, Caps Lock on", 0x39, ' ', SHIFT_LEFT | CAPS_LOCK, 1, 0, 0, 0x200},
        {"left Shift+Space untranslated", 0x39, ' ', SHIFT_LEFT, 0, 1, 0, 0x20},
        // two-set
        {"r", 0x13, 'r', 0, 1, 1, 0, 0x82},
        {"Shift+R", 0x13, 'R', SHIFT_LEFT, 1, 1, 0, 0x83},
        {"r, Caps Lock on", 0x13, 'R', CAPS_LOCK, 1, 1, 0, 0x82},
        {"Shift+R, Caps Lock on", 0x13, 'r', SHIFT_LEFT | CAPS_LOCK, 1, 1, 0, 0x83},
        {"Shift+A", 0x1E, 'A', SHIFT_LEFT, 1, 1, 0, 'A'},
        {"a, Caps Lock on", 0x1E, 'A', CAPS_LOCK, 1, 1, 0, 0x88},
        {"1", 0x02, '1', 0, 1, 1, 0, '1'},
        {"r untranslated", 0x13, 'r', 0, 0, 1, 0, 'r'},
        {"r, Hangul off", 0x13, 'r', 0, 1, 0, 0, 'r'},
        // three-set
        {"1 three-set", 0x02, '1', 0, 1, 1, 1, 0xDD},
        {"1 three-set, Caps Lock on", 0x02, '1', CAPS_LOCK, 1, 1, 1, 0xDD},
        {"Shift+J three-set", 0x24, 'J', SHIFT_LEFT, 1, 1, 1, '4'},
        {"Shift+G three-set", 0x22, 'G', SHIFT_LEFT, 1, 1, 1, '/'},
        {"Shift+T three-set", 0x14, 'T', SHIFT_LEFT, 1, 1, 1, ';'},
        {"Shift+; three-set", 0x27, ':', SHIFT_LEFT, 1, 1, 1, ':'},
        {"q three-set, Caps Lock on", 0x10, 'Q', CAPS_LOCK, 1, 1, 1, 0xD5},
        {"1 three-set, Hangul off", 0x02, '1', 0, 1, 0, 1, '1'},
        {"Shift+J three-set, Hangul off", 0x24, 'J', SHIFT_LEFT, 1, 0, 1, 'J'},
        {"Space three-set", 0x39, ' ', 0, 1, 1, 1, ' '},
    };
    // clang-format on
    for (const Typing &c : cases) {
        SCOPED_TRACE(c.what);
        hg_set_hangul_mode(c.hangul);
        if (c.layout)
            hg_use_three_set_layout();
        else
            hg_use_two_set_layout();
        EXPECT_EQ(read(c.scan, c.ascii, c.shift, c.translate), c.expected);
        if (c.translate) {
            EXPECT_EQ(hg_translate_key(c.ascii ? c.ascii : 0x100 + c.scan, c.shift), c.expected);
        }
    }
    EXPECT_EQ(m.keys_queued(), 0u);
}

TEST_F(Keys, LayoutsChangeOnlyTheirPositions) {
    // The two-set layout moves no ASCII character; the three-set layout
    // moves the digits and a few signs onto the shifted letters, and every
    // printable character stays typable.
    hg_set_hangul_mode(1);
    for (int layout = 0; layout < 2; ++layout) {
        if (layout)
            hg_use_three_set_layout();
        else
            hg_use_two_set_layout();
        bool typable[128] = {};
        int changed = 0;
        for (uint16_t k = 0x21; k <= 0x7E; ++k) {
            uint16_t t = hg_translate_key(k, 0);
            changed += t != k;
            if (t < 0x80) typable[t] = true;
        }
        EXPECT_EQ(changed, layout ? 68 : 33);
        for (int c = 0x21; c <= 0x7E; ++c) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter) {
                EXPECT_TRUE(typable[c]) << "layout " << layout << " loses '" << char(c) << "'";
            }
        }
    }
}

TEST_F(Keys, PushedKeyComesBackAsStored) {
    static int calls;
    calls = 0;
    ASSERT_EQ(hg_add_hotkey(0x143, [] { ++calls; }), 1);
    hg_set_hangul_mode(1);
    hg_push_key(0x143);
    EXPECT_EQ(hg_key_waiting(), 0x143);
#if HGL_EDITION == 1
    EXPECT_EQ(hg_pending_key(), 0x143);
#endif
    EXPECT_EQ(hg_read_key(1), 0x143);  // no hotkey, no translation
    EXPECT_EQ(calls, 0);
    hg_push_key('r');
    EXPECT_EQ(hg_read_key(1), 'r');
    hg_push_key('r');
    hg_push_key(0);  // taken back
    EXPECT_EQ(hg_key_waiting(), 0);
    EXPECT_EQ(read(0x13, 'r'), 0x82);
}

TEST_F(Keys, KeyWaitingConsumesNothing) {
    EXPECT_EQ(hg_key_waiting(), 0);
    m.push_key(0x13, 'r');
    EXPECT_EQ(hg_key_waiting(), 0x1372);
    EXPECT_EQ(hg_key_waiting(), 0x1372);
    EXPECT_EQ(hg_read_key(0), 'r');
    m.push_key(0, 0);  // a keystroke word of 0 still counts as a key
    EXPECT_EQ(hg_key_waiting(), 0xFFFF);
}

// Handlers take no argument; the tests reach them through these.
int calls_a, calls_b, calls_c;
void handler_a() { ++calls_a; }
void handler_b() { ++calls_b; }
void handler_c() { ++calls_c; }

std::vector<uint16_t> hotkey_list() {
    std::vector<uint16_t> keys;
    for (int i = 0; hgl::keyboard.hotkey_keys[i]; ++i) keys.push_back(hgl::keyboard.hotkey_keys[i]);
    return keys;
}

TEST_F(Keys, HotkeyHandlerRunsInsideTheRead) {
    static int calls;
    calls = 0;
    hg_add_hotkey(0x143, [] { ++calls; });
    hg_add_hotkey(0x144, [] { hg_push_key(0x0D); });
    // A handler may read keys itself: this one takes the next key and
    // hands it back as the read's result.
    hg_add_hotkey(0x145, [] { hg_push_key(uint16_t(hg_read_key(1) + 1)); });
    EXPECT_EQ(read(0x43, 0), 0x143);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(read(0x44, 0), 0x0D);
    EXPECT_EQ(hg_key_waiting(), 0);
    m.push_key(0x45, 0);
    m.push_key(0x1E, 'a');
    EXPECT_EQ(hg_read_key(1), 'b');

    // Dispatch sees the translated code, with or without translation.
    hg_add_hotkey(0x200, [] { ++calls; });
    hg_add_hotkey(0x82, [] { ++calls; });
    hg_set_hangul_mode(1);
    calls = 0;
    EXPECT_EQ(read(0x39, ' ', SHIFT_LEFT, 0), 0x20);
    EXPECT_EQ(read(0x13, 'r', 0, 0), 'r');
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(read(0x39, ' ', SHIFT_LEFT), 0x200);
    EXPECT_EQ(read(0x13, 'r'), 0x82);
    EXPECT_EQ(read(0x43, 0, 0, 0), 0x143);
    EXPECT_EQ(calls, 3);

    hg_disable_hotkeys();
    EXPECT_EQ(read(0x44, 0), 0x144);
    hg_enable_hotkeys();
    EXPECT_EQ(read(0x44, 0), 0x0D);
}

TEST_F(Keys, HotkeyTableKeepsRegistrationOrder) {
    calls_a = calls_b = calls_c = 0;
    EXPECT_EQ(hg_add_hotkey(0x13B, handler_a), 1);
    EXPECT_EQ(hg_add_hotkey(0x13C, handler_b), 1);
    EXPECT_EQ(hg_add_hotkey(0x13D, handler_c), 1);
    EXPECT_EQ(hg_add_hotkey(0x13B, handler_c), 1);  // replaced in place
    EXPECT_EQ(hotkey_list(), (std::vector<uint16_t>{0x13B, 0x13C, 0x13D}));
    read(0x3B, 0);
    EXPECT_EQ(calls_c, 1);
    EXPECT_EQ(calls_a, 0);

    EXPECT_EQ(hg_remove_hotkey(0x13B), handler_c);
    EXPECT_EQ(hotkey_list(), (std::vector<uint16_t>{0x13C, 0x13D}));
    read(0x3B, 0);
    read(0x3C, 0);
    read(0x3D, 0);
    EXPECT_EQ(calls_b, 1);
    EXPECT_EQ(calls_c, 2);
    EXPECT_EQ(hg_remove_hotkey(0x13B), nullptr);
    EXPECT_EQ(hg_remove_hotkey(0), nullptr);
    EXPECT_EQ(hg_remove_hotkey(0x13D), handler_c);  // the last one
    EXPECT_EQ(hotkey_list(), (std::vector<uint16_t>{0x13C}));

    // 0 ends the list and a handler is called unchecked: neither registers.
    EXPECT_EQ(hg_add_hotkey(0, handler_a), 0);
    EXPECT_EQ(hg_add_hotkey(0x13E, nullptr), 0);
    EXPECT_EQ(hotkey_list(), (std::vector<uint16_t>{0x13C}));
}

TEST_F(Keys, HotkeyTableHoldsTwentyFive) {
    for (uint16_t k = 1; k <= 25; ++k) EXPECT_EQ(hg_add_hotkey(0x300 + k, handler_a), 1);
    EXPECT_EQ(hg_add_hotkey(0x300 + 26, handler_b), 0);
    EXPECT_EQ(hg_add_hotkey(0x300 + 25, handler_b), 1);  // replacing still works when full
    EXPECT_EQ(hotkey_list().size(), 25u);
    EXPECT_EQ(hotkey_list().back(), 0x300 + 25);
    EXPECT_EQ(hg_remove_hotkey(0x301), handler_a);
    EXPECT_EQ(hg_add_hotkey(0x300 + 26, handler_b), 1);
    std::vector<uint16_t> expected;
    for (uint16_t k = 2; k <= 26; ++k) expected.push_back(0x300 + k);
    EXPECT_EQ(hotkey_list(), expected);
    EXPECT_EQ(hg_remove_hotkey(0x300 + 26), handler_b);
    EXPECT_EQ(hotkey_list().size(), 24u);
}

// The first edition reads through the key service start-up installs; the
// second asks the BIOS itself and never looks at the service.
uint16_t fake_service(int command) {
    ++calls_a;
    return command == hgl::KEY_READ ? 0x1372 : SHIFT_LEFT;  // Shift held, 'r'
}

TEST_F(Keys, ReadsThroughTheKeyServiceInTheFirstEditionOnly) {
    hgl::screen.key_service = fake_service;
    calls_a = 0;
    m.push_key(0x1E, 'a');
    uint16_t key = hg_read_key(1);
#if HGL_EDITION == 1
    EXPECT_EQ(key, 'r');
    EXPECT_EQ(calls_a, 2);
    EXPECT_EQ(m.keys_queued(), 1u);
#else
    EXPECT_EQ(key, 'a');
    EXPECT_EQ(calls_a, 0);
    EXPECT_EQ(m.keys_queued(), 0u);
#endif
    hgl::screen.key_service = nullptr;
}

TEST_F(Keys, ReadsTheShiftFlagsOfItsOwnKey) {
    // Each keystroke carries the flags held while it was typed, whichever
    // edition reads it and whether or not start-up has run.
    m.push_key(0x39, ' ', SHIFT_LEFT);
    m.push_key(0x39, ' ', 0);
    m.push_key(0x39, ' ', SHIFT_RIGHT);
    EXPECT_EQ(hg_read_key(1), 0x200);
    EXPECT_EQ(hg_read_key(1), 0x20);
    EXPECT_EQ(hg_read_key(1), 0x201);
}

}  // namespace
