// The US PC keyboard as data: which BIOS keystroke (scan code, ASCII) each
// physical key makes alone and with Shift, Ctrl or Alt, and the shift flags
// the modifier keys hold. Every front-end reads keys through this one table:
// the headless script by key name, the window by USB usage (which is what
// SDL's scancodes are), a browser by either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace pc {

// Bit 5 of the shift flags: Num Lock on. It decides what the keypad's digit
// keys make; the library itself never looks at it.
constexpr uint8_t NUM_LOCK = 0x20;

// What a key toggle changes on a key: Caps Lock swaps a letter's plain and
// shifted keystroke, Num Lock a keypad digit's.
enum class Toggle : uint8_t { None, Caps, Num };

// One key. A keystroke word is scan << 8 | ASCII, as the BIOS stores it in
// its buffer and int 16h 10h returns it; 0 means the BIOS makes no
// keystroke for that combination.
struct UsKey {
    const char *name;  // in scripts: "a", "f6", "pgup", "kp7", ";"
    uint8_t usage;     // USB HID usage (= SDL_Scancode)
    uint16_t plain, shift, ctrl, alt;
    Toggle toggle;
};

// A modifier key: the shift flag it holds, or for a lock key the flag it
// toggles.
struct UsModifier {
    const char *name;  // in scripts: "lshift", "ctrl"; "" for lock keys
    uint8_t usage;
    uint8_t flag;
    bool lock;
};

// A keystroke as a program will read it, with the shift flags held.
struct Keystroke {
    uint8_t scan, ascii, shift_flags;
};

const UsKey *key_by_name(std::string_view name);
const UsKey *key_by_usage(uint8_t usage);
const UsModifier *modifier_by_name(std::string_view name);
const UsModifier *modifier_by_usage(uint8_t usage);

// The keystroke a key makes with these shift flags held (Alt before Ctrl
// before Shift, as the BIOS decides). False when it makes none.
bool keystroke_of(const UsKey &key, uint8_t flags, Keystroke *out);

// "alt+f6", "lshift+space", "c" with the lock flags (Caps Lock, Num Lock)
// already on. On failure *error says why.
bool parse_keystroke(std::string_view spec, uint8_t locks, Keystroke *out, std::string *error);

// The keystroke that types ch (printable ASCII, 0x20 to 0x7E) on a US
// keyboard with these locks on, Shift added where needed. False for any
// other character.
bool keystroke_for_char(char ch, uint8_t locks, Keystroke *out);

}  // namespace pc
