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

// A front-end's physical keyboard: the modifier keys held and the locks on,
// turning key presses by USB usage into keystrokes and shift flags for the
// machine, as a PC's keyboard controller and BIOS would.
class KeyboardState {
public:
    explicit KeyboardState(Machine &machine, uint8_t locks = 0);

    // A key went down or up; repeat: a typematic repeat of a held key,
    // which makes a keystroke again but does not toggle a lock again.
    void key(uint8_t usage, bool pressed, bool repeat);

    // Keys released while another window had the focus never arrive; a
    // Shift held forever would be worse than none.
    void release_all();

    // A keystroke read brings back the flags it was typed with; once the
    // program has read them all, the flags are again the keys held now.
    void settle();

private:
    void update_flags();

    // The modifier keys' usages, 0xE0 (left Ctrl) to 0xE7 (right GUI).
    static constexpr int FIRST_MODIFIER_USAGE = 0xE0, MODIFIER_USAGES = 8;

    Machine *machine_;
    bool down_[MODIFIER_USAGES] = {};
    uint8_t held_ = 0, locks_;
};

}  // namespace pc
