// The page's key codes against the US key map: every code names a key of
// the map, and every key of the map has a code, so that each keystroke of
// the window and the headless scripts can be typed on the page too.
#include "pc/keycodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pc/keymap.h"

namespace {

TEST(KeyCodes, EveryCodeIsAKeyOfTheMapOnce) {
    std::set<std::string> codes;
    std::set<uint8_t> usages;
    for (const pc::KeyCode &k : pc::key_codes()) {
        SCOPED_TRACE(k.code);
        EXPECT_TRUE(pc::key_by_usage(k.usage) || pc::modifier_by_usage(k.usage));
        EXPECT_TRUE(codes.insert(k.code).second) << "named twice";
        EXPECT_TRUE(usages.insert(k.usage).second) << "a usage with two codes";
        EXPECT_EQ(pc::usage_of_code(k.code), k.usage);
    }
}

TEST(KeyCodes, EveryKeyOfTheMapHasACode) {
    std::set<uint8_t> usages;
    for (const pc::KeyCode &k : pc::key_codes()) usages.insert(k.usage);
    for (int u = 0; u < 256; ++u) {
        if (pc::key_by_usage(uint8_t(u)) || pc::modifier_by_usage(uint8_t(u))) {
            EXPECT_TRUE(usages.count(uint8_t(u))) << "usage 0x" << std::hex << u;
        }
    }
}

TEST(KeyCodes, ByPlaceNotByLayout) {
    struct Case {
        const char *code;
        const char *key;  // the name in the key map; "" for a modifier
        uint8_t modifier_flag;
    };
    const Case cases[] = {
        {"KeyQ", "q", 0},       // "a" on a French layout: still the PC's Q
        {"Semicolon", ";", 0},  // a Hangul jamo under a Korean input method
        {"Digit2", "2", 0},
        {"F6", "f6", 0},
        {"Numpad7", "kp7", 0},
        {"NumpadEnter", "kpenter", 0},
        {"ArrowUp", "up", 0},
        {"ShiftLeft", "", pc::SHIFT_LEFT},
        {"ShiftRight", "", pc::SHIFT_RIGHT},
        {"AltRight", "", pc::ALT},
        {"CapsLock", "", pc::CAPS_LOCK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        uint8_t usage = pc::usage_of_code(c.code);
        if (*c.key) {
            ASSERT_NE(pc::key_by_usage(usage), nullptr);
            EXPECT_STREQ(pc::key_by_usage(usage)->name, c.key);
        } else {
            ASSERT_NE(pc::modifier_by_usage(usage), nullptr);
            EXPECT_EQ(pc::modifier_by_usage(usage)->flag, c.modifier_flag);
        }
    }
    for (const char *none : {"", "IntlBackslash", "MetaLeft", "keya", "KeyA "})
        EXPECT_EQ(pc::usage_of_code(none), 0) << "'" << none << "'";
}

}  // namespace
