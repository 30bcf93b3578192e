// Hanja conversion at the editor's cursor: a Hanja back to its reading,
// a syllable to the Hanja chosen for it in the selection window.
#include <algorithm>
#include <cstring>

#include "hgl/core/arguments.h"
#include "hgl/glyph/johab.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"
#include "hgl/input/editor.h"
#include "hgl/input/face.h"
#include "hgl/input/hanja.h"

using namespace hgl;
using namespace hgl::literals;

uint16_t hg_hanja_dictionary(const char *p) {
    p = text_or_empty(p);
    // Nothing is read past the end of a text shorter than a character.
    const unsigned char first = static_cast<unsigned char>(p[0]);
    const uint16_t code = uint16_t(first << 8 | (first ? static_cast<unsigned char>(p[1]) : 0));
    const int row = hg_find_reading(code);
    if (row < 0) return code;
    const ReadingRow &r = reading_table[row];
    uint16_t list[1 + 64];
    const int count = std::min<int>(r.count, 64);
    list[0] = code;
    for (int k = 0; k < count; ++k) list[1 + k] = uint16_t(hanja_code_of(r.first + k));
    const int chosen = ui_face().select_code(list, count + 1, "한자 사전"_johab);
    return chosen < 0 ? code : uint16_t(chosen);
}

void hg_convert_hanja(char *text) {
    if (!text) return;
    // The running editor's text, or a caller's own, read to its zero.
    const auto length = [&] { return text == edit.text ? edit.length : int(std::strlen(text)); };
    const int at = edit.cursor;
    if (at < 0 || at >= length()) return;
    const unsigned char first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) {
        ++edit.cursor;
        return;
    }
    if (at + 2 > length()) return;
    const unsigned char second = static_cast<unsigned char>(text[at + 1]);
    const uint16_t was = uint16_t(first << 8 | second);
    if (is_symbol_code(first, second)) {
        edit.cursor += 2;
        return;
    }
    const uint16_t code = is_hanja_code(was) ? hg_hanja_reading(was) : hg_hanja_dictionary(text + at);
    // Hotkeys ran inside the window's key reads and may have edited the
    // text or moved the cursor: the choice replaces the syllable only if
    // it is still there, where the window found it.
    if (edit.cursor != at || at + 2 > length()) return;
    if (uint16_t(static_cast<unsigned char>(text[at]) << 8 | static_cast<unsigned char>(text[at + 1])) != was)
        return;
    if (text == edit.text) edit_text_changed(at);
    text[at] = char(code >> 8);
    text[at + 1] = char(code & 0xFF);
    edit.cursor = at + 2;
}
