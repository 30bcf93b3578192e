// The page's names of the physical keys (KeyboardEvent.code, which names a
// key by where it sits, whatever the layout or input method) as the USB
// usages that the US key map is indexed by.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pc {

struct KeyCode {
    const char *code;  // "KeyA", "ShiftLeft", "F6", "Numpad7"
    uint8_t usage;
};

// Every key of the US PC keyboard, modifiers and locks included.
std::span<const KeyCode> key_codes();

// The usage of a code; 0 for a key the PC keyboard does not have.
uint8_t usage_of_code(std::string_view code);

}  // namespace pc
