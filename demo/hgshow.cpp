// hgshow's main routine: fonts from the fixed paths, 640 x 480, the title
// box, and the menu loop that switches resolution and runs the screens.
#include <cstdint>
#include <cstdlib>

#include "demo/demo.h"
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"

using namespace hgl::literals;

namespace demo {

namespace {

constexpr int KEY_ESC = 0x1B;
constexpr int START_MODE = 1;  // 640 x 480
constexpr int EXIT_FAILED = -1;

constexpr int SCREEN_COLOUR = SCREEN_BG << 8 | 0x0F;

// Title box: a window centred for 640 x 480, whatever the mode.
void show_title() {
    hg_window box;
    hg_define_window(""_johab, 160, 120, 480, 360, 17, 0x0701, 0x080F, 1, 4, 0, 0, &box);
    hg_open_window(&box);
    hg_set_colour(0x010E);
    hg_wbigputs24_c(60, 16, "[보라솔]"_johab, 0x010A, ENLARGE_BOTH);
    hg_wbigputs24_c(42, 72, "한글"_johab, 0x010E, ENLARGE_WIDE);
    hg_wputs24_c(150, 72, "라이브러리"_johab, 0x010E);
    hg_wbigputs24_c(90, 104, "데 모"_johab, 0x010D, ENLARGE_WIDE);
    hg_wprintf16_c(64, 144, 0x010E, "비디오 메모리 : %dK"_johab, hg_display_memory_kb());
    hg_wputs16_c(90, 166, "만든이 : hgl 프로젝트"_johab, 0x010F);
    hg_wputs16_c(10, 184, "연락처 : hgl 저장소의 README.md"_johab, 0x010F);
    hg_wait_key();
    hg_close_window(&box);
}

struct Row {
    int y;
    const char *label;
};

// Left column: the resolution keys 0 to 9, as the mode table orders them.
// clang-format off
const Row RESOLUTIONS[] = {
    {75, "0.  640 x  400"},  {100, "1.  640 x  480"}, {125, "2.  800 x  600"},
    {150, "3. 1024 x  768"}, {175, "4. 1280 x 1024"}, {200, "5.  320 x  200"},
    {225, "6.  320 x  240"}, {250, "7.  400 x  300"}, {275, "8.  512 x  384"},
    {300, "9.  640 x  350"},
};
// clang-format on

// Right column: the screens A to L, then the way out.
// clang-format off
const Row SCREENS[] = {
    {50, "A. 문자열        출력"_johab},  {75, "B. 윈도우 문자열 출력"_johab},
    {100, "C. 문자열  속성  출력"_johab}, {125, "D. 문자열  확대  출력"_johab},
    {150, "E. 문자열        입력"_johab}, {175, "F. 그래픽        데모"_johab},
    {200, "G. 윈도우 그래픽 데모"_johab}, {225, "H. 페이지        데모"_johab},
    {250, "I. 가상   화면   데모"_johab}, {275, "J. 팔레트        데모"_johab},
    {300, "K. 윈도우        데모"_johab}, {325, "L. 스크롤        데모"_johab},
    {350, "X나 ESC. 끝   내   기"_johab},
};
// clang-format on

using Screen = void (*)();
// A to D run twice, opaque then transparent; E to L once.
// clang-format off
constexpr Screen SCREEN_OF_KEY[] = {
    demo_strings,  demo_window_strings,  demo_attributes, demo_enlarge,
    demo_input,    demo_graphics,        demo_window_graphics, demo_pages,
    demo_virtual_screen, demo_palette,   demo_windows,    demo_scroll,
};
// clang-format on
constexpr int TWICE = 4;

void draw_menu() {
    hg_set_colour(0x030F);
    const int left = hg_max_x() / 2 - 160, right = hg_max_x() / 2 + 10;
    hg_label24(hg_max_x() / 2 - 200, 10, "보라솔 32비트 한글 라이브러리 데모"_johab);
    for (const Row &r : RESOLUTIONS) hg_label16(left, r.y, r.label);
    for (const Row &r : SCREENS) hg_label16(right, r.y, r.label);
}

void change_resolution(int mode) {
    set_text_mode();
    if (hg_set_mode(mode) != 0) {
        hg_set_mode(START_MODE);
        hg_message_box("지원하지 않는 모드입니다!"_johab, 14, 1);
    }
}

void run_screen(int index) {
    Screen screen = SCREEN_OF_KEY[index];
    screen();
    if (index < TWICE) {
        hg_set_transparent(1);
        screen();
        hg_set_transparent(0);
    }
}

}  // namespace

void notice(const char *text) { hg_message_box(text, 15, 3); }

void wait_for_key() { hg_read_key(0); }

// The generator of the C standard's own example of rand (numbers 0 to
// 32767), rather than the C library's: the libraries of the native and the
// browser builds each have another, and one seed must give one picture.
namespace {
uint32_t random_state = 1;
}

void seed_from_clock() { random_state = uint32_t(hg_calendar_time() | 1); }

int random_below(int n) {
    random_state = random_state * 1103515245u + 12345u;
    return int(random_state / 65536 % 32768) % n;
}

int hgshow() {
    hg_console_printf("Font loading......\n");
    hg_use_font_files();
    if (hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", "..\\font16\\IHANJA.FNT",
                        "..\\font16\\GRAPHIC.FNT") != 0 ||
        hg_load_fonts24("..\\font24\\HMJ24.FNT", "..\\font24\\EGO24.FNT", "..\\font24\\IHANJA24.FNT",
                        "..\\font24\\GRAPH24.FNT") != 0) {
        hg_console_printf("Font loading failed!!!\n");
        return EXIT_FAILED;
    }
    if (hg_init(START_MODE) != 0) {
        hg_console_printf("VESA init failed!!!\n");
        return EXIT_FAILED;
    }
    hg_set_hangul_mode(1);
    hg_set_colour(0x970F);
    hg_set_screen_colour(SCREEN_COLOUR);
    hg_clear_screen(SCREEN_BG);
    hg_set_label_style(2, 3, 0x080F, 2);
    show_title();

    for (;;) {
        draw_menu();
        const int key = hg_read_key(0);
        hg_clear_screen(SCREEN_BG);
        if (key == KEY_ESC || key == 'X' || key == 'x') {
            hg_close();
            return 0;
        }
        if (key >= '0' && key <= '9')
            change_resolution(key - '0');
        else if (key >= 'A' && key <= 'L')
            run_screen(key - 'A');
        else if (key >= 'a' && key <= 'l')
            run_screen(key - 'a');
        hg_clear_screen(SCREEN_BG);
    }
}

}  // namespace demo
