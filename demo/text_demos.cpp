// Screens A to D, K and L: lines of text on the page and in a window, every
// attribute, every enlargement, twenty windows with saved backgrounds, and
// scrolling in four directions.
#include <cstdio>
#include <utility>

#include "demo/demo.h"
#include "demo/johab_text.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"

using namespace hgl::literals;

namespace demo {

namespace {

// The text of A, B and L: Hangul, Hanja, ASCII, then a row of symbols.
constexpr auto DEMO_TEXT = [] {
    // 108 bytes of text and one for the ending zero, which is there because the array starts
    // zeroed. A longer text fails to compile, as constant evaluation rejects the write past the
    // end.
    Text<109> t;
    t.add("문자열 출력 데모. 文字列의 出歷 This is string print demo. "_johab);
    for (unsigned c : {0xD4E0, 0xD4E1, 0xD4E2, 0xD4E3, 0xD4E4, 0xD4E5, 0xD959, 0xD95A, 0xD95B, 0xD9D9})
        t.code(c);
    t.add("]");
    // 14 codes in a row, 28 bytes. With the 59 bytes of the sentence, 20 of the first ten codes
    // and 1 of the bracket this makes 108.
    for (unsigned c = 0xD9B7; c <= 0xD9C4; ++c) t.code(c);
    return t;
}();
static_assert(DEMO_TEXT.size == 108);

// Line colours of A and B, never reset: a second run goes on where the
// first stopped.
int line_colour_a = 0, line_colour_b = 0;

// Background in the high byte, text in the low one: the first call gives 0x0500, the second
// 0x0601. The background stays five ahead of the text colour, so the two never coincide.
int next_line_colour(int &counter) {
    const int c = counter++;
    return (c + 5) << 8 | (c & 0xFF);
}

// The division counts the last line even when only part of it fits. 480 rows give 30 lines of 16
// or 20 of 24; 600 rows give 38 lines of 16, the last starting at 592 with half its height on the
// page. A size other than 16 selects the 24 font.
void draw_demo_lines(const char *text, int size) {
    for (int i = 0; i <= hg_max_y() / size; ++i) {
        if (size == 16)
            hg_puts16_c(0, size * i, text, next_line_colour(line_colour_a));
        else
            hg_puts24_c(0, size * i, text, next_line_colour(line_colour_a));
    }
}

// Counts from the viewport's corner and uses a colour counter of its own, so screens A and B do
// not shift each other's colours.
void draw_demo_lines_in_viewport(const char *text, int size) {
    for (int i = 0; i <= hg_viewport_max_y() / size; ++i) {
        if (size == 16)
            hg_wputs16_c(0, size * i, text, next_line_colour(line_colour_b));
        else
            hg_wputs24_c(0, size * i, text, next_line_colour(line_colour_b));
    }
}

// A window over the whole page, without a saved background.
void define_page_window(const char *title, int background, hg_window *w) {
    // The last number before w is 0 here and 1 in demo_windows, whose windows do keep what they
    // cover.
    hg_define_window(title, 0, 0, hg_max_x(), hg_max_y(), 19, 0x0701, 0x180F, background, 3, 0, 0, w);
}

// One row of the table that demo_attributes walks from top to bottom. The order matters, because
// an attribute set by one row holds until another row sets it.
struct AttributeLine {
    int y;
    // Bits that can be combined: 0x12 is 0x02, the shade, with 0x10, the underline. 0x00 is not
    // the same as -1: it switches off what the row before it set.
    int attr;  // -1: the attribute word in force stays
    enum Call { Printf16, Printf24, Big16, Big24 } call;
    // Read only for Big16 and Big24; the Printf rows hold 0.
    int mode;  // of the enlarged calls
    const char *label;
};

// C's lines; the single shade line calls it 그림자, the others 음영.
const AttributeLine ATTRIBUTE_LINES[] = {
    {0, -1, AttributeLine::Printf16, 0, "문자 속성 출력 : 보통 "_johab},
    {16, 0x02, AttributeLine::Printf16, 0, "문자 속성 출력 : 그림자"_johab},
    {32, 0x10, AttributeLine::Printf16, 0, "문자 속성 출력 : 밑줄"_johab},
    {48, 0x08, AttributeLine::Printf16, 0, "문자 속성 출력 : 외곽선"_johab},
    {64, 0x01, AttributeLine::Printf16, 0, "문자 속성 출력 : 역상"_johab},
    {80, 0x20, AttributeLine::Printf16, 0, "문자 속성 출력 : 입체"_johab},
    {96, 0x04, AttributeLine::Printf16, 0, "문자 속성 출력 : 진하게"_johab},
    {120, 0x00, AttributeLine::Printf24, 0, "문자 속성 출력 : 보통 "_johab},
    {144, 0x12, AttributeLine::Printf24, 0, "문자 속성 출력 : 음영 + 밑줄"_johab},
    {168, 0x14, AttributeLine::Printf24, 0, "문자 속성 출력 : 밑줄 + 진하게"_johab},
    {192, 0x19, AttributeLine::Printf24, 0, "문자 속성 출력 : 외곽선 + 밑줄 + 역상"_johab},
    {216, 0x21, AttributeLine::Printf24, 0, "문자 속성 출력 : 역상 + 입체"_johab},
    {240, 0x28, AttributeLine::Printf24, 0, "문자 속성 출력 : 입체 + 외곽선"_johab},
    {264, 0x06, AttributeLine::Printf24, 0, "문자 속성 출력 : 진하게 + 음영"_johab},
    {288, 0x01, AttributeLine::Big16, ENLARGE_WIDE, "문자 속성 출력 : 역상"_johab},
    {304, 0x08, AttributeLine::Big16, ENLARGE_TALL, "문자 속성 출력 : 외곽선"_johab},
    {336, 0x20, AttributeLine::Big16, ENLARGE_BOTH, "문자 속성 출력 : 입체"_johab},
    {384, 0x04, AttributeLine::Big24, ENLARGE_WIDE, "문자 속성 출력 : 진하게"_johab},
    {408, 0x10, AttributeLine::Big24, ENLARGE_TALL, "문자 속성 출력 : 밑줄"_johab},
    {456, 0x02, AttributeLine::Big24, ENLARGE_BOTH, "문자 속성 출력 : 음영"_johab},
};

// D's texts, each ending with its direction in ASCII.
constexpr auto WIDE_TEXT = [] {
    Text<32> t;
    t.add("가로 漢字 "_johab).code(0xD4A8).code(0xD9CD).code(0xD4AF).add(" ...HORIZ");
    return t;
}();
constexpr auto TALL_TEXT = [] {
    Text<32> t;
    t.add("세로 漢字 "_johab).code(0xD4A8).code(0xD9CD).add(" ...VERT");
    return t;
}();
// Needs more room than the other two: its text takes 33 bytes, and a zero must follow.
constexpr auto BOTH_TEXT = [] {
    Text<40> t;
    t.add("가로,세로 漢字 "_johab).code(0xD4A8).code(0xD9CD).add(" ...HORIZ|VERT");
    return t;
}();

constexpr int WINDOW_COUNT = 20;
constexpr int WINDOW_STEP_MS = 50;

constexpr int SCROLL_STEPS = 30;
constexpr int DIRECTIONS[] = {HG_KEY_UP, HG_KEY_DOWN, HG_KEY_LEFT, HG_KEY_RIGHT};

}  // namespace

void demo_strings() {
    notice("16x16 문자 출력 데모"_johab);
    // run_screen calls this screen a second time with transparent text, when anything left on the
    // page would show between the strokes.
    hg_clear_screen(SCREEN_BG);
    draw_demo_lines(DEMO_TEXT, 16);
    wait_for_key();
    notice("24x24 출력 데모"_johab);
    hg_clear_screen(SCREEN_BG);
    draw_demo_lines(DEMO_TEXT, 24);
    wait_for_key();
}

void demo_window_strings() {
    hg_window w;
    define_page_window("윈도우 출력 함수 데모"_johab, SCREEN_BG, &w);
    // The viewport functions that follow work inside this window, so it has to be open first and
    // closed last.
    hg_open_window(&w);
    hg_clear_viewport(SCREEN_BG);
    notice("16x16 문자 출력 데모"_johab);
    draw_demo_lines_in_viewport(DEMO_TEXT, 16);
    wait_for_key();
    notice("24x24 출력 데모"_johab);
    hg_clear_viewport(SCREEN_BG);
    draw_demo_lines_in_viewport(DEMO_TEXT, 24);
    wait_for_key();
    hg_close_window(&w);
}

void demo_attributes() {
    hg_clear_screen(SCREEN_BG);
    hg_set_colour(0x0E09);
    hg_set_colour(0x0E01);
    for (const AttributeLine &l : ATTRIBUTE_LINES) {
        // hg_set_attr stays in force across calls, so the first row, with -1, shows the attribute
        // that was active on entry.
        if (l.attr >= 0) hg_set_attr(l.attr);
        switch (l.call) {
        // The label goes in as an argument, so a percent sign in it would be printed and not read
        // as a format.
        case AttributeLine::Printf16: hg_printf16(0, l.y, "%s", l.label); break;
        case AttributeLine::Printf24: hg_printf24(0, l.y, "%s", l.label); break;
        case AttributeLine::Big16: hg_bigputs16(0, l.y, l.label, l.mode); break;
        case AttributeLine::Big24: hg_bigputs24(0, l.y, l.label, l.mode); break;
        }
    }
    // Without this the shade of the last row would carry over into the menu and into the first row
    // of the second run.
    hg_set_attr(0);
    wait_for_key();
    hg_restore_colour();
}

void demo_enlarge() {
    hg_set_colour(0x010E);
    hg_clear_screen(SCREEN_BG);
    hg_puts16_c(0, 16, "16x16 폰트 확대"_johab, 0x010A);
    // The positions follow the enlarged heights: the wide line takes 16 rows from 48, the tall one
    // 32 from 64, and the double one starts at 96. In the 24 size the same steps are 240, 264 and
    // 312.
    hg_bigputs16(0, 48, WIDE_TEXT, ENLARGE_WIDE);
    hg_bigputs16(0, 64, TALL_TEXT, ENLARGE_TALL);
    hg_bigputs16(0, 96, BOTH_TEXT, ENLARGE_BOTH);
    hg_puts24_c(0, 192, "24x24 폰트 확대"_johab, 0x010A);
    hg_bigputs24(0, 240, WIDE_TEXT, ENLARGE_WIDE);
    hg_bigputs24(0, 264, TALL_TEXT, ENLARGE_TALL);
    hg_bigputs24(0, 312, BOTH_TEXT, ENLARGE_BOTH);
    wait_for_key();
    hg_restore_colour();
}

void demo_windows() {
    hg_window windows[WINDOW_COUNT];
    char title[20];
    notice("윈도우를 엽니다!"_johab);
    int opened = 0;
    while (opened < WINDOW_COUNT) {
        // The corners come in any order and are sorted below, so x1, y1 is the upper left one when
        // the window is defined.
        int x1 = random_below(hg_max_x()), x2 = random_below(hg_max_x());
        int y1 = random_below(hg_max_y()), y2 = random_below(hg_max_y());
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        std::snprintf(title, sizeof title, "창 %2d"_johab, opened);
        // The counter serves as the window's number in the title, as the low byte of a colour word
        // and as the background colour, so each window looks different.
        hg_define_window(title, x1, y1, x2, y2, 16, 0x0700 | opened, 0x180F, opened, 3, 0, 1,
                         &windows[opened]);
        const int result = hg_open_window(&windows[opened]);
        if (result == -1) {
            notice("메모리가 부족합니다."_johab);
            break;
        }
        // Only a window that opened counts. After a result other than 0 or -1 the same slot is
        // filled again with new random corners, so the entries below opened are open windows.
        if (result == 0) ++opened;
        hg_wait_ms(WINDOW_STEP_MS);
    }
    notice("윈도우를 닫습니다!"_johab);
    // Last opened, first closed: each saved background was taken with the earlier windows in
    // place, so another order would bring back windows already gone.
    while (opened > 0) {
        hg_close_window(&windows[--opened]);
        hg_wait_ms(WINDOW_STEP_MS);
    }
}

void demo_scroll() {
    notice("전화면 스크롤"_johab);
    draw_demo_lines(DEMO_TEXT, 24);
    // The directions run one after another on what the previous one left. The + 1 turns the last
    // column and row into a width and a height.
    for (int d : DIRECTIONS) hg_scroll_screen(0, 0, hg_max_x() + 1, hg_max_y() + 1, SCROLL_STEPS, d);
    notice("윈도우 스크롤"_johab);
    hg_window w;
    define_page_window("윈도우 스크롤 함수 데모"_johab, 7, &w);
    hg_open_window(&w);
    // The window has only just opened, and the scroll needs lines in it to move.
    draw_demo_lines_in_viewport(DEMO_TEXT, 24);
    for (int d : DIRECTIONS)
        hg_scroll_viewport(0, 0, hg_viewport_max_x() + 1, hg_viewport_max_y() + 1, SCROLL_STEPS, d);
    hg_wait_key();
    hg_close_window(&w);
}

}  // namespace demo
