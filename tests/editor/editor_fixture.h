// The line editor on a 640 x 480 virtual PC with the numbered fonts, typed
// at through the machine's keyboard.
//
// A script is a list of key names as the front-ends know them ("r",
// "shift+r", "f9", "enter"); keys in brackets ("[r k l]") arrive together,
// the others one at a time, each once the library waits for it; "byte:9F"
// is a keystroke of that ASCII byte and no scan code. Just
// before each key goes in, the fixture notes what the editor shows, so a
// test can look at the line between any two keys.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"
#include "hgl/input/automaton.h"
#include "hgl/input/editor.h"
#include "hgl/input/keys.h"
#include "hgl/input/graphic.h"
#include "hgl/input/selection.h"
#include "hgl/text/windows.h"
#include "pc/keymap.h"
#include "tests/fonts/font_fixture.h"
#include "tests/video/machine_fixture.h"

namespace test {

using Keys = std::vector<pc::Keystroke>;

inline pc::Keystroke key(const std::string &name) {
    pc::Keystroke k{};
    std::string error;
    if (!pc::parse_keystroke(name, 0, &k, &error)) ADD_FAILURE() << name << ": " << error;
    return k;
}

// A byte no key of the US keyboard makes, as a keyboard that sends it would.
inline pc::Keystroke raw_byte(uint8_t byte) { return {0, byte, 0}; }

// The script's keys, grouped by arrival.
inline std::vector<Keys> parse_script(const std::string &script) {
    std::vector<Keys> groups;
    std::istringstream in(script);
    std::string word;
    bool open = false;
    while (in >> word) {
        const bool opens = word.front() == '[' && word.size() > 1;
        const bool closes = word.back() == ']' && word.size() > 1;
        if (opens) word.erase(0, 1);
        if (closes) word.pop_back();
        if (opens) open = true;
        if (!open || opens) groups.emplace_back();
        groups.back().push_back(word.rfind("byte:", 0) == 0
                                    ? raw_byte(uint8_t(std::stoul(word.substr(5), nullptr, 16)))
                                    : key(word));
        if (closes) open = false;
    }
    return groups;
}

// What the editor showed while it waited for a key.
struct Moment {
    std::string text;
    int cursor, length;
    int cursor_width;    // 0 hidden
    uint16_t composing;  // the syllable in progress, 0 for none
    std::array<uint8_t, 72> cursor_bitmap;
    hgl::SelectionWindow selection;  // of the UI size, while a window is open
    std::vector<uint16_t> list;      // the window's list then
    std::vector<uint8_t> page;
};

class EditorTest : public MachineTest {
protected:
    static constexpr int W = 640, H = 480;
    fixture::MemoryFonts fonts;
    std::vector<Moment> moments;    // one before each group of keys, and one at the end
    std::function<void()> on_wait;  // also called before each group

    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_EQ(hg_init(1), 0);
        fonts.install();
        reset_input_state();
        hg_set_colour(0x010F);
    }
    void TearDown() override {
        machine->on_poll = nullptr;
        reset_input_state();
        hgl::allocate_block = std::malloc;
        fixture::reset_store();
        MachineTest::TearDown();
    }

    static void reset_input_state() {
        hgl::keyboard = {};
        hg_set_hangul_mode(1);
        hg_compose_reset();
        hgl::edit = {};
        hgl::text_cursor = {};
        hgl::next_syllable_waiting = false;
        hgl::selection16 = {};
        hgl::selection24 = {};
        hgl::graphic_category = 0;
        hgl::viewport_stack = {};
        hgl::screen.ui_text16 = 1;
    }

    static void use_size(int size) { hgl::screen.ui_text16 = size == 16; }

    uint8_t &at(int x, int y) { return hgl::screen.frame_buffer[size_t(y) * hgl::screen.line_stride + x]; }
    std::vector<uint8_t> page() const {
        const hgl::ScreenContext &s = hgl::screen;
        return {s.frame_buffer, s.frame_buffer + size_t(s.line_stride) * s.screen_height};
    }

