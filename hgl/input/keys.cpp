// Key reading, Hangul translation and hotkeys.
//
// Every key the library reads comes through hg_read_key: it is the one
// place that knows the BIOS keystroke word, gives Space with a single
// modifier its own code, types Hangul through the current layout and runs
// hotkey handlers. The first edition reads the keyboard through the key
// service that start-up installs in the screen context; the second calls
// the keyboard BIOS itself.
#include "hgl/input/keys.h"

#include "hgl/core/context.h"
#include "hgl/input/layouts.h"
#include "hgl/video/platform.h"

namespace hgl {

KeyboardState keyboard;

uint16_t keyboard_bios(int command) {
    switch (command) {
    case KEY_READ: return bios_read_key();
    case KEY_SHIFT_STATE: return bios_shift_flags();
    default: return 0;
    }
}

namespace {

// The low four bits of the shift flags: right Shift, left Shift, Ctrl, Alt.
constexpr int MODIFIERS = 0x0F;
constexpr int CAPS_LOCK = 0x40;

uint16_t read_keyboard(int command) {
#if HGL_EDITION == 1
    // Before start-up there is no service yet; the BIOS it would call is
    // there all the same.
    if (screen.key_service) return screen.key_service(command);
#endif
    return keyboard_bios(command);
}

bool is_letter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int find_hotkey(uint16_t key) {
    for (int i = 0; keyboard.hotkey_keys[i]; ++i)
        if (keyboard.hotkey_keys[i] == key) return i;
    return -1;
}

uint16_t take_pending() {
    uint16_t key = keyboard.pending_key;
    keyboard.pending_key = 0;
    return key;
}

}  // namespace

}  // namespace hgl

using namespace hgl;

uint16_t hg_translate_key(uint16_t key, int shift_flags) {
    if (key == ' ') {
        switch (shift_flags & MODIFIERS) {
        case 0x01: return HG_KEY_RSHIFT_SPACE;
        case 0x02: return HG_KEY_LSHIFT_SPACE;
        case 0x04: return HG_KEY_CTRL_SPACE;
        case 0x08: return HG_KEY_ALT_SPACE;
        default: return key;
        }
    }
    if (keyboard.hangul_mode && key >= 0x21 && key <= 0x7E) {
        // The layouts are laid out by what Shift gives; Caps Lock must not
        // turn ㄱ into ㄲ.
        if ((shift_flags & CAPS_LOCK) && is_letter(key)) key ^= 0x20;
        const uint8_t *layout = keyboard.layout == 1 ? three_set_layout : two_set_layout;
        key = layout[key - 0x20];
    }
    return key;
}

uint16_t hg_read_key(int translate) {
    if (keyboard.pending_key) return take_pending();

    uint16_t word = read_keyboard(KEY_READ);
    int shift_flags = read_keyboard(KEY_SHIFT_STATE) & 0xFF;
    uint16_t key = (word & 0xFF) ? (word & 0xFF) : 0x100 + (word >> 8);
    if (translate) key = hg_translate_key(key, shift_flags);

    if (keyboard.hotkeys_enabled) {
        int i = find_hotkey(key);
        if (i >= 0) {
            keyboard.hotkey_handlers[i]();
            if (keyboard.pending_key) return take_pending();
        }
    }
    return key;
}

uint16_t hg_key_waiting(void) {
    if (keyboard.pending_key) return keyboard.pending_key;
    uint16_t word = 0;
    if (!bios_key_waiting(&word)) return 0;
    return word ? word : 0xFFFF;
}

void hg_push_key(uint16_t key) { keyboard.pending_key = key; }

#if HGL_EDITION == 1
uint16_t hg_pending_key(void) { return keyboard.pending_key; }
#endif

void hg_set_hangul_mode(int on) { keyboard.hangul_mode = on ? 1 : 0; }
int hg_hangul_mode(void) { return keyboard.hangul_mode; }
void hg_use_two_set_layout(void) { keyboard.layout = 0; }
void hg_use_three_set_layout(void) { keyboard.layout = 1; }
void hg_enable_hotkeys(void) { keyboard.hotkeys_enabled = 1; }
void hg_disable_hotkeys(void) { keyboard.hotkeys_enabled = 0; }

int hg_add_hotkey(uint16_t key, hg_hotkey_handler handler) {
    // 0 ends the key list and a handler is called unchecked: neither can be
    // registered.
    if (key == 0 || !handler) return 0;
    int i = 0;
    while (keyboard.hotkey_keys[i] && keyboard.hotkey_keys[i] != key) ++i;
    if (keyboard.hotkey_keys[i] == key) {
        keyboard.hotkey_handlers[i] = handler;
        return 1;
    }
    if (i == HOTKEY_SLOTS) return 0;
    keyboard.hotkey_keys[i] = key;
    keyboard.hotkey_handlers[i] = handler;
    keyboard.hotkey_keys[i + 1] = 0;
    return 1;
}

hg_hotkey_handler hg_remove_hotkey(uint16_t key) {
    int i = key ? find_hotkey(key) : -1;
    if (i < 0) return nullptr;
    hg_hotkey_handler handler = keyboard.hotkey_handlers[i];
    // Later entries move down so that registration order, and with it the
    // first-match search, stays as it was.
    for (; keyboard.hotkey_keys[i]; ++i) {
        keyboard.hotkey_keys[i] = keyboard.hotkey_keys[i + 1];
        keyboard.hotkey_handlers[i] = i + 1 < HOTKEY_SLOTS ? keyboard.hotkey_handlers[i + 1] : nullptr;
    }
    return handler;
}
