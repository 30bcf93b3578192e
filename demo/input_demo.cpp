// Screen E: the line editor, once in the 16 size and once in the 24 size,
// with Hangul input, Hanja conversion and symbols, and the text it gave
// shown in ten colours.
#include <cstring>

#include "demo/demo.h"
#include "demo/johab_text.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"

using namespace hgl::literals;

namespace demo {

namespace {

constexpr int BUFFER_SIZE = 31;

// Hanja, Hangul and four symbols, 30 bytes: the editor's whole capacity.
constexpr auto INITIAL_TEXT = [] {
    Text<BUFFER_SIZE> t;
    t.add("漢字 入力, 한글 입력, "_johab).code(0xD4E4).code(0xD48F).code(0xD97D).code(0xD9D1);
    return t;
}();
static_assert(INITIAL_TEXT.size == BUFFER_SIZE - 1);

void edit_pass() {
    char buffer[BUFFER_SIZE];
    std::memcpy(buffer, INITIAL_TEXT.bytes.data(), BUFFER_SIZE);
    hg_clear_screen(7);
    hg_printf16(10, 0, "%s",
                "F9 : 한자 입력, F6 : 그래픽 문자 입력, ALT-F6 : 그래픽 문자 선택"_johab.c_str());
    hg_printf16(40, 40, "%s", "문자열 입력 테스트"_johab.c_str());
    hg_line_input(40, 80, buffer, BUFFER_SIZE, 1);
    hg_printf16(20, 150, "%s", "입력된 문자열 : "_johab.c_str());
    // Drawn as text, never as a format: what was typed may hold a %.
    for (int i = 0; i < 10; ++i) hg_puts16_c(200, 150 + 16 * i, buffer, 0x0100 + i);
    wait_for_key();
}

}  // namespace

void demo_input() {
    hg_set_colour(0x0E09);
    notice("16x16 문자열 입력 데모"_johab);
    edit_pass();
    notice("24x24 문자열 입력 데모"_johab);
    hg_ui_text24();
    edit_pass();
    hg_ui_text16();
    hg_restore_colour();
}

}  // namespace demo
