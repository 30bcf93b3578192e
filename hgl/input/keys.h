// Key reading, Hangul translation and hotkeys: the keyboard state record.
#pragma once

#include <cstdint>

#include "hgl/hgl.h"

namespace hgl {

inline constexpr int HOTKEY_SLOTS = 25;

struct KeyboardState {
    int hangul_mode = 0;
    int layout = 0;            // 0 two-set, 1 three-set
    uint16_t pending_key = 0;  // returned by the next read; 0 = none
    int hotkeys_enabled = 1;
    // In registration order; the keys end at the first 0, so there is
    // always room for the terminator after the last of 25.
    uint16_t hotkey_keys[HOTKEY_SLOTS + 1] = {};
    hg_hotkey_handler hotkey_handlers[HOTKEY_SLOTS] = {};
};

extern KeyboardState keyboard;

// The keyboard BIOS (int 16h) as a key service: KEY_READ or KEY_SHIFT_STATE.
// Start-up installs it in the first edition; the second calls it directly.
uint16_t keyboard_bios(int command);

}  // namespace hgl
