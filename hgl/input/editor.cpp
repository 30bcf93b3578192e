// The line editor and its building blocks: the key step that runs the
// Hangul automaton between the keyboard and the text, and the insert and
// delete operations on the edit buffer.
//
// A syllable being composed lives in the text from its first key: the key
// step reports it started, changed, erased or finished, and the editor
// writes each new code over the same two bytes under the cursor, which
// only moves on when the syllable is finished. Any other key finishes the
// syllable first, so the text never holds half a composition when a
// command runs.
#include "hgl/input/editor.h"

#include <cstring>

#include "hgl/core/arguments.h"
#include "hgl/core/context.h"
#include "hgl/hgl.h"
#include "hgl/input/automaton.h"
#include "hgl/input/face.h"
#include "hgl/input/keys.h"
#include "hgl/input/layouts.h"

namespace hgl {

EditBuffer edit;
bool next_syllable_waiting = false;

namespace {

constexpr uint16_t BACKSPACE = 0x08, ENTER = 0x0D, ESC = 0x1B;

bool lead(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// Whether the current layout's automaton takes this byte at all; the rest
// of 0x80..0xFF comes only from a keyboard that sends it and is dropped.
bool typeable(uint16_t key) {
    const JamoKind kind = jamo_kind(key);
    return kind != JamoKind::none && !(kind == JamoKind::final && keyboard.layout == 0);
}

uint16_t code_at(int at) {
    return uint16_t(static_cast<unsigned char>(edit.text[at]) << 8 |
                    static_cast<unsigned char>(edit.text[at + 1]));
}

// Whether the syllable in progress is still at the cursor as last written:
// not when the buffer had no room for it, nor when a hotkey took it away.
bool syllable_there() {
    return edit.syllable && edit.cursor + 2 <= edit.length && code_at(edit.cursor) == edit.syllable;
}

// The syllable's new code over its two bytes, whole; nothing when they are
// gone, rather than land on what a hotkey left there.
bool put_syllable(uint16_t code) {
    if (code < 0x8000 || !syllable_there()) {
        edit.syllable = 0;
        return false;
    }
    edit_text_changed(edit.cursor);
    edit.text[edit.cursor] = char(code >> 8);
    edit.text[edit.cursor + 1] = char(code & 0xFF);
    edit.syllable = code;
    return true;
}

// The bytes of the character before a character boundary c > 0. The text
// holds whole characters, so a byte below 0x80 always ends one (it is a
// character or a second byte), and the byte after it begins one; a byte of
// 0x80 or more right before a boundary is a second byte. Only a byte below
// 0x80 after one of 0x80 or more leaves a question: whether that one is a
// first byte, which it is when it lies an even number of bytes into its
// run of such bytes.
int width_before(int c) {
    const char *t = edit.text;
    if (lead(t[c - 1])) return 2;
    if (c < 2 || !lead(t[c - 2])) return 1;
    const int last = c - 2;
    if (!(edit.run_start <= last && last < edit.run_end)) {
        int start = last;
        while (start > 0 && lead(t[start - 1])) --start;
        edit.run_start = start;
        edit.run_end = last + 1;
    }
    return (last - edit.run_start) % 2 == 0 ? 2 : 1;
}

// Bytes of the character at the cursor, never past the end.
int width_at() {
    const int n = lead(edit.text[edit.cursor]) ? 2 : 1;
    return edit.cursor + n > edit.length ? edit.length - edit.cursor : n;
}

// What the cursor shows: the two-byte code at it, or the byte (0 at the end).
uint16_t cell_character() {
    const unsigned char first = static_cast<unsigned char>(edit.text[edit.cursor]);
    if (first < 0x80) return first;
    return uint16_t(first << 8 | static_cast<unsigned char>(edit.text[edit.cursor + 1]));
}

// Takes the caller's text as it stands, short of what does not fit the
// buffer and of a first byte whose second is missing.
void begin_edit(char *buffer, int size) {
    edit.text = buffer;
    edit.capacity = size - 1;
    int length = int(strnlen(buffer, size_t(size)));
    if (length > edit.capacity) length = edit.capacity;
    int whole = 0;
    while (whole < length) {
        const int width = lead(buffer[whole]) ? 2 : 1;
        if (whole + width > length) break;
        whole += width;
    }
    buffer[whole] = 0;
    edit.length = edit.cursor = whole;
    edit.redraw = 1;
    edit.insert = 1;
    edit.syllable = 0;
    edit.run_end = 0;
}

void draw_text(const UiFace &face, int x, int y) {
    face.puts(x, y, edit.text);
    // Blank the unused cells up to the capacity, as far as the page goes.
    for (int i = edit.length; i < edit.capacity; ++i) {
        const int64_t cx = int64_t(x) + int64_t(face.cell) * i;
        if (cx >= screen.screen_width) break;
        face.putascii(int(cx), y, ' ');
    }
}

}  // namespace

void edit_text_changed(int index) {
    if (index < edit.run_end) edit.run_end = 0;
}

void edit_left() {
    if (edit.text && edit.cursor > 0) edit.cursor -= width_before(edit.cursor);
}

void edit_right() {
    if (edit.text && edit.cursor < edit.length) edit.cursor += width_at();
}

void edit_backspace() {
    if (!edit.text || edit.cursor <= 0) return;
    edit_left();
    hg_edit_delete();
}

}  // namespace hgl

using namespace hgl;

int hg_byte_kind(const char *text, int index) {
    if (!text || index < 0) return 0;
    int kind = 0;
    for (int i = 0; i <= index; ++i) {
        // Past the end of the text nothing is a character, and nothing
        // beyond its zero is read: not even after a first byte, whose
        // second byte the zero then stands for.
        if (text[i] == 0 && i < index) return 0;
        kind = kind == 1 ? 2 : lead(text[i]) ? 1 : 0;
    }
    return kind;
}

void hg_reset_input(void) {
    ui_face().hide_cursor();
    hg_compose_reset();
    next_syllable_waiting = false;
    while (hg_key_waiting()) hg_read_key(0);
}

void hg_edit_insert(uint16_t c) {
    // A zero would end the text, and a second byte of zero would leave it
    // shorter than its length; a lone byte of 0x80 or more (or a code
    // between one byte and two) would be half a character.
    if (!edit.text || c == 0 || (c >= 0x80 && c < 0x8000) || (c >= 0x8000 && (c & 0xFF) == 0)) return;
    const int n = c >= 0x8000 ? 2 : 1;
    edit.redraw = 1;
    if (edit.length + n > edit.capacity) {
        hg_reset_input();
        return;
    }
    char *t = edit.text;
    edit_text_changed(edit.cursor);
    if (edit.insert && edit.cursor < edit.length) {
        std::memmove(t + edit.cursor + n, t + edit.cursor, size_t(edit.length - edit.cursor));
        edit.length += n;
    } else if (n == 2 && !lead(t[edit.cursor]) && edit.cursor + 1 < edit.length && lead(t[edit.cursor + 1])) {
        // Two bytes over a one-byte character: the two-byte one after it
        // moves on whole instead of losing its first byte.
        std::memmove(t + edit.cursor + 1, t + edit.cursor, size_t(edit.length - edit.cursor));
        edit.length += 1;
    } else if (n == 1 && lead(t[edit.cursor]) && edit.cursor + 1 < edit.length) {
        // One byte over the first of two: the second becomes a space
        // rather than a character of its own.
        t[edit.cursor + 1] = ' ';
    }
    if (edit.cursor + n > edit.length) edit.length = edit.cursor + n;
    if (n == 2) t[edit.cursor++] = char(c >> 8);
    t[edit.cursor++] = char(c & 0xFF);
    t[edit.length] = 0;
}

void hg_edit_delete(void) {
    if (!edit.text || edit.length == 0 || edit.cursor >= edit.length) return;
    const int n = width_at();
    edit_text_changed(edit.cursor);
    std::memmove(edit.text + edit.cursor, edit.text + edit.cursor + n, size_t(edit.length - edit.cursor - n));
    edit.length -= n;
    edit.text[edit.length] = 0;
    edit.redraw = 1;
}

int hg_read_hangul_key(int x, int y, int flags, uint16_t *code, uint16_t cell) {
    uint16_t scratch = 0;
    if (!code) code = &scratch;
    int result = HANGUL_KEY_NONE;
    while (result == HANGUL_KEY_NONE) {
        if (next_syllable_waiting) {
            next_syllable_waiting = false;
            // The carried keys may not have begun one, if the layout
            // changed in between.
            if (composing()) {
                *code = hg_compose_code();
                result = HANGUL_KEY_STARTED;
                break;
            }
        }
        ui_face().blink_cursor(x, y, cell);
        if (!hg_key_waiting()) {
            if (flags & HANGUL_KEY_NOWAIT) return HANGUL_KEY_NONE;
            continue;
        }
        const uint16_t key = hg_read_key(!(flags & HANGUL_KEY_RAW));
        *code = key;
        if (key == BACKSPACE) {
            if (!composing()) {
                result = HANGUL_KEY_PLAIN;
            } else {
                hg_compose_backspace();
                if (composing()) {
                    *code = hg_compose_code();
                    result = HANGUL_KEY_ERASED;
                } else {
                    result = HANGUL_KEY_CLEARED;
                }
            }
        } else if (key >= 0x80 && key <= 0xFF) {
            const bool was_composing = composing();
            const int fed = hg_feed_jamo(key);
            if (fed < 0) continue;  // no letter of the layout: dropped
            *code = hg_compose_code();
            if (fed == 0) {
                result = was_composing ? HANGUL_KEY_CHANGED : HANGUL_KEY_STARTED;
            } else {
                result = HANGUL_KEY_FINISHED;
                if (composition.refeed_count > 0) {
                    next_syllable_waiting = true;
                    hg_compose_restart();
                } else {
                    hg_compose_reset();
                }
            }
        } else if (composing()) {
            // The key takes effect after the syllable is finished.
            hg_push_key(key);
            *code = hg_compose_code();
            hg_compose_reset();
            result = HANGUL_KEY_FINISHED;
        } else {
            result = HANGUL_KEY_PLAIN;
        }
    }
    ui_face().hide_cursor();
    return result;
}

namespace {

// An editor runs inside another when a hotkey starts it in the other's
// key read: the outer one's record and syllable come back when it ends.
// Once the outermost ends, no buffer is the editor's any more, and the
// edit calls of a later hotkey find none to write into.
class EditorScope {
public:
    EditorScope() { ui_face().hide_cursor(); }
    ~EditorScope() {
        if (!outer_.text) {
            edit.text = nullptr;
            return;
        }
        ui_face().hide_cursor();
        const EditBuffer inner = edit;
        edit = outer_;
        composition = outer_compose_;
        next_syllable_waiting = outer_waiting_;
        if (inner.text == outer_.text) take_text_of(inner);
    }
    EditorScope(const EditorScope &) = delete;
    EditorScope &operator=(const EditorScope &) = delete;

private:
    // An inner editor on the outer one's own buffer: the outer goes on with
    // the text as the inner left it, within its own capacity, its cursor
    // on the character boundary at or before where it was.
    static void take_text_of(const EditBuffer &inner) {
        const int length = inner.length < edit.capacity ? inner.length : edit.capacity;
        int whole = 0, cursor = 0;
        for (;;) {
            if (whole <= edit.cursor) cursor = whole;
            const int width = whole < length && lead(edit.text[whole]) ? 2 : 1;
            if (whole + width > length) break;
            whole += width;
        }
        edit.text[whole] = 0;
        edit.length = whole;
        edit.cursor = cursor;
        edit.syllable = 0;
        edit.run_end = 0;
        edit.redraw = 1;
    }

