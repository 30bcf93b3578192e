// The US PC keyboard table: key names with modifiers, typed characters,
// the locks, the USB usages the window looks keys up by, and the keyboard
// state the window and the browser keep.
#include <gtest/gtest.h>

#include <string>

#include "hgl/hgl.h"
#include "pc/keymap.h"

namespace pc {
namespace {

// One row holds a spec and the locks that go in, and the keystroke that must come out. The flags
// are the whole shift state, so a row with a lock on repeats that lock in them.
struct Case {
    const char *spec;
    uint8_t locks;
    uint8_t scan, ascii, flags;
};

TEST(KeyMap, NamesWithModifiersMakeTheBiosKeystrokes) {
    // An ascii of 0x00 marks a keystroke without a character, told apart by its scan code alone:
    // F6 gives 0x40, 0x59, 0x63 or 0x6D as it is plain or with Shift, Ctrl or Alt. A bare "shift"
    // counts as the left one, and only "rshift" gives SHIFT_RIGHT.
    const Case cases[] = {
        {"enter", 0, 0x1C, 0x0D, 0},
        {"esc", 0, 0x01, 0x1B, 0},
        {"backspace", 0, 0x0E, 0x08, 0},
        {"tab", 0, 0x0F, 0x09, 0},
        {"shift+tab", 0, 0x0F, 0x00, SHIFT_LEFT},
        {"space", 0, 0x39, 0x20, 0},
        {"lshift+space", 0, 0x39, 0x20, SHIFT_LEFT},
        {"rshift+space", 0, 0x39, 0x20, SHIFT_RIGHT},
        {"ctrl+space", 0, 0x39, 0x20, CTRL},
        {"alt+space", 0, 0x39, 0x20, ALT},
        {"shift+ctrl+space", 0, 0x39, 0x20, SHIFT_LEFT | CTRL},
        {"a", 0, 0x1E, 'a', 0},
        {"shift+a", 0, 0x1E, 'A', SHIFT_LEFT},
        {"ctrl+c", 0, 0x2E, 0x03, CTRL},
        {"alt+x", 0, 0x2D, 0x00, ALT},
        {"ctrl+alt+x", 0, 0x2D, 0x00, CTRL | ALT},  // Alt decides, as in the BIOS
        {"1", 0, 0x02, '1', 0},
        {"shift+1", 0, 0x02, '!', SHIFT_LEFT},
        {"ctrl+2", 0, 0x03, 0x00, CTRL},
        {"alt+0", 0, 0x81, 0x00, ALT},
        {"shift+/", 0, 0x35, '?', SHIFT_LEFT},
        {"shift+;", 0, 0x27, ':', SHIFT_LEFT},
        {"shift+'", 0, 0x28, '"', SHIFT_LEFT},
        {"rshift+`", 0, 0x29, '~', SHIFT_RIGHT},
        {"ctrl+[", 0, 0x1A, 0x1B, CTRL},
        {"f1", 0, 0x3B, 0x00, 0},
        {"f6", 0, 0x40, 0x00, 0},
        {"shift+f6", 0, 0x59, 0x00, SHIFT_LEFT},
        {"ctrl+f6", 0, 0x63, 0x00, CTRL},
        {"alt+f6", 0, 0x6D, 0x00, ALT},
        {"f9", 0, 0x43, 0x00, 0},
        {"f11", 0, 0x85, 0x00, 0},
        {"alt+f12", 0, 0x8C, 0x00, ALT},
        // The grey block, marked as the enhanced keyboard's own keys.
        {"home", 0, 0x47, 0xE0, 0},
        {"up", 0, 0x48, 0xE0, 0},
        {"pgup", 0, 0x49, 0xE0, 0},
        {"left", 0, 0x4B, 0xE0, 0},
        {"right", 0, 0x4D, 0xE0, 0},
        {"end", 0, 0x4F, 0xE0, 0},
        {"down", 0, 0x50, 0xE0, 0},
        {"pgdn", 0, 0x51, 0xE0, 0},
        {"ins", 0, 0x52, 0xE0, 0},
        {"del", 0, 0x53, 0xE0, 0},
        {"shift+left", 0, 0x4B, 0xE0, SHIFT_LEFT},
        {"ctrl+left", 0, 0x73, 0xE0, CTRL},
        {"alt+del", 0, 0xA3, 0x00, ALT},
        {"kpenter", 0, 0xE0, 0x0D, 0},
        // Caps Lock swaps the case of letters only; Num Lock the keypad.
        {"a", CAPS_LOCK, 0x1E, 'A', CAPS_LOCK},
        {"shift+a", CAPS_LOCK, 0x1E, 'a', SHIFT_LEFT | CAPS_LOCK},
        {"1", CAPS_LOCK, 0x02, '1', CAPS_LOCK},
        {"kp7", 0, 0x47, 0x00, 0},
        {"kp7", NUM_LOCK, 0x47, '7', NUM_LOCK},
        {"shift+kp7", NUM_LOCK, 0x47, 0x00, SHIFT_LEFT | NUM_LOCK},
    };
    for (const Case &c : cases) {
        // The locks belong in the trace because "a", "1" and "kp7" each stand in several rows that
        // differ only in them.
        SCOPED_TRACE(std::string(c.spec) + " locks " + std::to_string(c.locks));
        Keystroke k{};
        std::string error;
        // A refused spec ends the test here, since the fields of k compared below would mean
        // nothing.
        ASSERT_TRUE(parse_keystroke(c.spec, c.locks, &k, &error)) << error;
        EXPECT_EQ(k.scan, c.scan);
        EXPECT_EQ(k.ascii, c.ascii);
        EXPECT_EQ(k.shift_flags, c.flags);
    }
}

TEST(KeyMap, SpecsThatNameNoKeystrokeAreRefused) {
    // The specs split at the plus sign: "shift+" leaves an empty key name and "+a" an empty
    // modifier. Names are case-sensitive, so a capital is asked for as "shift+a", not "A". The
    // last three name real keys whose combination types nothing.
    const struct {
        const char *spec, *says;
    } cases[] = {
        {"foo", "unknown key 'foo'"},          {"A", "unknown key 'A'"},
        {"shift+", "unknown key ''"},          {"", "unknown key ''"},
        {"meta+a", "unknown modifier 'meta'"}, {"+a", "unknown modifier ''"},
        {"ctrl+1", "makes no keystroke"},      {"ctrl+;", "makes no keystroke"},
        {"alt+kp5", "makes no keystroke"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spec);
        Keystroke k{};
        std::string error;
        EXPECT_FALSE(parse_keystroke(c.spec, 0, &k, &error));
        // Only a part of the message is compared, so the wording around it is free to change.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(KeyMap, EveryPrintableCharacterIsTypedByOneKeystroke) {
    // The characters other than letters that need Shift on the US layout; letters are worked out
    // below because Caps Lock affects them too.
    const std::string shifted = "~!@#$%^&*()_+{}|:\"<>?";
    for (int ch = 0x20; ch <= 0x7E; ++ch) {
        for (uint8_t locks : {uint8_t(0), uint8_t(CAPS_LOCK)}) {
            SCOPED_TRACE(std::string(1, char(ch)) + (locks ? " with Caps Lock" : ""));
            Keystroke k{};
            ASSERT_TRUE(keystroke_for_char(char(ch), locks, &k));
            EXPECT_EQ(k.ascii, ch);
            // Setting bit 0x20 folds capitals onto small letters: 'A' 0x41 becomes 0x61. The
            // neighbours stay outside the range, '@' becoming 0x60 and '[' 0x7B.
            bool letter = (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z';
            // A letter needs Shift when its case is not the one the lock gives: 'A' without Caps
            // Lock and 'a' with it, but not 'A' with it.
            bool needs_shift =
                letter ? ((ch < 'a') != bool(locks)) : shifted.find(char(ch)) != std::string::npos;
            EXPECT_EQ(k.shift_flags, uint8_t((needs_shift ? SHIFT_LEFT : 0) | locks));
            EXPECT_LT(k.scan, 0x3A);  // the main block, never the keypad
        }
    }
    Keystroke k{};
    EXPECT_TRUE(keystroke_for_char('A', 0, &k));
    EXPECT_EQ(k.scan, 0x1E);
    EXPECT_FALSE(keystroke_for_char('\n', 0, &k));
    EXPECT_FALSE(keystroke_for_char('\xE0', 0, &k));  // not a grey key's marker
    EXPECT_FALSE(keystroke_for_char('\x7F', 0, &k));
}

TEST(KeyMap, UsagesAndNamesNameTheSameKeys) {
    int keys = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int u = 0; u < 256; ++u) {
        const UsKey *k = key_by_usage(uint8_t(u));
        if (!k) continue;
        ++keys;
        EXPECT_EQ(k->usage, u);
        // Comparing pointers demands the very same table entry from both lookups, not just an
        // equal one.
        EXPECT_EQ(key_by_name(k->name), k) << k->name;
        EXPECT_EQ(modifier_by_usage(uint8_t(u)), nullptr) << k->name;
    }
    // Without the count, a lookup that found nothing would skip every check in the loop and pass.
    EXPECT_EQ(keys, 90);
    // SDL scancodes are these usages: A, F6, Up, keypad 7.
    EXPECT_STREQ(key_by_usage(0x04)->name, "a");
    EXPECT_STREQ(key_by_usage(0x3F)->name, "f6");
    EXPECT_STREQ(key_by_usage(0x52)->name, "up");
    EXPECT_STREQ(key_by_usage(0x5F)->name, "kp7");

    const struct {
        uint8_t usage, flag;
        bool lock;
    } modifiers[] = {
        {0xE0, CTRL, false},     {0xE1, SHIFT_LEFT, false},  {0xE2, ALT, false},
        {0xE4, CTRL, false},     {0xE5, SHIFT_RIGHT, false}, {0xE6, ALT, false},
        {0x39, CAPS_LOCK, true}, {0x53, NUM_LOCK, true},
    };
    for (const auto &m : modifiers) {
        const UsModifier *got = modifier_by_usage(m.usage);
        // The cast prints the usage as a number; a uint8_t would be streamed as a character.
        ASSERT_NE(got, nullptr) << int(m.usage);
        EXPECT_EQ(got->flag, m.flag) << int(m.usage);
        EXPECT_EQ(got->lock, m.lock) << int(m.usage);
    }
    EXPECT_EQ(modifier_by_usage(0xE3), nullptr);  // the GUI keys are not a PC's
    EXPECT_EQ(modifier_by_name(""), nullptr);
}

// The keyboard a front-end keeps: modifiers held, locks toggled, and the
// flags a keystroke was typed with handed back once the program has read it.
TEST(KeyboardState, HeldModifiersAndLocksMakeTheKeystrokesAndFlags) {
    constexpr uint8_t A = 0x04, CAPS = 0x39, LSHIFT = 0xE1;
    Machine machine;
    machine.attach();
    KeyboardState keyboard(machine);
    // A modifier changes the flags at once but queues nothing, so the two keystrokes counted below
    // both come from A.
    keyboard.key(LSHIFT, true, false);
    EXPECT_EQ(machine.shift_flags(), SHIFT_LEFT);
    keyboard.key(A, true, false);
    keyboard.key(A, true, true);  // a typematic repeat types again
    // Shift goes up before either A is read, yet both read as capitals: the character is fixed
    // when the key is pressed.
    keyboard.key(LSHIFT, false, false);
    EXPECT_EQ(machine.keys_queued(), 2u);
    EXPECT_EQ(hg_read_key(0), 'A');
    EXPECT_EQ(machine.shift_flags(), SHIFT_LEFT) << "a keystroke brings back the flags it was typed with";
    keyboard.settle();
    EXPECT_EQ(machine.shift_flags(), SHIFT_LEFT) << "not while another keystroke waits";
    EXPECT_EQ(hg_read_key(0), 'A');
    // The queue is now empty, so the flags return to what is really held, which is nothing.
    keyboard.settle();
    EXPECT_EQ(machine.shift_flags(), 0);

    keyboard.key(CAPS, true, false);
    keyboard.key(CAPS, true, true);  // held down: toggles once
    keyboard.key(CAPS, false, false);
    EXPECT_EQ(machine.shift_flags(), CAPS_LOCK);
    keyboard.key(A, true, false);
    EXPECT_EQ(hg_read_key(0), 'A');

    keyboard.key(LSHIFT, true, false);
    // Held modifiers are dropped but the lock stays. A Shift left stuck would undo Caps Lock and
    // make the next A read as 'a'.
    keyboard.release_all();  // the focus went elsewhere
    EXPECT_EQ(machine.shift_flags(), CAPS_LOCK);
    keyboard.key(A, true, false);
    EXPECT_EQ(hg_read_key(0), 'A');  // Caps Lock alone
    // Caps Lock was released earlier, so this is a fresh press and toggles the lock off.
    keyboard.key(CAPS, true, false);
    keyboard.key(A, true, false);
    EXPECT_EQ(hg_read_key(0), 'a');
}

}  // namespace
}  // namespace pc
