// Key sequences into the library's modal screens: the line editor (with
// its Hanja conversion and symbol windows), the selection windows and the
// category menus, in both UI sizes, both layouts, Hangul mode on and off,
// at any resolution. Each input is a set-up, then keys; the keys go in one
// at a time as the library polls for them, and when they run out Esc
// follows until every screen has returned.
//
// Checked after each input: the edit buffer is zero-ended within its
// capacity and never ends on half a two-byte character; a selection window
// or menu leaves the page as it found it; no viewport and no saved area is
// left behind.
#include <algorithm>
#include <vector>

#include "fuzz/harness.h"
#include "hgl/input/automaton.h"
#include "hgl/input/editor.h"
#include "hgl/input/keys.h"
#include "hgl/input/selection.h"
#include "pc/keymap.h"

namespace {

using fuzz::Reader;

// Every key the screens read, by the names the front-ends use, then the
// printable characters, then bytes no US key makes.
std::vector<pc::Keystroke> key_table() {
    std::vector<pc::Keystroke> keys;
    for (const char *name : {"enter", "esc", "backspace", "tab", "left", "right", "up", "down",
                             "home", "end", "pgup", "pgdn", "ins", "del", "f6", "f9", "alt+f6",
                             "lshift+space", "rshift+space", "ctrl+space", "alt+space", "f1",
                             "ctrl+left", "shift+tab"}) {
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
    FUZZ_CHECK(whole_page() == before, "the selection window left the page changed");
}

void symbols(int which) {
    const std::vector<uint8_t> before = whole_page();
    switch (which) {
    case 3: (void)hg_graphic_input(); break;
    case 4: hg_graphic_menu16(); break;
    default: hg_graphic_menu24(); break;
    }
    FUZZ_CHECK(whole_page() == before, "the symbol window or menu left the page changed");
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
    if (setup & 0x20) hg_use_three_set_layout();
    else hg_use_two_set_layout();
    hg_set_hangul_mode(setup & 0x40 ? 0 : 1);
    hg_set_colour(in.u16());

    feeder = {&in, 0, 0};
    m.on_poll = [&m](pc::Poll kind) { feed(m, kind); };
    switch (target % 6) {
    case 0: line_editor(in); break;
    case 1:
    case 2: select_window(in, target % 6); break;
    default: symbols(target % 6); break;
    }
    m.on_poll = nullptr;
    hg_reset_input();

    FUZZ_CHECK(hg_pop_viewport() == 0, "a viewport was left pushed");
    FUZZ_CHECK(hg_restore_area() == -1, "an area was left saved");
    set_text_mode();
    return 0;
}