    const EditBuffer outer_ = edit;
    const ComposeState outer_compose_ = composition;
    const bool outer_waiting_ = next_syllable_waiting;
};

}  // namespace

int hg_line_input(int x, int y, char *buffer, int size, int hangul) {
    if (!buffer || size < 1) return ESC;
    const EditorScope scope;
    // The size of the whole session: a hotkey that switches it changes
    // the next editor's.
    const UiFace &face = ui_face();
    const int flags = hangul ? 0 : HANGUL_KEY_RAW;
    // A syllable left by an earlier key step has no bytes in this buffer.
    hg_compose_reset();
    next_syllable_waiting = false;
    begin_edit(buffer, size);
    const auto cursor_x = [&] { return clamped(int64_t(x) + int64_t(face.cell) * edit.cursor); };

    face.puts_a(x, y, edit.text, ATTR_REVERSE);
    while (!hg_key_waiting()) face.blink_cursor(cursor_x(), y, ' ');
    const uint16_t first = hg_read_key(hangul);
    face.hide_cursor();
    // Typing replaces the initial text; commands work on it.
    if ((first >= 0x20 && first < 0x80) || (first >= 0x80 && first <= 0xFF && typeable(first))) {
        edit.length = edit.cursor = 0;
        edit.text[0] = 0;
        edit_text_changed(0);
    }
    hg_push_key(first);

    for (;;) {
        if (edit.redraw) {
            draw_text(face, x, y);
            edit.redraw = 0;
        }
        uint16_t code = 0;
        const int r = hg_read_hangul_key(cursor_x(), y, flags, &code, cell_character());
        switch (r) {
        case HANGUL_KEY_PLAIN:
            switch (code) {
            case ENTER: return 0;
            case ESC: return ESC;
            case BACKSPACE: edit_backspace(); break;
            case HG_KEY_LEFT: edit_left(); break;
            case HG_KEY_RIGHT: edit_right(); break;
            case HG_KEY_HOME: edit.cursor = 0; break;
            case HG_KEY_END: edit.cursor = edit.length; break;
            case HG_KEY_INS: edit.insert = !edit.insert; break;
            case HG_KEY_DEL: hg_edit_delete(); break;
            case HG_KEY_LSHIFT_SPACE: hg_set_hangul_mode(!hg_hangul_mode()); break;
            case HG_KEY_F9:
                hg_convert_hanja(edit.text);
                edit.redraw = 1;
                break;
            case HG_KEY_F6: {
                const int chosen = hg_graphic_input();
                if (chosen >= 0) hg_edit_insert(uint16_t(chosen));
                edit.redraw = 1;
                break;
            }
            case HG_KEY_ALT_F6: face.graphic_menu(); break;
            default:
                if (code <= 0x7F) hg_edit_insert(code);
                break;
            }
            break;
        case HANGUL_KEY_STARTED: {
            const int at = edit.cursor;
            hg_edit_insert(code);
            edit.cursor = at;
            edit.syllable = code;
            if (!syllable_there()) edit.syllable = 0;  // it did not fit
            break;
        }
        case HANGUL_KEY_CHANGED:
        case HANGUL_KEY_ERASED:
            // A syllable no longer in the text is composed no further.
            if (!put_syllable(code)) hg_compose_reset();
            break;
        case HANGUL_KEY_FINISHED:
            // F9 right after a syllable converts that syllable.
            if (put_syllable(code) && keyboard.pending_key != HG_KEY_F9) edit.cursor += 2;
            edit.syllable = 0;
            edit.redraw = 1;
            break;
        case HANGUL_KEY_CLEARED:
            if (syllable_there()) hg_edit_delete();
            edit.syllable = 0;
            break;
        default: break;
        }
    }
}