    Moment moment() const {
        Moment m{};
        if (hgl::edit.text) m.text = hgl::edit.text;
        m.cursor = hgl::edit.cursor;
        m.length = hgl::edit.length;
        m.cursor_width = hgl::text_cursor.shown_width;
        m.composing = hg_compose_code();
        std::memcpy(m.cursor_bitmap.data(), hgl::text_cursor.bitmap, 72);
        m.selection = hgl::screen.ui_text16 ? hgl::selection16 : hgl::selection24;
        if (m.selection.list) m.list.assign(m.selection.list, m.selection.list + m.selection.count);
        m.page = page();
        return m;
    }

    // Runs body while the script is typed, each group once the keyboard
    // is empty and the library polls it. False when the library was still
    // waiting after the last key.
    bool typing(const std::string &script, const std::function<void()> &body) {
        const std::vector<Keys> groups = parse_script(script);
        size_t next = 0;
        long idle = 0;
        moments.clear();
        int quiet = 0;
        machine->on_poll = [&](pc::Poll why) {
            if (why != pc::Poll::Keyboard) return;
            // A second look at an empty keyboard: the library waits. (A
            // single look may be the one that drains keys typed ahead.)
            if (machine->keys_queued() || ++quiet < 2) return;
            quiet = 0;
            if (next == groups.size()) {
                if (++idle > 20000) throw pc::Exit{-99};
                return;
            }
            moments.push_back(moment());
            if (on_wait) on_wait();
            for (const pc::Keystroke &k : groups[next]) machine->push_key(k.scan, k.ascii, k.shift_flags);
            ++next;
        };
        bool finished = true;
        try {
            body();
        } catch (const pc::Exit &) {
            finished = false;
        }
        machine->on_poll = nullptr;
        moments.push_back(moment());
        if (!finished) ADD_FAILURE() << "still waiting for a key after \"" << script << "\"";
        if (next != groups.size()) ADD_FAILURE() << "keys left over: " << groups.size() - next;
        return finished;
    }

    // The editor on buffer (initial text in it), typed at by script.
    int edit(char *buffer, int size, const std::string &script, int hangul = 1, int x = 16, int y = 40) {
        int r = -1;
        typing(script, [&] { r = hg_line_input(x, y, buffer, size, hangul); });
        return r;
    }

    // The line as the editor leaves it must be the text drawn directly,
    // with the unused cells up to the capacity blank.
    ::testing::AssertionResult shows(const std::string &text, int capacity, int x = 16, int y = 40) {
        const int cell = hgl::screen.ui_text16 ? 8 : 12, rows = hgl::screen.ui_text16 ? 16 : 24;
        const int right = std::min(W, x + cell * capacity);
        std::vector<uint8_t> got, want;
        for (int r = y; r < y + rows; ++r)
            for (int c = x; c < right; ++c) got.push_back(at(c, r));
        hg_fill_box(x, y, right - 1, y + rows - 1, 0x55);
        std::string line = text + std::string(size_t(std::max(0, capacity - int(text.size()))), ' ');
        hgl::screen.ui_text16 ? hg_puts16(x, y, line.c_str()) : hg_puts24(x, y, line.c_str());
        for (int r = y; r < y + rows; ++r)
            for (int c = x; c < right; ++c) want.push_back(at(c, r));
        if (got == want) return ::testing::AssertionSuccess();
        size_t i = 0;
        while (got[i] == want[i]) ++i;
        const int width = right - x;
        return ::testing::AssertionFailure() << "the line differs from a direct draw first at ("
                                             << x + int(i) % width << ", " << y + int(i) / width << ")";
    }

    // Whether the cursor of m showed, inverted as its first blink draws it,
    // the glyph now in the first bytes of the glyph buffer.
    static ::testing::AssertionResult cursor_inverts(const Moment &m, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
            if (m.cursor_bitmap[i] != uint8_t(~hgl::glyph_buffer[i]))
                return ::testing::AssertionFailure() << "the cursor does not show the inverse of "
                                                     << fixture::describe(hgl::glyph_buffer, bytes);
        return ::testing::AssertionSuccess();
    }

    static void *no_memory(size_t) { return nullptr; }
};

// Johab bytes as a std::string, for comparing buffers.
inline std::string J(const char *johab) { return johab; }
inline std::string code(uint16_t c) { return {char(c >> 8), char(c & 0xFF)}; }

}  // namespace test
