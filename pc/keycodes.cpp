// Key codes of the page, in USB usage order (the order of the key map).
#include "pc/keycodes.h"

#include <iterator>

namespace pc {

namespace {

// clang-format off
constexpr KeyCode CODES[] = {
    {"KeyA", 0x04}, {"KeyB", 0x05}, {"KeyC", 0x06}, {"KeyD", 0x07}, {"KeyE", 0x08},
    {"KeyF", 0x09}, {"KeyG", 0x0A}, {"KeyH", 0x0B}, {"KeyI", 0x0C}, {"KeyJ", 0x0D},
    {"KeyK", 0x0E}, {"KeyL", 0x0F}, {"KeyM", 0x10}, {"KeyN", 0x11}, {"KeyO", 0x12},
    {"KeyP", 0x13}, {"KeyQ", 0x14}, {"KeyR", 0x15}, {"KeyS", 0x16}, {"KeyT", 0x17},
    {"KeyU", 0x18}, {"KeyV", 0x19}, {"KeyW", 0x1A}, {"KeyX", 0x1B}, {"KeyY", 0x1C},
    {"KeyZ", 0x1D},
    {"Digit1", 0x1E}, {"Digit2", 0x1F}, {"Digit3", 0x20}, {"Digit4", 0x21}, {"Digit5", 0x22},
    {"Digit6", 0x23}, {"Digit7", 0x24}, {"Digit8", 0x25}, {"Digit9", 0x26}, {"Digit0", 0x27},
    {"Enter", 0x28}, {"Escape", 0x29}, {"Backspace", 0x2A}, {"Tab", 0x2B}, {"Space", 0x2C},
    {"Minus", 0x2D}, {"Equal", 0x2E}, {"BracketLeft", 0x2F}, {"BracketRight", 0x30},
    {"Backslash", 0x31}, {"Semicolon", 0x33}, {"Quote", 0x34}, {"Backquote", 0x35},
    {"Comma", 0x36}, {"Period", 0x37}, {"Slash", 0x38},
    {"CapsLock", 0x39},
    {"F1", 0x3A}, {"F2", 0x3B}, {"F3", 0x3C}, {"F4", 0x3D}, {"F5", 0x3E}, {"F6", 0x3F},
    {"F7", 0x40}, {"F8", 0x41}, {"F9", 0x42}, {"F10", 0x43}, {"F11", 0x44}, {"F12", 0x45},
    {"Insert", 0x49}, {"Home", 0x4A}, {"PageUp", 0x4B}, {"Delete", 0x4C}, {"End", 0x4D},
    {"PageDown", 0x4E}, {"ArrowRight", 0x4F}, {"ArrowLeft", 0x50}, {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumLock", 0x53}, {"NumpadDivide", 0x54}, {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56}, {"NumpadAdd", 0x57}, {"NumpadEnter", 0x58},
    {"Numpad1", 0x59}, {"Numpad2", 0x5A}, {"Numpad3", 0x5B}, {"Numpad4", 0x5C},
    {"Numpad5", 0x5D}, {"Numpad6", 0x5E}, {"Numpad7", 0x5F}, {"Numpad8", 0x60},
    {"Numpad9", 0x61}, {"Numpad0", 0x62}, {"NumpadDecimal", 0x63},
    {"ControlLeft", 0xE0}, {"ShiftLeft", 0xE1}, {"AltLeft", 0xE2},
    {"ControlRight", 0xE4}, {"ShiftRight", 0xE5}, {"AltRight", 0xE6},
};
// clang-format on
static_assert(std::size(CODES) == 98, "90 keys, two locks, six modifiers");

}  // namespace

// The span views the table itself and copies nothing. The table is a compile-time constant that
// lasts for the whole run, so a caller may keep the span or pointers into it.
std::span<const KeyCode> key_codes() { return CODES; }

// Searches the table from the top for an exact, case-sensitive match: "KeyA" gives 0x04, "keya"
// gives 0. The result can go straight to KeyboardState::key, which drops 0 and tells modifiers and
// locks from ordinary keys by their usage.
uint8_t usage_of_code(std::string_view code) {
    // The comparison covers the whole length of both strings, so "F1" does not stop at "F10" or
    // the other way round.
    for (const KeyCode &k : CODES)
        if (code == k.code) return k.usage;
    // 0 can stand for "not found" because no row uses it; the lowest usage in the table is 0x04.
    // An empty code ends here too, as no row has an empty name.
    return 0;
}

}  // namespace pc
