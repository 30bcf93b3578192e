// The line editor typed at through the virtual PC's keyboard: what the
// buffer, the cursor and the line on the page hold after each script, in
// both sizes; the building blocks on their own; and the buffer's promises
// under random keys.
#include <gtest/gtest.h>

#include <random>

#include "tests/editor/editor_fixture.h"

namespace {

using namespace hgl::literals;
using test::code;
using test::J;

class Editor : public test::EditorTest {};

struct Session {
    const char *what;
    std::string initial;
    int size;            // of the buffer
    int hangul, layout;  // hg_line_input's flag; 0 two-set, 1 three-set
    const char *keys;
    std::string text;  // afterwards
    int cursor;
    int result = 0;
};

const std::string TWENTY_NINE(29, 'a');

const Session sessions[] = {
    // The initial text: commands keep it, typing replaces it.
    {"Right at the end keeps the text", "abc", 16, 1, 0, "right enter", "abc", 3},
    {"typing replaces the text", "abc", 16, 1, 0, "1 enter", "1", 1},
    {"Home, then typing inserts", "abc", 16, 1, 0, "home 1 enter", "1abc", 1},
    {"Esc ends with the text kept", "abc", 16, 1, 0, "esc", "abc", 3, 0x1B},
    {"a dropped byte does not replace the text", "abc", 16, 1, 0, "byte:9F enter", "abc", 3},
    // Moving and deleting by whole characters.
    {"Left over a two-byte character", J("a가"_johab), 16, 1, 0, "left enter", J("a가"_johab), 1},
    {"Backspace after a two-byte character", J("a가"_johab), 16, 1, 0, "backspace enter", "a", 1},
    {"Del on a two-byte character", J("a가b"_johab), 16, 1, 0, "home right del enter", "ab", 1},
    {"Right over a two-byte character", J("가b"_johab), 16, 1, 0, "home right 1 enter", J("가1b"_johab), 3},
    // Overwrite.
    {"one byte over the first of two", J("가b"_johab), 16, 1, 0, "home ins 1 enter", "1 b", 1},
    {"a syllable over a, before a two-byte character", J("a가"_johab), 16, 1, 0, "home ins r k enter",
     J("가가"_johab), 2},
    {"Ins and back", "ab", 16, 1, 0, "home ins 1 ins 2 enter", "12b", 2},
    // Composing.
    {"r k r k: the final moves on", "", 16, 1, 0, "r k r k enter", J("가가"_johab), 4},
    {"Enter finishes the syllable", "", 16, 1, 0, "g k s enter", J("한"_johab), 2},
    {"Backspace takes back one key", "a", 16, 1, 0, "end r k backspace enter", "a" + code(0x8841), 3},
    {"Backspace on the only key removes the syllable", "a", 16, 1, 0, "end r backspace backspace enter", "",
     0},
    {"Left Shift+Space finishes, then English", "", 16, 1, 0, "r lshift+space r enter", code(0x8841) + "r",
     3},
    {"three-set", "", 16, 1, 1, "k f x enter", J("각"_johab), 2},
    {"three-set: a vowel after a final starts a syllable of its own", "", 16, 1, 1, "k f x f enter",
     J("각"_johab) + code(0x8461), 4},
    {"two-set refuses a final and a byte of no letter", "", 16, 1, 0, "r byte:C2 byte:9F k enter",
     J("가"_johab), 2},
    {"three-set takes the final", "", 16, 1, 1, "k f byte:C2 enter", J("각"_johab), 2},
    // Without Hangul.
    {"hangul 0: left Shift+Space is a space", "", 16, 0, 0, "r lshift+space k enter", "r k", 3},
    // Capacity.
    {"a syllable that does not fit drops what was typed ahead", TWENTY_NINE, 31, 1, 0, "end [r k l] 1 enter",
     TWENTY_NINE + "1", 30},
    {"a full buffer keeps a two-byte character whole in overwrite", J("a가"_johab), 4, 1, 0,
     "home right ins 1 enter", J("a가"_johab), 1},
    // Hanja.
    {"F9 after a syllable converts it", "", 16, 1, 0, "r k f9 right right enter enter", code(0xE032), 2},
    {"F9, Enter at once keeps the syllable", J("가"_johab), 16, 1, 0, "home f9 enter enter", J("가"_johab),
     2},
    {"F9, Esc keeps the syllable", J("가"_johab), 16, 1, 0, "home f9 esc enter", J("가"_johab), 2},
    {"F9 on a syllable without Hanja moves on", J("똠a"_johab), 16, 1, 0, "home f9 enter", J("똠a"_johab), 2},
    {"F9 on ASCII moves one byte", "ab", 16, 1, 0, "home f9 enter", "ab", 1},
    {"F9 at the end does nothing", "ab", 16, 1, 0, "f9 enter", "ab", 2},
    {"F9 on a Hanja gives its reading", code(0xE032) + "b", 16, 1, 0, "home f9 enter", J("가b"_johab), 2},
    {"F9 on a symbol moves on", code(0xD9A1) + "b", 16, 1, 0, "home f9 enter", code(0xD9A1) + "b", 2},
    // Symbols.
    {"F6 at start offers the pictures", "", 16, 1, 0, "f6 enter enter", code(0xD480), 2},
    {"F6, Esc inserts nothing", "abc", 16, 1, 0, "f6 esc enter", "abc", 3},
    {"Alt-F6 picks the category", "", 16, 1, 0, "alt+f6 down enter f6 right enter enter", code(0xD932), 2},
};

TEST_F(Editor, Sessions) {
    for (int size : {16, 24}) {
        for (const Session &s : sessions) {
            SCOPED_TRACE(std::string(s.what) + ", size " + std::to_string(size));
            reset_input_state();
            use_size(size);
            s.layout ? hg_use_three_set_layout() : hg_use_two_set_layout();
            std::vector<char> buffer(size_t(s.size) + 8, '#');
            std::memcpy(buffer.data(), s.initial.c_str(), s.initial.size() + 1);
            EXPECT_EQ(edit(buffer.data(), s.size, s.keys, s.hangul), s.result);
            EXPECT_EQ(std::string(buffer.data()), s.text);
            EXPECT_EQ(hgl::edit.cursor, s.cursor);
            EXPECT_EQ(std::string(buffer.data() + s.size, 8), std::string(8, '#'));
            EXPECT_EQ(hg_compose_code(), 0);
            EXPECT_EQ(hgl::text_cursor.shown_width, 0);
            EXPECT_TRUE(shows(s.text, s.size - 1));
        }
    }
}

TEST_F(Editor, TheCursorShowsTheSyllableBeingComposed) {
    char buffer[16] = "";
    edit(buffer, sizeof buffer, "r k r k enter");
    // Before each key: the syllable so far, under the cursor, in the text.
    const struct {
        std::string text;
        int cursor;
        uint16_t composing;
    } before[] = {
        {"", 0, 0},
        {code(0x8841), 0, 0x8841},  // ㄱ
        {J("가"_johab), 0, 0x8861},
        {J("각"_johab), 0, 0x8862},
        {J("가가"_johab), 2, 0x8861},  // the second 가 still in progress
    };
    ASSERT_EQ(moments.size(), std::size(before) + 1);
    for (size_t k = 0; k < std::size(before); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(moments[k].text, before[k].text);
        EXPECT_EQ(moments[k].cursor, before[k].cursor);
        EXPECT_EQ(moments[k].composing, before[k].composing);
        if (!before[k].composing) continue;
        EXPECT_EQ(moments[k].cursor_width, 2);
        hgl::compose_hangul16(before[k].composing >> 8, before[k].composing & 0xFF);
        EXPECT_TRUE(cursor_inverts(moments[k], 32));
    }
}

TEST_F(Editor, TheCursorShowsASpaceBeforeTheFirstKeyAndByteZeroAtTheEnd) {
    for (int size : {16, 24}) {
        reset_input_state();
        use_size(size);
        char buffer[8] = "abc";
        edit(buffer, sizeof buffer, "end enter");
        const size_t bytes = size == 16 ? 16 : 48;
        ASSERT_EQ(moments.size(), 3u);
        size == 16 ? hgl::latin_glyph16(' ') : hgl::latin_glyph24(' ');
        EXPECT_EQ(moments[0].cursor_width, 1);
        EXPECT_TRUE(cursor_inverts(moments[0], bytes));
        size == 16 ? hgl::latin_glyph16(0) : hgl::latin_glyph24(0);
        EXPECT_EQ(moments[1].cursor, 3);
        EXPECT_TRUE(cursor_inverts(moments[1], bytes));
    }
}

TEST_F(Editor, TheInitialTextShowsReversedUntilTheFirstKey) {
    char buffer[8] = "ab";
    edit(buffer, sizeof buffer, "enter", 1, 16, 40);
    const std::vector<uint8_t> shown = moments[0].page;
    hg_puts16_a(16, 40, "ab", ATTR_REVERSE);
    for (int y = 40; y < 56; ++y)
        for (int x = 16; x < 32; ++x) ASSERT_EQ(shown[size_t(y) * W + x], at(x, y)) << x << ", " << y;
}

// The initial text as the buffer holds it: cut to what fits and to whole
// characters, and a buffer too small for any text is left alone.
TEST_F(Editor, InitialTextIsTakenWhole) {
    char cut[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no terminator within 6 bytes
    EXPECT_EQ(edit(cut, sizeof cut, "enter"), 0);
    EXPECT_EQ(std::string(cut), "abcde");
    char half[8] = {'a', char(0x88), 0};
    EXPECT_EQ(edit(half, sizeof half, "enter"), 0);
    EXPECT_EQ(std::string(half), "a");
    char none[1] = {'z'};
    EXPECT_EQ(hg_line_input(0, 0, none, 0, 1), 0x1B);
    EXPECT_EQ(none[0], 'z');
}

TEST_F(Editor, ByteKinds) {
    const struct {
        std::string text;
        std::vector<int> kinds;  // of each index up to one past the end
    } cases[] = {
        {"ab", {0, 0, 0}},
        {"\x88\x61"
         "b",
         {1, 2, 0, 0}},
        {"a\x88\xA1\xB0\x41", {0, 1, 2, 1, 2, 0}},  // second bytes of 0x80 and more
        {"\x88", {1, 2}},                           // a first byte before the end
    };
    for (const auto &c : cases)
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(hg_byte_kind(c.text.c_str(), int(i)), c.kinds[i]) << i;
    EXPECT_EQ(hg_byte_kind("a", 5), 0);  // past the end
    EXPECT_EQ(hg_byte_kind("a", -1), 0);
}

// The editor's moves keep what they know of the text up to date instead of
// counting kinds from the start: under random moves, deletions and inserts
// (in both modes) they must land where the count from the start does.
TEST_F(Editor, MovesGiveWhatTheByteKindsFromTheStartGive) {
    std::mt19937 random(20261224);
    // Two-byte characters with second bytes above and below 0x80, often in
    // long runs of bytes of 0x80 and more; one-byte characters seldom.
    const auto character = [&]() -> uint16_t {
        const unsigned pick = random() % 16;
        if (pick == 0) return uint16_t(0x20 + random() % 0x60);
        const unsigned first = 0x80 + random() % 0x80;
        const unsigned second = pick < 12 ? 0x80 + random() % 0x80 : 0x01 + random() % 0x7F;
        return uint16_t(first << 8 | second);
    };
    constexpr int CAPACITY = 160;
    std::vector<char> buffer(CAPACITY + 1);
    std::string model;  // the same text, moved in by counting kinds
    int model_cursor = 0;
    const auto kind = [&](int i) { return hg_byte_kind(model.c_str(), i); };
    for (int round = 0; round < 40; ++round) {
        hgl::edit = {buffer.data(), 0, CAPACITY, 0, 1, 0};
        buffer[0] = 0;
        for (int i = 0; i < 60; ++i) hg_edit_insert(character());
        hgl::edit.cursor = hgl::edit.length;
        model = buffer.data();
        model_cursor = hgl::edit.cursor;
        for (int step = 0; step < 400; ++step) {
            const unsigned op = random() % 10;
            const int c = model_cursor;
            if (op < 3) {
                hgl::edit_left();
                if (c > 0) model_cursor -= kind(c - 1) == 2 ? 2 : 1;
            } else if (op < 5) {
                hgl::edit_right();
                if (c < int(model.size()))
                    model_cursor = std::min(int(model.size()), c + (kind(c) == 1 ? 2 : 1));
            } else if (op < 7) {
                const bool back = op == 5;
                back ? hgl::edit_backspace() : hg_edit_delete();
                int at = c;
                if (back && c > 0) at -= kind(c - 1) == 2 ? 2 : 1;
                if (!back || c > 0) {
                    if (at < int(model.size()))
                        model.erase(size_t(at),
                                    size_t(std::min(int(model.size()) - at, kind(at) == 1 ? 2 : 1)));
                    model_cursor = at;
                }
            } else if (op == 7) {
                hgl::edit.insert = !hgl::edit.insert;
            } else {
                // Inserting is not counted by kinds: the model takes its result.
                hg_edit_insert(character());
                model = buffer.data();
                model_cursor = hgl::edit.cursor;
            }
            ASSERT_EQ(std::string(buffer.data()), model)
                << "round " << round << " step " << step << " op " << op;
            ASSERT_EQ(hgl::edit.cursor, model_cursor)
                << "round " << round << " step " << step << " op " << op;
            ASSERT_EQ(hgl::edit.length, int(model.size()));
        }
    }
}

// The two buffer operations on their own, on a buffer set up by hand.
TEST_F(Editor, InsertAndDelete) {
    const struct {
        const char *what;
        std::string text;
        int cursor, insert, capacity;
        int character;  // -1: delete
        std::string after;
        int cursor_after;
    } cases[] = {
        {"one byte in the middle", "ac", 1, 1, 9, 'b', "abc", 2},
        {"two bytes in the middle", "ac", 1, 1, 9, 0x8861, "a" + J("가"_johab) + "c", 3},
        {"two bytes over two one-byte characters", "abc", 0, 0, 9, 0x8861, J("가"_johab) + "c", 2},
        {"two bytes over a, before a two-byte character", J("a가"_johab), 0, 0, 9, 0x8862, J("각가"_johab),
         2},
        {"one byte over the first of two", J("가b"_johab), 0, 0, 9, 'x', "x b", 1},
        {"two bytes over the last byte", "ab", 1, 0, 9, 0x8861, "a" + J("가"_johab), 3},
        {"does not fit", "abc", 3, 1, 4, 0x8861, "abc", 3},
        {"does not fit in overwrite either", J("가"_johab), 0, 0, 2, 'x', J("가"_johab), 0},
        {"the last byte fits", "abc", 3, 1, 4, 'd', "abcd", 4},
        {"delete a two-byte character", J("a가b"_johab), 1, 1, 9, -1, "ab", 1},
        {"delete one byte", J("a가b"_johab), 0, 1, 9, -1, J("가b"_johab), 0},
        {"delete at the end", "ab", 2, 1, 9, -1, "ab", 2},
        {"a two-byte code whose second byte is 0", "ab", 1, 1, 9, 0x8900, "ab", 1},
        {"nor in overwrite", "ab", 0, 0, 9, 0x8900, "ab", 0},
        {"a lone byte of 0x80 and more", "ab", 1, 1, 9, 0x88, "ab", 1},
        {"a code of more than one byte below 0x8000", "ab", 1, 1, 9, 0x0181, "ab", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> buffer(size_t(c.capacity) + 1 + 4, '#');
        std::memcpy(buffer.data(), c.text.c_str(), c.text.size() + 1);
        hgl::edit = {buffer.data(), int(c.text.size()), c.capacity, c.cursor, c.insert, 0};
        c.character < 0 ? hg_edit_delete() : hg_edit_insert(uint16_t(c.character));
        EXPECT_EQ(std::string(buffer.data()), c.after);
        EXPECT_EQ(hgl::edit.length, int(c.after.size()));
        EXPECT_EQ(hgl::edit.cursor, c.cursor_after);
        EXPECT_EQ(std::string(buffer.data() + c.capacity + 1, 4), "####");
    }
}

TEST_F(Editor, ACharacterThatDoesNotFitDropsTheSyllableAndTheKeysTypedAhead) {
    char buffer[4] = "abc";
    hgl::edit = {buffer, 3, 3, 3, 1, 0};
    ASSERT_EQ(hg_feed_jamo(0x82), 0);
    machine->push_key(0x25, 'k');
    machine->push_key(0x26, 'l');
    hg_edit_insert('d');
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(hg_compose_code(), 0);
    EXPECT_EQ(machine->keys_queued(), 0u);
    EXPECT_EQ(hgl::edit.redraw, 1);
}

// The key step on its own: each key typed, with what the step says of it.
TEST_F(Editor, KeyStepResults) {
    const struct {
        const char *keys;
        std::vector<std::pair<int, uint16_t>> steps;  // result, code
    } cases[] = {
        {"a", {{HANGUL_KEY_STARTED, 0xA041}}},  // ㅁ
        {"r k", {{HANGUL_KEY_STARTED, 0x8841}, {HANGUL_KEY_CHANGED, 0x8861}}},
        {"r k backspace backspace",
         {{2, 0x8841}, {3, 0x8861}, {HANGUL_KEY_ERASED, 0x8841}, {HANGUL_KEY_CLEARED, 0x08}}},
        {"r k r k", {{2, 0x8841}, {3, 0x8861}, {3, 0x8862}, {HANGUL_KEY_FINISHED, 0x8861}, {2, 0x8861}}},
        {"r f9", {{2, 0x8841}, {HANGUL_KEY_FINISHED, 0x8841}, {HANGUL_KEY_PLAIN, HG_KEY_F9}}},
        {"byte:9F enter", {{HANGUL_KEY_PLAIN, 0x0D}}},
        {"backspace", {{HANGUL_KEY_PLAIN, 0x08}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        reset_input_state();
        std::vector<std::pair<int, uint16_t>> got;
        typing(c.keys, [&] {
            while (got.size() < c.steps.size()) {
                uint16_t code = 0;
                int r = hg_read_hangul_key(100, 100, 0, &code, ' ');
                got.emplace_back(r, code);
            }
        });
        EXPECT_EQ(got, c.steps);
        EXPECT_EQ(hgl::text_cursor.shown_width, 0);
    }
    // Without a key: at once with NOWAIT, the cursor left showing.
    reset_input_state();
    uint16_t code = 0x1234;
    EXPECT_EQ(hg_read_hangul_key(100, 100, HANGUL_KEY_NOWAIT, &code, 'A'), HANGUL_KEY_NONE);
    EXPECT_EQ(code, 0x1234);
    EXPECT_EQ(hgl::text_cursor.shown_width, 1);
    hg_hide_cursor16();
    // RAW reads the key as the BIOS gave it.
    hg_set_hangul_mode(1);
    machine->push_key(0x13, 'r');
    EXPECT_EQ(hg_read_hangul_key(100, 100, HANGUL_KEY_RAW, &code, ' '), HANGUL_KEY_PLAIN);
    EXPECT_EQ(code, 'r');
}

// Hotkeys run inside the editor's key reads, the selection window's
// among them, and may edit the buffer: the editor then writes only where
// the buffer still allows it, and whole characters only.
constexpr uint16_t F1 = 0x13B;

void delete_then_type_ab() {
    hg_edit_delete();
    hg_edit_insert('a');
    hg_edit_insert('b');
}

TEST_F(Editor, HotkeysThatEditTheBufferLeaveItWhole) {
    const struct {
        const char *what;
        std::string initial;
        int size;
        uint16_t hotkey;
        hg_hotkey_handler handler;
        const char *keys;
        std::string text;
    } cases[] = {
        // The Hanja window's choice went to the moved cursor, past the
        // buffer's end.
        {"F9's choice after the syllable is gone", J("가"_johab), 3, F1, delete_then_type_ab,
         "home f9 f1 enter enter", "ab"},
        {"F9's choice after the syllable is gone, a Hanja chosen", J("가"_johab) + "x", 8, F1,
         [] { hg_edit_delete(); }, "home f9 f1 right enter enter", "x"},
        // The finished syllable went over what the hotkey left: a lone first byte.
        {"a syllable finished after a hotkey deleted it", "a" + code(0xB0A1), 8, F1, [] { hg_edit_delete(); },
         "home r f1 enter", "a" + code(0xB0A1)},
        // A hotkey on a jamo (ㅏ): the changed syllable went over the a.
        {"a syllable changed after a hotkey deleted it", "a" + code(0xB0A1), 8, 0xA3,
         [] { hg_edit_delete(); }, "home r k enter", "a" + code(0xB0A1)},
    };
    for (int size : {16, 24}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", size " + std::to_string(size));
            reset_input_state();
            use_size(size);
            ASSERT_EQ(hg_add_hotkey(c.hotkey, c.handler), 1);
            std::vector<char> buffer(size_t(c.size) + 8, '#');
            std::memcpy(buffer.data(), c.initial.c_str(), c.initial.size() + 1);
            EXPECT_EQ(edit(buffer.data(), c.size, c.keys), 0);
            EXPECT_EQ(std::string(buffer.data()), c.text);
            EXPECT_EQ(std::string(buffer.data() + c.size, 8), std::string(8, '#'));
            EXPECT_TRUE(shows(c.text, c.size - 1));
        }
    }
}

// An editor that a hotkey starts inside another edits its own buffer, and
// the outer one goes on with its own; once the outermost has returned, the
// edit calls of a hotkey find no buffer to write into.
TEST_F(Editor, AnEditorStartedByAHotkeyLeavesTheOuterOneItsBuffer) {
    static char inner[8];
    std::strcpy(inner, "in");
    hg_add_hotkey(F1, [] { hg_line_input(16, 100, inner, sizeof inner, 0); });
    char outer[8] = "ab";
    EXPECT_EQ(edit(outer, sizeof outer, "f1 z enter 1 enter"), 0);
    EXPECT_EQ(std::string(inner), "z");
    EXPECT_EQ(std::string(outer), "ab1");
    EXPECT_TRUE(shows("ab1", 7));
    hg_edit_insert('q');
    hg_edit_delete();
    EXPECT_EQ(std::string(outer), "ab1");
}

// An editor that a hotkey starts on the outer one's own buffer: the outer
// one goes on with the text the inner one left, not with its old length.
TEST_F(Editor, AnEditorStartedByAHotkeyOnTheSameBufferLeavesItsText) {
    static char shared[8];
    std::strcpy(shared, "abcdef");
    hg_add_hotkey(F1, [] { hg_line_input(16, 100, shared, sizeof shared, 0); });
    EXPECT_EQ(edit(shared, sizeof shared, "f1 x enter 1 enter"), 0);
    EXPECT_EQ(std::string(shared), "x1");
    EXPECT_EQ(hgl::edit.length, 2);
    EXPECT_TRUE(shows("x1", 7));
}

// One selection window of a size at a time: one opened from a hotkey in
// another of the same size is refused and draws nothing; the outer one
// goes on over its own list.
TEST_F(Editor, ASelectionWindowOpenedInsideOneOfTheSameSizeIsRefused) {
    static int nested;
    static std::vector<uint8_t> before, after;
    for (int size : {16, 24}) {
        SCOPED_TRACE(size);
        reset_input_state();
        use_size(size);
        nested = 0;
        hg_add_hotkey(F1, [] {
            const hgl::ScreenContext &s = hgl::screen;
            before.assign(s.frame_buffer, s.frame_buffer + size_t(s.line_stride) * s.screen_height);
            static const uint16_t one[] = {0xD480};
            nested = hgl::screen.ui_text16 ? hg_select_code16(one, 1, "x") : hg_select_code24(one, 1, "x");
            after.assign(s.frame_buffer, s.frame_buffer + size_t(s.line_stride) * s.screen_height);
        });
        const uint16_t list[] = {0x8861, 0xE031, 0xE032};
        int chosen = 0;
        typing("right f1 right enter", [&] {
            chosen = size == 16 ? hg_select_code16(list, 3, "t") : hg_select_code24(list, 3, "t");
        });
        EXPECT_EQ(nested, -1);
        EXPECT_TRUE(before == after);
        EXPECT_EQ(chosen, 0xE032);
        // The other size's window opens inside.
        reset_input_state();
        use_size(size);
        hg_add_hotkey(F1, [] {
            static const uint16_t one[] = {0xD480};
            nested = hgl::screen.ui_text16 ? hg_select_code24(one, 1, "x") : hg_select_code16(one, 1, "x");
        });
        typing("f1 enter enter", [&] {
            chosen = size == 16 ? hg_select_code16(list, 3, "t") : hg_select_code24(list, 3, "t");
        });
        EXPECT_EQ(nested, 0xD480);
        EXPECT_EQ(chosen, 0x8861);
    }
}

// Blinking follows the BIOS clock: inverted at once, plain after 7 ticks,
// and the cell as it was once hidden.
TEST_F(Editor, CursorBlinksEverySevenTicks) {
    const struct {
        int size;
        uint16_t cell;
        std::string text;
    } cases[] = {{16, 'A', "A"}, {16, 0x8861, J("가"_johab)}, {24, 'A', "A"}, {24, 0x8861, J("가"_johab)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.text);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) at(x, y) = uint8_t(x * 3 + y);
        const std::vector<uint8_t> before = page();
        const auto drawn = [&](int attr) {
            const std::vector<uint8_t> now = page();
            c.size == 16 ? hg_puts16_a(100, 50, c.text.c_str(), attr)
                         : hg_puts24_a(100, 50, c.text.c_str(), attr);
            std::vector<uint8_t> want = page();
            std::memcpy(hgl::screen.frame_buffer, now.data(), now.size());
            return want;
        };
        const std::vector<uint8_t> inverted = drawn(ATTR_REVERSE), plain = drawn(0);
        const auto blink = [&] {
            c.size == 16 ? hg_blink_cursor16(100, 50, c.cell) : hg_blink_cursor24(100, 50, c.cell);
        };
        blink();
        EXPECT_EQ(page(), inverted);
        const uint32_t due = hgl::text_cursor.next_toggle;
        int calls = 0;
        while (hgl::bios_ticks() < due) {
            blink();
            ASSERT_EQ(page(), inverted) << "after " << calls << " calls";
            machine->advance_us(5000);
            ++calls;
        }
        EXPECT_GT(calls, 50);  // 7 ticks are about 385 ms
        blink();
        EXPECT_EQ(page(), plain);
        c.size == 16 ? hg_hide_cursor16() : hg_hide_cursor24();
        EXPECT_EQ(page(), before);
        EXPECT_EQ(hgl::text_cursor.shown_width, 0);
    }
}

TEST_F(Editor, CursorKeepsBlinkingPastMidnight) {
    // 0.2 s before midnight, when the tick count starts again.
    const uint64_t into_day = uint64_t(*machine->config().start_time % 86400) * 1'000'000;
    machine->advance_us(86'400'000'000ull - into_day - 200'000);
    hg_blink_cursor16(100, 50, 'A');
    const uint32_t due = hgl::text_cursor.next_toggle;
    EXPECT_GT(due, 0x1800B0u);  // never reached by today's count
    const std::vector<uint8_t> inverted = page();
    machine->advance_us(600'000);
    ASSERT_LT(hgl::bios_ticks(), 20u);
    hg_blink_cursor16(100, 50, 'A');
    EXPECT_NE(page(), inverted);
    EXPECT_LT(hgl::text_cursor.next_toggle, 30u);
    hg_hide_cursor16();
}

// Whatever keys arrive, the buffer stays within its capacity, ends with a
// zero at its length and holds whole characters only, and the cursor is
// on the first byte of one. Typed one-byte characters are kept below 0x31
// so that a lost first byte shows: every second byte of a Hangul, Hanja or
// symbol code is 0x31 or more.
TEST_F(Editor, RandomKeysKeepTheBufferWhole) {
    std::mt19937 random(20261222);
    // By layout: letters and their shifted forms type jamo, or punctuation
    // (kept when below 0x31), or letters (left out).
    std::vector<pc::Keystroke> pools[2];
    for (int layout : {0, 1}) {
        layout ? hg_use_three_set_layout() : hg_use_two_set_layout();
        for (const char *k : {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d", "f", "g", "h",
                              "j", "k", "l", "z", "x", "c", "v", "b", "n", "m", "1", "2", "3", "/", ";", "'"})
            for (const std::string &name : {std::string(k), "shift+" + std::string(k)}) {
                const pc::Keystroke s = test::key(name);
                const uint16_t t = hg_translate_key(s.ascii, s.shift_flags);
                if (t >= 0x80 || t < 0x31) pools[layout].push_back(s);
            }
        for (const char *k : {"space", "shift+3", "backspace", "backspace", "left",  "right",  "home", "end",
                              "ins",   "del",     "f9",        "f9",        "f6",    "alt+f6", "up",   "down",
                              "pgdn",  "pgup",    "f1",        "tab",       "enter", "esc"})
            pools[layout].push_back(test::key(k));
        for (uint8_t b : {0x80, 0x9F, 0xC1, 0xDE, 0xE5, 0xFF}) pools[layout].push_back(test::raw_byte(b));
    }

    const auto valid = [](const std::string &t, int cursor) -> std::string {
        for (size_t i = 0; i < t.size();) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (c < 0x80) {
                if (c >= 0x31) return "a lone byte " + std::to_string(c) + " at " + std::to_string(i);
                ++i;
                continue;
            }
            if (i + 1 == t.size()) return "half a character at the end";
            const unsigned s = static_cast<unsigned char>(t[i + 1]), code = c << 8 | s;
            const hgl::Jamo j = hgl::jamo_of(c, s);
            const bool hangul = ((c >> 2 & 0x1F) == 1 || j.initial) &&
                                ((code >> 5 & 0x1F) == 2 || j.medial) && ((code & 0x1F) == 1 || j.final) &&
                                code != 0x8441;
            if (!hangul && !hgl::is_hanja_code(code) && !hgl::is_symbol_code(c, int(s)))
                return "no character " + std::to_string(code) + " at " + std::to_string(i);
            if (int(i) + 1 == cursor) return "the cursor on a second byte";
            i += 2;
        }
        return "";
    };

    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        reset_input_state();
        use_size(round % 4 < 2 ? 16 : 24);
        round % 2 ? hg_use_three_set_layout() : hg_use_two_set_layout();
        const int size = 6 + round * 3;
        std::vector<char> buffer(size_t(size) + 8, '#');
        buffer[0] = 0;
        const std::vector<pc::Keystroke> &pool = pools[round % 2];
        int keys = 0;
        std::string fault;
        int quiet = 0;
        machine->on_poll = [&](pc::Poll why) {
            if (why != pc::Poll::Keyboard || machine->keys_queued() || ++quiet < 2) return;
            quiet = 0;
            const hgl::EditBuffer &e = hgl::edit;
            if (e.text && fault.empty()) {
                const std::string t(buffer.data());
                if (e.length > size - 1 || int(t.size()) != e.length)
                    fault = "length " + std::to_string(e.length);
                else if (e.cursor < 0 || e.cursor > e.length)
                    fault = "cursor " + std::to_string(e.cursor);
                else
                    fault = valid(t, e.cursor);
                if (std::string(buffer.data() + size, 8) != std::string(8, '#'))
                    fault = "written past the buffer";
            }
            // Out of selection windows and menus before stopping.
            const bool in_window = hgl::viewport_stack.depth > 0;
            if (!in_window && (!fault.empty() || keys >= 600)) throw pc::Exit{0};
            const pc::Keystroke &k = keys >= 600 ? test::key("esc") : pool[random() % pool.size()];
            machine->push_key(k.scan, k.ascii, k.shift_flags);
            ++keys;
        };
        int lines = 0;
        try {
            for (;; ++lines) hg_line_input(8, 100, buffer.data(), size, 1);
        } catch (const pc::Exit &) {}
        machine->on_poll = nullptr;
        EXPECT_EQ(fault, "") << "after " << keys << " keys: \"" << buffer.data() << "\"";
        EXPECT_GT(lines, 3);
    }
}

}  // namespace
