// Key sequences into the library's modal screens: the line editor (with
// its Hanja conversion and symbol windows), the selection windows and the
// category menus, in both UI sizes, both layouts, Hangul mode on and off,
// at any resolution. Each input is a set-up, then keys; the keys go in one
// at a time as the library polls for them, and when they run out Esc
// follows until every screen has returned.
//
// Hotkeys registered on keys the screens read run handlers that call the
// library back from inside its key reads (editing the buffer, nesting
// windows and editors); the automaton, the key translation and the
// editor's key step and cursor are also driven on their own.
//
// Checked after each input: the edit buffer is zero-ended within its
// capacity and never ends on half a two-byte character; a selection window
// or menu leaves the page as it found it (unless a hotkey drew on it); no
// viewport and no saved area is left behind.
#include <algorithm>
#include <iterator>
#include <vector>

#include "fuzz/harness.h"
#include "hgl/input/automaton.h"
#include "hgl/input/editor.h"
#include "hgl/input/keys.h"
#include "hgl/input/graphic.h"
#include "hgl/input/selection.h"
#include "pc/keymap.h"

namespace {

using fuzz::Reader;

// Every key the screens read, by the names the front-ends use, then the
// printable characters, then bytes no US key makes.
std::vector<pc::Keystroke> key_table() {
    std::vector<pc::Keystroke> keys;
    for (const char *name : {"enter",        "esc",        "backspace", "tab", "left",      "right",
                             "up",           "down",       "home",      "end", "pgup",      "pgdn",
                             "ins",          "del",        "f6",        "f9",  "alt+f6",    "lshift+space",
                             "rshift+space", "ctrl+space", "alt+space", "f1",  "ctrl+left", "shift+tab"}) {
        pc::Keystroke k{};
        std::string error;
        if (pc::parse_keystroke(name, 0, &k, &error)) keys.push_back(k);
    }
    for (char c = 0x20; c < 0x7F; ++c) {
        pc::Keystroke k{};
        if (pc::keystroke_for_char(c, 0, &k)) keys.push_back(k);
    }
    for (int b : {0x80, 0x88, 0x9F, 0xA1, 0xD9, 0xE0, 0xFF, 0x01, 0x1B}) keys.push_back({0, uint8_t(b), 0});
    return keys;
}

struct Feeder {
    Reader *in = nullptr;
    int escapes = 0;
    int empty_polls = 0;
};

Feeder feeder;

// A key once the program waits for one: the next of the input, then Esc.
// A program that only looks once (draining what was typed ahead) finds
// the keyboard empty; one that waits looks again.
void feed(pc::Machine &m, pc::Poll kind) {
    static const std::vector<pc::Keystroke> keys = key_table();
    static const pc::Keystroke esc = keys[1];
    if (kind != pc::Poll::Keyboard) return;
    if (m.keys_queued() > 0 || ++feeder.empty_polls < 2) return;
    feeder.empty_polls = 0;
    if (feeder.in->more()) {
        const pc::Keystroke &k = keys[feeder.in->u8() % keys.size()];
        m.push_key(k.scan, k.ascii, k.shift_flags);
        return;
    }
    FUZZ_CHECK(++feeder.escapes < 500, "the screens do not end on Esc");
    m.push_key(esc.scan, esc.ascii, 0);
}

void reset_input() {
    hgl::keyboard = {};
    hg_compose_reset();
    hgl::edit = {};
    hgl::text_cursor = {};
    hgl::next_syllable_waiting = false;
    hgl::selection16 = {};
    hgl::selection24 = {};
    hgl::graphic_category = 0;
}

std::vector<uint8_t> whole_page() {
    const hgl::ScreenContext &s = hgl::screen;
    return std::vector<uint8_t>(s.frame_buffer, s.frame_buffer + size_t(s.line_stride) * s.screen_height);
}

void check_buffer(const char *buffer, int size) {
    const size_t n = strnlen(buffer, size_t(size));
    FUZZ_CHECK(n < size_t(size), "the edit buffer of %d bytes has no zero", size);
    for (size_t i = 0; i < n; ++i)
        if (uint8_t(buffer[i]) >= 0x80) {
            FUZZ_CHECK(i + 1 < n, "the edit buffer ends on half a character");
            ++i;
        }
}

// Hotkeys. Their handler runs inside the library's key reads and may call
// any public function: here it edits the running editor's buffer, opens
// windows and editors of its own, switches modes and layouts, pushes keys
// and takes hotkeys away, each chosen by the input.
constexpr uint16_t hotkey_keys[] = {
    0x13B /* F1 */, 0x13C /* F2 */, HG_KEY_F9, HG_KEY_F6, 0x0D /* Enter */, 'a', 'r', HG_KEY_LSHIFT_SPACE};
int hotkey_depth = 0;
int hotkey_calls = 0;  // handlers run during this input; they may draw

void check_buffer(const char *buffer, int size);
void line_editor(Reader &in);

void hotkey() {
    Reader &in = *feeder.in;
    // Handlers that open editors whose keys run handlers: a few deep.
    ++hotkey_calls;
    if (hotkey_depth >= 3) return;
    ++hotkey_depth;
    switch (in.u8() % 16) {
    case 0:
    case 1: hg_edit_delete(); break;
    case 2: hg_edit_insert(in.u8()); break;
    case 3: hg_edit_insert(uint16_t(0x8000 | in.u16())); break;
    case 4: hg_edit_insert(in.u16()); break;
    case 5: {
        const uint16_t list[3] = {in.u16(), in.u16(), 0x8861};
        (void)(in.flag() ? hg_select_code16(list, 3, "") : hg_select_code24(list, 3, ""));
        break;
    }
    case 6: (void)hg_graphic_input(); break;
    case 7:
        if (in.flag())
            hg_graphic_menu16();
        else
            hg_graphic_menu24();
        break;
    case 8: hg_set_hangul_mode(in.flag()); break;
    case 9: hg_push_key(in.flag() ? in.u16() : uint16_t(in.u8())); break;
    case 10: (void)hg_remove_hotkey(hotkey_keys[in.u8() % std::size(hotkey_keys)]); break;
    case 11:
        if (in.flag())
            hg_disable_hotkeys();
        else
            hg_enable_hotkeys();
        break;
    case 12: hg_reset_input(); break;
    case 13:
        if (in.flag())
            hg_use_three_set_layout();
        else
            hg_use_two_set_layout();
        break;
    case 14:
        if (in.flag())
            hg_ui_text16();
        else
            hg_ui_text24();
        break;
    default: line_editor(in); break;
    }
    --hotkey_depth;
}

void register_hotkeys(Reader &in) {
    for (int n = in.u8() % 4; n > 0; --n) {
        FUZZ_CHECK(hg_add_hotkey(hotkey_keys[in.u8() % std::size(hotkey_keys)], hotkey) == 1,
                   "a hotkey was refused");
    }
    if (in.u8() % 8 == 0) hg_disable_hotkeys();
}

void clear_hotkeys() {
    for (uint16_t key : hotkey_keys) (void)hg_remove_hotkey(key);
    hg_enable_hotkeys();
    hotkey_depth = 0;
    hotkey_calls = 0;
}

// The automaton and the key translation on their own, outside the editor.
void automaton(Reader &in) {
    for (int n = in.u8() % 64; n > 0 && in.more(); --n) {
        const uint16_t key = in.flag() ? in.u16() : uint16_t(in.u8());
        switch (in.u8() % 9) {
        case 0: (void)hg_feed_jamo(key); break;
        case 1: (void)hg_feed_two_set(key); break;
        case 2: (void)hg_feed_three_set(key); break;
        case 3: hg_compose_backspace(); break;
        case 4: hg_compose_restart(); break;
        case 5: (void)hg_translate_key(key, in.u8()); break;
        case 6: {
            const int row = hg_find_reading(hg_compose_code());
            FUZZ_CHECK(row >= -1, "reading row %d", row);
            (void)hg_find_reading(key);
            break;
        }
        case 7: {
            // A text's first character, looked up as a reading or a Hanja.
            const std::string t = in.text();
            (void)hg_hanja_dictionary(t.c_str());
            (void)hg_hanja_reading(key);
            break;
        }
        default:
            (void)hg_hangul_mode();
            hg_compose_reset();
            break;
        }
    }
}

// The key reads themselves, and the host services beside them.
void key_reads(Reader &in) {
    for (int n = in.u8() % 16; n > 0 && in.more(); --n) {
        switch (in.u8() % 8) {
        case 0: (void)hg_read_key(in.u8() & 1); break;
        case 1: (void)hg_key_waiting(); break;
        case 2: (void)hg_key_pressed(); break;
        case 3: (void)hg_wait_key(); break;
#if HGL_EDITION == 1
        case 4: (void)hg_pending_key(); break;
#endif
        case 5: hg_wait_ms(in.u8()); break;
        case 6: (void)hg_calendar_time(); break;
        default: {
            const std::string t = in.text();
            (void)hg_console_printf("%s", t.c_str());
            break;
        }
        }
    }
}

// The editor's key step and its cursor, with keys from the input.
void key_step(Reader &in) {
    const int x = in.number(), y = in.number(), flags = in.u8() & 3;
    const uint16_t cell = in.u16();
    for (int n = in.u8() % 16; n > 0 && in.more(); --n) {
        uint16_t code = 0;
        const int what = hg_read_hangul_key(x, y, flags, &code, cell);
        FUZZ_CHECK(what >= HANGUL_KEY_NONE && what <= HANGUL_KEY_CLEARED, "key step gave %d", what);
        if (code == 0x1B) break;
    }
    if (in.flag())
        hg_blink_cursor16(in.number(), in.number(), in.u16());
    else
        hg_blink_cursor24(in.number(), in.number(), in.u16());
    hg_hide_cursor16();
    hg_hide_cursor24();
    // The editor's calls with no editor running must do nothing harmful.
    hg_edit_insert(in.u16());
    hg_edit_delete();
    char text[8] = {};
    std::memcpy(text,
                "\x88\x61"
                "a",
                3);
    hg_convert_hanja(text);
    check_buffer(text, sizeof text);
}

void line_editor(Reader &in) {
    const int size = int(in.u8() % 90) - 1;
    const int hangul = in.u8() % 3 == 0 ? 0 : 1;
    const int x = in.number(), y = in.number();
    // The initial text: whatever fits, cut after a whole character.
    std::string initial = in.text();
    if (size > 0 && initial.size() >= size_t(size)) initial.resize(size_t(size - 1));
    for (size_t i = 0; i < initial.size(); ++i)
        if (uint8_t(initial[i]) >= 0x80 && ++i >= initial.size()) initial.pop_back();
    std::vector<char> buffer(size_t(size > 0 ? size : 1));  // exactly the capacity
    std::memcpy(buffer.data(), initial.c_str(), size > 0 ? initial.size() + 1 : 1);
    const int rc = hg_line_input(x, y, buffer.data(), size, hangul);
    FUZZ_CHECK(rc == 0 || rc == 0x1B, "the editor returned %d", rc);
    if (size > 0) check_buffer(buffer.data(), size);
}

void select_window(Reader &in, int which) {
    const int count = int(in.u8()) - 8;
    std::vector<uint16_t> list(size_t(count > 0 ? count : 1));  // exactly count entries
    for (uint16_t &code : list) code = in.u16();
    const std::string title = in.text();
    const std::vector<uint8_t> before = whole_page();
    const int chosen = which == 1 ? hg_select_code16(list.data(), count, title.c_str())
                                  : hg_select_code24(list.data(), count, title.c_str());
    FUZZ_CHECK(chosen == -1 || (count > 0 && std::find(list.begin(), list.begin() + count, chosen) !=
                                                 list.begin() + count),
               "chose %d, which is not in the list of %d", chosen, count);
    FUZZ_CHECK(hotkey_calls > 0 || whole_page() == before, "the selection window left the page changed");
}

void symbols(int which) {
    const std::vector<uint8_t> before = whole_page();
    switch (which) {
    case 3: (void)hg_graphic_input(); break;
    case 4: hg_graphic_menu16(); break;
    default: hg_graphic_menu24(); break;
    }
    FUZZ_CHECK(hotkey_calls > 0 || whole_page() == before, "the symbol window or menu left the page changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::load_drive_fonts_once();

    Reader in(data, size);
    const uint8_t target = in.u8(), setup = in.u8();
    pc::Machine &m = fuzz::machine(0);
    fuzz::reset_screen();
    reset_input();
    if (hg_init(setup % 10) != 0) return 0;
    if (setup & 0x10) hg_ui_text24();
    if (setup & 0x20)
        hg_use_three_set_layout();
    else
        hg_use_two_set_layout();
    hg_set_hangul_mode(setup & 0x40 ? 0 : 1);
    hg_set_colour(in.u16());

    feeder = {&in, 0, 0};
    register_hotkeys(in);
    m.on_poll = [&m](pc::Poll kind) { feed(m, kind); };
    switch (target % 9) {
    case 0: line_editor(in); break;
    case 1:
    case 2: select_window(in, target % 9); break;
    case 6: automaton(in); break;
    case 7: key_step(in); break;
    case 8: key_reads(in); break;
    default: symbols(target % 9); break;
    }
    // The hotkeys go first: the reset reads the keys typed ahead, and one
    // of them would run a handler with no keys left to end what it opens.
    clear_hotkeys();
    m.on_poll = nullptr;
    hg_reset_input();

    FUZZ_CHECK(hg_pop_viewport() == 0, "a viewport was left pushed");
    FUZZ_CHECK(hg_restore_area() == -1, "an area was left saved");
    set_text_mode();
    return 0;
}
